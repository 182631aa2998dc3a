target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/escape.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lenstring.cpp
  ${CMAKE_CURRENT_LIST_DIR}/minutes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/textfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utf.cpp
)

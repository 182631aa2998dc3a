target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/narrowstring.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xml.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xmlbinary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xmlparse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xmlstore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xmlvalue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xmlwrite.cpp
)
target_link_libraries(engine PUBLIC EXPAT::EXPAT)

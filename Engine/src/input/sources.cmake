target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cinput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keynames.cpp
)

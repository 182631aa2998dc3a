target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/devices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scancodes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/source.cpp
)

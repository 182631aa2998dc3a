target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/display.cpp
  ${CMAKE_CURRENT_LIST_DIR}/events.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window.cpp
)
# The window layer hands its SDL window to the GPU device through gpu/glwindow.h.
target_include_directories(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)

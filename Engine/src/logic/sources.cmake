target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/desktop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/framedriver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frametimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mainengine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mainwindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windowicon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wndproc.cpp
)
# Start-up hands the particle kit the engine's image decoder; the kit in turn
# uses the engine's generator and trace, so the two static libraries link each other.
if(NOT BRAX_LIBRARY_TYPE STREQUAL SHARED)
  target_link_libraries(engine PRIVATE particles)
endif()

target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/desktop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/framedriver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frametimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mainengine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mainwindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wndproc.cpp
)

target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/devicebase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gldevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gldraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gllit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/glmemory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/glshader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/glsprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recordingdevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vshader.cpp
)

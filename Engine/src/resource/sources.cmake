target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/animation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modelkinds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resourcelog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resourcemanager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shader.cpp
)
target_sources(engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/texture.cpp)

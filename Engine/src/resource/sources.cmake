target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/resource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resourcelog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resourcemanager.cpp
)
target_sources(engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/texture.cpp)

# The engine's own view tree: views, deferred freeing, controls and their states.
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/attributes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scavenger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/viewsets.cpp)
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/collide.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controlrender.cpp
  ${CMAKE_CURRENT_LIST_DIR}/state.cpp)

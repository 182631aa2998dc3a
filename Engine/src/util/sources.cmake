target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/crtrand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/textconv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trace.cpp
)

target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/achievements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profileio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profilelist.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profilevalues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reports.cpp
)

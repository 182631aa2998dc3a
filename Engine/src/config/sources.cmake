target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cconstants.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clogmanager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/csettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cstringmanager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tracepolicy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/valuetext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xmlload.cpp
)

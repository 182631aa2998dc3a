target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/arch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/netaddr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sockpacket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socktransition.cpp
)

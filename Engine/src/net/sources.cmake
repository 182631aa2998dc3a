target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/arch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dummyinapppurchase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/httpclient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inapppurchase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/netaddr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serverreply.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sockpacket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socktransition.cpp
)
# The client's header exposes libcurl and rapidjson types to its users.
target_link_libraries(engine PUBLIC CURL::libcurl brax_rapidjson)

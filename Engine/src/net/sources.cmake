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
# The client's header exposes libcurl and rapidjson types to its users. libcurl
# itself is opened by the client when it is first needed (see httpclient.cpp):
# only its headers are used at build time.
target_include_directories(engine PUBLIC $<TARGET_PROPERTY:CURL::libcurl,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(engine PUBLIC brax_rapidjson PRIVATE ${CMAKE_DL_LIBS})

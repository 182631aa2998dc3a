target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/pcmwave.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/soundadapters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/soundmanager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/soundresource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MusicDefault/MusicDefault.cpp
)

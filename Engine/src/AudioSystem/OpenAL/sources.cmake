target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AudioBufferAL.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioDeviceAL.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioSourceAL.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioSystem.cpp
)
target_link_libraries(engine PRIVATE PkgConfig::OPENAL)

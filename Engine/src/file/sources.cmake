target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cfilemanager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cryptfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filenames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profiler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/realfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/writereport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zipfile.cpp
)
target_link_libraries(engine PRIVATE PkgConfig::MINIZIP ZLIB::ZLIB EXPAT::EXPAT)

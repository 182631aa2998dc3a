target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/graphics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/graphicsbatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/graphicsbatchdraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/graphicscreate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/graphicsfont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/graphicsframe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/graphicshost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/imagejpeg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/imagemng.cpp
  ${CMAKE_CURRENT_LIST_DIR}/imagetexture.cpp
)
target_link_libraries(engine PRIVATE brax_mng JPEG::JPEG)

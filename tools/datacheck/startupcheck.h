#pragma once

#include <string>
#include <vector>

namespace Engine {
class iFileManager;
}

namespace DataCheck {

/**
 * Checks what the start-up reads besides the screens: "splash/splash.xml"
 * (fade speeds above 0, a timeout that is a number, every image with a
 * texture that loads, at least one image), "sounds/soundmanager.xml" (a
 * "sounds" list, every sound with a name of its own and files that read as
 * WAV) and "textures.xml" (every entry named, naming textures and fonts of
 * the data set, rectangles of four numbers) and the window's icon (an
 * image that makes an icon). A file the data set lacks is
 * not checked. Returns one "path: reason" line per problem; the file and
 * resource managers must exist.
 */
std::vector<std::string> checkStartupData(Engine::iFileManager& files);

} // namespace DataCheck

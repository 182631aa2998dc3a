#pragma once

#include <string>
#include <vector>

namespace Engine {
class iFileManager;
}

namespace DataCheck {

/**
 * Checks the overlays' layouts ("common/notifications.xml",
 * "common/tooltip.xml", "progressbar/progressbar.xml",
 * "common/fadeeffect.xml") as their readers would use them: a pop-up item per
 * achievement and notice name, a slide that reaches its goal, middle pieces
 * with a width, hints with a text and a width, and every texture and font
 * they name present. A data set without any of them is not checked. Returns
 * one "path: reason" line per problem; the file and resource managers must
 * exist.
 */
std::vector<std::string> checkOverlayData(Engine::iFileManager& files);

} // namespace DataCheck

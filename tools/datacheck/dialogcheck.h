#pragma once

#include <string>
#include <vector>

namespace Engine {
class iFileManager;
}

namespace DataCheck {

/**
 * Checks the small dialogs' layouts by building each as the game does, and
 * the supplies control's prices:
 * - "common/addstarsdialog.xml": a left button and no right one (a back
 *   request must close it), a translated "text" with one "%d";
 * - "common/gift_msg.xml": a left button;
 * - "game/confirmation_nocoins.xml", "..._nostars.xml", "..._nomoney.xml":
 *   both buttons, a translated "text" with two "%d", and "btnrightcenter"
 *   beside "btnbuystars";
 * - "game/payment_method.xml": the SMS and card buttons;
 * - "common/suppliescontrol.xml": ten entries of one tag, each "price_buy"
 *   a whole number of 0 or more.
 * Every button must have an image to be clicked, and every file a layout
 * names must exist. A data set without any of these files is not checked.
 * Returns one "file: fault" line per problem; the file and resource managers
 * must exist.
 */
std::vector<std::string> checkDialogData(Engine::iFileManager& files);

} // namespace DataCheck

#pragma once

#include <string>
#include <vector>

namespace Engine {
class iFileManager;
}

namespace DataCheck {

/**
 * Checks the events' data ("game/default_events.xml", "bank/free_page.xml"
 * and the rewards of the achievement items of "common/notifications.xml") as
 * the event manager reads it: default achievements by a current name that
 * the manager does not filter out, free-money offers off its refusal list
 * and described on the free page, known reward types, and cool-downs and run
 * times that are numbers of 0 or more. A data set without the defaults file
 * or the free page is not checked. With them, the achievements' row layouts
 * ("menu_notifications") may hold only the children the dialog drives, the
 * share and message-centre layouts, when present, need a "close", and
 * "common/messages.xml", when present, the reminder's four "starsevent" texts. Returns one "path: reason" line per
 * problem; the file and resource managers must exist.
 */
std::vector<std::string> checkEventData(Engine::iFileManager& files);

} // namespace DataCheck

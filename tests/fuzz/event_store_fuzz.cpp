// The event store reader on an arbitrary document: the events it yields join
// the defaults, run a few long frames, are written out and read back by a
// second manager, and are all removed. Nothing may crash, whatever the ids,
// types, flags, names and times say.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/achievementnames.h"
#include "engine/xml/memfiles.h"
#include "menus/eventinfo.h"
#include "menus/eventmanager.h"
#include "resource/resourcemanager.h"
#include "xmldocument.h"

namespace {

const char* const kDefaults = R"(<d>
  <achievements><a name="HeroOfStalingrad"/><a name="SkyShield"/><a name="Nobody"/></achievements>
  <free_money><o name="daily_gift"/><o name="rateme"/></free_money>
  <share_with_friends hours="24" reward="10"><o name="daily_gift" reward="15"/><o name="gone" reward="-3"/></share_with_friends>
</d>)";
const char* const kFreePage = R"(<f><free_actions>
  <daily_gift amount="5" coldown="0.001" reward_type="coins"/><once amount="-9" coldown="nan" reward_type="stars"/>
</free_actions></f>)";
const char* const kNotifications = R"(<n><items><item name="HeroOfStalingrad" amount="10" reward_type="stars"/></items></n>)";

void runManagers(const Engine::iXML& store)
{
    cEventManager manager;
    g_eventManager = &manager;
    manager.readStoredEvents(store);
    manager.loadDefaultEvents();
    for (int i = 0; i < 3; ++i) {
        manager.update(1000.0f);
        for (const auto& entry : manager.getEvents())
            manager.queueEventChange(entry.second, (entry.first + static_cast<std::uint32_t>(i)) % 4);
    }
    Engine::cXML written;
    for (const auto& entry : manager.getEvents())
        entry.second->save(*written.addChild("event"));

    cEventManager again;
    g_eventManager = &again;
    again.readStoredEvents(written);
    again.update(0.0f);
    again.removeAllEvents();
    g_eventManager = &manager;
    manager.removeAllEvents();
    g_eventManager = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    if (g_achievementNames.empty())
        loadAchievementNames();
    test::cMemFileManager files;
    files.add("game/default_events.xml", kDefaults);
    files.add("bank/free_page.xml", kFreePage);
    files.add("common/notifications.xml", kNotifications);
    Engine::cResourceManager resources;
    const Engine::cXML store(reinterpret_cast<const char*>(data), size);
    runManagers(store);
    return 0;
}

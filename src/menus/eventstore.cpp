// The event manager's files: the profile's event store and the defaults.
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "filemanager.h"
#include "menus/achievementevent.h"
#include "menus/eventdata.h"
#include "menus/eventkinds.h"
#include "menus/eventmanager.h"
#include "menus/sharewithfriends.h"
#include "narrowstring.h"
#include "profile.h"
#include "textconv.h"
#include "trace.h"
#include "xmldocument.h"

#include "safeguards.h"

using Engine::cProfile;

namespace {

// The kind an element of the store names; null for a type outside 0 to 4.
std::unique_ptr<cEventInfo> buildStoredEvent(const Engine::iXML& element)
{
    switch (Engine::xmlValueInt(element.getAttribute(L"event_type"))) {
    case cEventInfo::kFreeMoney:
        return std::make_unique<cFreeMoneyEventInfo>(element);
    case cEventInfo::kAchievement:
        return std::make_unique<cAchievementEventInfo>(element);
    case cEventInfo::kRecieveStars:
        return std::make_unique<cRecieveStarsEventInfo>(element);
    case cEventInfo::kSimpleMessage:
        return std::make_unique<cSimpleMessageEventInfo>(element);
    case cEventInfo::kShareWithFriends:
        return std::make_unique<cShareWithFriendsEvent>(element);
    default:
        return nullptr;
    }
}

std::string nameOf(const Engine::iXML& entry) { return toString(entry.getAttribute(L"name")); }

} // namespace

std::string cEventManager::getStoreFileName()
{
    const cProfile* profile = cProfile::s_instance;
    if (profile == nullptr)
        return std::string();
    try {
        return cProfile::getProfilesFolder() + profile->getCurrentProfileId() + kStoreSuffix;
    } catch (const char* error) {
        Engine::trace("(EE) No event store: %s", error);
        return std::string();
    }
}

bool cEventManager::saveEvents()
{
    // Before the first profile exists there is nowhere to keep events.
    if (cProfile::s_instance == nullptr || !cProfile::profilesFileExists())
        return true;
    const std::string name = getStoreFileName();
    return name.empty() || writeStore(name);
}

bool cEventManager::saveUnsavedStore()
{
    // Only the current profile's events are held: another profile's store
    // went when its events were replaced.
    return m_unsavedStore.empty() || m_unsavedStore != getStoreFileName() || saveEvents();
}

bool cEventManager::writeStore(const std::string& name)
{
    static const char kText[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<main></main>\n";
    Engine::cXML document(kText, sizeof(kText) - 1);
    for (const auto& entry : m_events)
        entry.second->save(*document.addChild("event"));
    bool written = false;
    try {
        written = document.saveXml(name);
        if (!written)
            Engine::trace("(EE) The event store %s could not be written.", name.c_str());
    } catch (const Engine::cString<std::string>& error) {
        Engine::trace("(EE) The event store %s could not be written: %s", name.c_str(), error.c_str());
    }
    if (written)
        m_unsavedStore.clear();
    else
        m_unsavedStore = name;
    return written;
}

void cEventManager::keepUnsavedStore()
{
    if (m_unsavedStore.empty())
        return;
    const std::string store = m_unsavedStore;
    // The store is named by its profile's id, as are the profile's values.
    std::string values = store.substr(0, store.size() - std::strlen(kStoreSuffix)) + ".xml";
    stringToLower(values);
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    const bool profileKept = store == getStoreFileName() || (files != nullptr && files->isIndexed(values));
    if (!profileKept || !writeStore(store))
        Engine::trace("(EE) The events of %s that could not be written are lost.", store.c_str());
}

void cEventManager::loadSavedEvents()
{
    keepUnsavedStore();
    removeAllEvents();
    buildAchievementNames();
    const std::string name = getStoreFileName();
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    if (!name.empty() && files != nullptr && files->isIndexed(name))
        readStore(name);
    loadDefaultEvents();
}

// The store is read straight from its file, never from the resource cache,
// so that it is always the file as last written.
void cEventManager::readStore(const std::string& name)
{
    const Engine::cXML document(name);
    if (!document.lastError().empty())
        Engine::trace("(EE) The event store %s is damaged, only its readable part is kept: %s", name.c_str(),
                      document.lastError().c_str());
    readStoredEvents(document);
}

void cEventManager::readStoredEvents(const Engine::iXML& document)
{
    std::vector<std::unique_ptr<cEventInfo>> loaded;
    Engine::iXML* element = nullptr;
    for (size_t i = 0; document.getChildAt(i, element); ++i) {
        std::unique_ptr<cEventInfo> event = buildStoredEvent(*element);
        if (event == nullptr)
            Engine::trace("(WW) The event store holds an unknown event type; skipped.");
        else if (isEventAvailable(event.get()))
            loaded.push_back(std::move(event));
    }

    // A stored id stays with the first event that holds it; events without
    // one, and later holders of a taken one, get the free ids in order.
    std::set<std::uint32_t> used;
    for (const auto& entry : m_pending)
        used.insert(entry.first->getId());
    std::vector<cEventInfo*> unnumbered;
    for (const auto& event : loaded)
        if (event->getId() == 0 || !used.insert(event->getId()).second)
            unnumbered.push_back(event.get());
    std::uint32_t next = 1;
    for (cEventInfo* event : unnumbered) {
        while (used.count(next) != 0)
            ++next;
        event->setId(next);
        used.insert(next);
    }
    for (auto& event : loaded)
        m_pending.emplace(event.release(), kChangeAdded);
}

void cEventManager::loadDefaultEvents()
{
    const cEventDataDocument document(kDefaultEventsFile);
    Engine::iXML* entry = nullptr;
    if (const Engine::iXML* offers = findEventNode(document.root(), "free_money")) {
        for (size_t i = 0; offers->getChildAt(i, entry); ++i) {
            const std::string name = nameOf(*entry);
            if (findEventByName(name) == nullptr)
                takeDefault(std::make_unique<cFreeMoneyEventInfo>(name));
        }
    }
    if (const Engine::iXML* achievements = findEventNode(document.root(), "achievements")) {
        for (size_t i = 0; achievements->getChildAt(i, entry); ++i) {
            const std::string name = nameOf(*entry);
            if (findEventByName(name) != nullptr)
                continue;
            // An event for a name outside the table would carry the first
            // achievement's name, and be added again at every load.
            const std::int32_t id = findAchievementId(name);
            if (id == kNoAchievement) {
                Engine::trace("(WW) %s names no achievement: %s", kDefaultEventsFile, name.c_str());
                continue;
            }
            takeDefault(std::make_unique<cAchievementEventInfo>(id));
        }
    }
}

void cEventManager::takeDefault(std::unique_ptr<cEventInfo> event)
{
    if (!isEventAvailable(event.get()))
        return;
    event->setId(nextFreeId());
    m_pending.emplace(event.release(), kChangeAdded);
}

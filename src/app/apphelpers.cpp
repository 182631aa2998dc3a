/*
 * Small lookups and services for the rest of the application: world records in an XML node,
 * localised message texts, a cached payments group, profile flags, an XML release helper, a
 * listener list and statistics reports. Each lookup answers null, empty, true or false while the
 * object it reads is missing, instead of failing.
 */
#include "app/apphelpers.h"

#include <algorithm>
#include <vector>

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "engine.h"
#include "game/world.h"
#include "profile.h"
#include "reports.h"
#include "resource/resource.h"
#include "resource/resourcemanager.h"
#include "settings.h"
#include "stringmanager.h"
#include "textconv.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr float kDefaultFrameRate = 30.0f;
constexpr const char* kPaymentsSection = "payments";
constexpr const char* kPaymentsKey = "group";
constexpr const char* kDefaultPaymentsGroup = "B";

// Cached after the first read; an empty value means not read yet.
std::string g_paymentsGroup;
// May hold duplicates: adding does not check for an existing entry.
std::vector<iAppListener*> g_appListeners;

void logReport(const char* event)
{
    if (Engine::cReportSystem* reports = Engine::getReportSystem())
        reports->logEvent(event);
}

} // namespace

Engine::iXML* getWorldInfo(const Engine::iXML* node, const int& worldNumber)
{
    if (node == nullptr || g_gameState == nullptr)
        return nullptr;
    const Engine::iXML* worlds = Engine::xmlChild(node, "worlds");
    if (worlds == nullptr)
        return nullptr;
    Engine::iXML* entry = nullptr;
    // Walks children by index until getChildAt fails; null children and children without
    // world_number are skipped, and the first match wins.
    for (size_t i = 0; worlds->getChildAt(i, entry); ++i) {
        const std::wstring& number = entry != nullptr ? entry->getAttribute(L"world_number") : std::wstring();
        if (!number.empty() && Engine::xmlValueInt(number) == worldNumber)
            return entry;
    }
    return nullptr;
}

Engine::iXML* getCurrentWorldInfo(const Engine::iXML* node)
{
    if (g_gameState == nullptr)
        return nullptr;
    const int number = cWorld::getWorldNumber(g_gameState->m_currentWorld);
    return getWorldInfo(node, number);
}

std::string getWorldLevelPath(const Engine::iXML* node)
{
    return node != nullptr ? toString(node->getAttribute(L"path")) : std::string();
}

cBankDialog* getBankDialog() { return nullptr; }

Engine::iEngine* getEngine() { return Engine::iEngine::s_instance; }

const std::string& getPaymentsGroup()
{
    if (!g_paymentsGroup.empty())
        return g_paymentsGroup;
    Engine::iSettings* settings = Engine::iSettings::s_instance;
    // A missing setting is replaced by "B" and written back so later runs read the same group.
    if (settings == nullptr || !settings->getString(kPaymentsSection, kPaymentsKey, g_paymentsGroup)) {
        g_paymentsGroup = std::string(kDefaultPaymentsGroup);
        if (settings != nullptr)
            settings->setString(kPaymentsSection, kPaymentsKey, g_paymentsGroup);
    }
    return g_paymentsGroup;
}

std::wstring getTextMessage(const std::string& key, const std::string& file)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iXML* document = nullptr;
    // getXML may throw a C string; it is traced and the document stays null, so the lookup below
    // finds nothing.
    try {
        document = resources != nullptr ? resources->getXML(file) : nullptr;
    } catch (const char* error) {
        Engine::trace("(EE) %s: %s", file.c_str(), error);
    }
    const Engine::iXML* entry = Engine::xmlChild(document, key.c_str());
    std::wstring text;
    if (entry == nullptr) {
        Engine::trace("can't find text message %s / %s ", file.c_str(), key.c_str());
    } else {
        const std::wstring& id = entry->getAttribute(L"string");
        Engine::iStringManager* strings = Engine::iStringManager::s_instance;
        // Without a string manager the raw string id is returned.
        text = strings != nullptr ? strings->getString(id) : id;
    }
    // Released only when it was obtained, balancing the getXML above.
    if (document != nullptr)
        resources->releaseResource(file);
    return text;
}

bool areAdsDisabled()
{
    if (g_gameState == nullptr)
        return true;
    // Any nonzero profile value counts as disabled.
    return Engine::cProfile::getInt(getProfileKey(kKeyAdsDisabled), 0) != 0;
}

bool hasBoughtCurrency()
{
    if (g_gameState == nullptr)
        return false;
    return Engine::cProfile::getInt(getProfileKey(kKeyBuyStarsCount), 0) > 0 ||
           Engine::cProfile::getInt(getProfileKey(kKeyBuyCoinsCount), 0) > 0;
}

float getDefaultFrameRate() { return kDefaultFrameRate; }

bool alwaysFalse() { return false; }

void emptyCallback() {}

void releaseXml(Engine::iXML*& document)
{
    if (document == nullptr)
        return;
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    // Removed from the cache only when it is a resource and a manager exists; the document is
    // deleted either way.
    if (auto* resource = dynamic_cast<Engine::iResource*>(document); resource != nullptr && resources != nullptr)
        resources->removeResource(resource);
    delete document;
    document = nullptr;
}

void addAppListener(iAppListener* listener) { g_appListeners.push_back(listener); }

void removeAppListener(iAppListener* listener) { std::erase(g_appListeners, listener); }

// A listener may remove itself while it is told: the list is walked as it stood.
void notifyAppListenersFirst()
{
    const std::vector<iAppListener*> listeners = g_appListeners;
    for (iAppListener* listener : listeners)
        listener->onAppNotificationFirst();
}

void notifyAppListenersSecond()
{
    const std::vector<iAppListener*> listeners = g_appListeners;
    for (iAppListener* listener : listeners)
        listener->onAppNotificationSecond();
}

void reportSocialLogin() { logReport("login_facebook"); }

// Nothing is reported when the post did not go out.
void reportSocialPost(bool posted)
{
    if (posted)
        logReport("post_facebook");
}

/*
 * Reads a mission's goals from the world and level data and shows them in the mission start view.
 * cMissionGoals loads the worlds and level documents, reads the finish money, starting supplies,
 * enemy counts and start images, and grants the supplies on the first visit only. It keeps the
 * level document held until it is destroyed. cMissionGoalsView owns the supply, enemy, map and
 * hero panels; setMission builds a new record, fills the captions and calls refresh, which passes
 * the record on to the panels. The accept and close buttons only set m_result.
 */
#include "menus/missiongoals.h"

#include <cstdint>
#include <limits>

#include "app/gamestate.h"
#include "app/modes.h"
#include "app/profilekeys.h"
#include "game/world.h"
#include "gui/button.h"
#include "gui/text.h"
#include "filemanager.h"
#include "profile.h"
#include "resource/resourcemanager.h"
#include "stringmanager.h"
#include "textconv.h"
#include "trace.h"
#include "ui/shopcolumns.h"
#include "ui/shopextendedview.h"
#include "ui/suppliescontrol.h"
#include "xml.h"

namespace {

constexpr std::int32_t kSupplyTypes = 6;

const Engine::iXML* childOf(const Engine::iXML& node, const char* name)
{
    Engine::iXML* child = nullptr;
    return node.getChild(name, child) ? child : nullptr;
}

/** Adds the granted amount to a supply count, stopping at the largest count a profile value holds. */
void grantSupply(std::int32_t type, std::uint32_t amount)
{
    // For example, a count of 2147483640 granted 20 is raised by 7 to 2147483647; a count already
    // at the top gets nothing.
    if (amount == 0)
        return;
    const std::int64_t current = getSupplyCount(type);
    const std::int64_t wanted = std::min<std::int64_t>(current + amount, std::numeric_limits<std::int32_t>::max());
    if (wanted > current)
        addSupplyCount(type, static_cast<std::int32_t>(wanted - current));
}

/** The first occurrence of the placeholder replaced by the value, as plain text. */
std::wstring replaceFirst(std::wstring text, const std::wstring& placeholder, const std::wstring& value)
{
    const std::size_t at = text.find(placeholder);
    if (at != std::wstring::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

/** The document when the data folder holds the file; the resource manager would make an empty one otherwise. */
const Engine::iXML* getDocument(Engine::iResourceManager* resources, const std::string& name)
{
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    if (resources == nullptr || files == nullptr || name.empty() || !files->isIndexed(name))
        return nullptr;
    return resources->getXML(name);
}

std::wstring translated(const std::wstring& key)
{
    Engine::iStringManager* strings = Engine::iStringManager::s_instance;
    // Without a string manager the key itself is shown.
    return strings != nullptr ? std::wstring(strings->getString(key)) : key;
}

void onAcceptReleased(guiObject* widget)
{
    // The widget's data stored under "release", keyed by this function, is the view pointer that
    // bindButtons registered.
    if (auto* self = reinterpret_cast<cMissionGoalsView*>(widget->getData("release", &onAcceptReleased)))
        self->onAccept();
}

void onCloseReleased(guiObject* widget)
{
    if (auto* self = reinterpret_cast<cMissionGoalsView*>(widget->getData("release", &onCloseReleased)))
        self->onClose();
}

} // namespace

// ---- The record.

cMissionGoals::cMissionGoals(const int& worldIndex, const int& missionIndex)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    const Engine::iXML* worlds = getDocument(resources, cWorld::kWorldsFile);
    if (worlds == nullptr)
        return;
    const Engine::iXML* entry = cWorld::findWorldNode(worlds, worldIndex);
    // A missing world entry gives an empty file name, which getDocument refuses, so entry is
    // non-null wherever level is.
    const std::string levelFile = entry != nullptr ? toString(entry->getAttribute(L"path")) : std::string();
    const Engine::iXML* level = getDocument(resources, levelFile);
    // readMission saves through g_gameState, so without one the level is released at once and
    // nothing is read.
    if (level != nullptr && g_gameState == nullptr) {
        resources->releaseResource(levelFile);
        level = nullptr;
    }
    if (level != nullptr) {
        m_levelFile = levelFile;
        m_world = cWorld::getWorldNumber(worldIndex);
        m_mission = missionIndex;
        Engine::iXML* node = nullptr;
        // A negative index must not wrap into a huge child index.
        if (missionIndex >= 0 && level->getChildAt(static_cast<std::size_t>(missionIndex), node) && node != nullptr)
            readMission(*node);
        if (const Engine::iXML* title = childOf(*entry, "title"))
            m_title = title->getAttribute(L"string");
    }
    // Released on each path where the worlds document was loaded; the level document stays held
    // through m_levelFile for the destructor.
    resources->releaseResource(cWorld::kWorldsFile);
}

void cMissionGoals::readMission(const Engine::iXML& node)
{
    m_moneyFinish.fill(0);
    m_moneyFinish.fromString(node.getAttribute(L"money_finish"));
    m_suppliesStart.fill(0);
    Engine::cProfile::setInt(getProfileKey(kKeyNewPacksAlreadyShown), 1);
    const std::string replayKey = formatProfileKey2(kKeyWorldMissionReplay, m_world, m_mission);
    // A replay flag per world and mission makes the starting supplies a first-visit grant. On that
    // visit they are read and added to the profile counts, the flag is set and the game is saved.
    // On a replay m_suppliesStart stays all zero.
    if (Engine::cProfile::getInt(replayKey, 0) == 0) {
        m_suppliesStart.fromString(node.getAttribute(L"supplies_start"));
        for (std::int32_t type = 0; type < kSupplyTypes; ++type)
            grantSupply(type, m_suppliesStart[static_cast<unsigned>(type)]);
        Engine::cProfile::setInt(replayKey, 1);
        g_gameState->saveGame();
    }
    m_enemiesCountByType.fill(0);
    m_enemiesCountByType.fromString(node.getAttribute(L"enemies_count_by_type"));
    // Points into the level document, which stays loaded until the destructor releases
    // m_levelFile.
    m_startViewImages = childOf(node, "mission_start_view_images");
}

cMissionGoals::~cMissionGoals()
{
    if (!m_levelFile.empty())
        if (Engine::iResourceManager* resources = Engine::iResourceManager::s_instance)
            resources->releaseResource(m_levelFile);
}

// ---- The picture.

cMissionMap::cMissionMap()
    : guiUnion(0)
{
}

cMissionMap::~cMissionMap() = default;

void cMissionMap::load(const Engine::iXML* node)
{
    // A null node leaves the map as it was.
    if (node != nullptr)
        guiUnion::load(node);
}

// ---- The view.

cMissionGoalsView::cMissionGoalsView()
    : guiUnion(0)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    if (const Engine::iXML* document = getDocument(resources, kFileName)) {
        load(document);
        resources->releaseResource(kFileName);
    }
}

cMissionGoalsView::~cMissionGoalsView() { m_goals.reset(); }

void cMissionGoalsView::load(const Engine::iXML* node)
{
    if (node == nullptr)
        return;
    if (const Engine::iXML* supplies = childOf(*node, "supplies"))
        m_supplies.load(supplies);
    if (const Engine::iXML* enemies = childOf(*node, "enemies_types"))
        m_enemiesTypes.load(enemies);
    if (const Engine::iXML* heroes = childOf(*node, "heroes_deck"))
        m_heroes.buildSlots(heroes);
    guiUnion::load(node);
}

void cMissionGoalsView::onLoaded() { bindButtons(); }

void cMissionGoalsView::bindButtons()
{
    // The view's address is passed as the listener data that onAcceptReleased and onCloseReleased
    // read back.
    addActionListener("accept", "release", &onAcceptReleased, reinterpret_cast<std::intptr_t>(this));
    addActionListener("close", "release", &onCloseReleased, reinterpret_cast<std::intptr_t>(this));
}

void cMissionGoalsView::updateLayout()
{
    guiUnion::updateLayout();
    // The hero strip is placed against the whole screen, not against the view.
    m_heroes.layoutOnScreen();
    m_supplies.updateLayout();
    m_map.updateLayout();
    m_enemiesTypes.updateLayout();
}

void cMissionGoalsView::render()
{
    guiUnion::render();
    // The panels draw only while the view is visible, and after the union's own children.
    if (!isVisible())
        return;
    m_map.render();
    m_enemiesTypes.render();
    // The supplies panel is loaded, filled and placed like the enemy kinds, so it shows with them.
    m_supplies.render();
    m_heroes.render();
}

std::int32_t cMissionGoalsView::update(float dt)
{
    // A refresh requested by openCollectionsPage runs on the next update, before the children
    // update.
    if (m_refreshRequested) {
        m_refreshRequested = false;
        refresh();
    }
    return guiUnion::update(dt);
}

void cMissionGoalsView::hide() { setActive(false); }

void cMissionGoalsView::show() { setActive(true); }

void cMissionGoalsView::replaceCaptionPlaceholder(const std::string& child, const std::wstring& placeholder, const std::wstring& value)
{
    auto* text = dynamic_cast<guiText*>(getChild(child));
    if (text == nullptr)
        return;
    const std::wstring current = text->getText();
    // Only a caption that still holds the placeholder is changed, and only at its first
    // occurrence, so once filled the caption keeps its value.
    if (current.find(placeholder) != std::wstring::npos)
        text->setText(replaceFirst(current, placeholder, value));
}

void cMissionGoalsView::setMission(int& worldIndex, int& missionIndex)
{
    m_goals = std::make_unique<cMissionGoals>(worldIndex, missionIndex);
    replaceCaptionPlaceholder("caption1", L"%s", translated(m_goals->m_title));
    // Missions are shown numbered from 1; widening first keeps INT_MAX + 1 from overflowing.
    replaceCaptionPlaceholder("caption2", L"%d", std::to_wstring(static_cast<std::int64_t>(missionIndex) + 1));
    // The accept button's second caption starts hidden; onAccept shows it together with the hero
    // prompt.
    if (auto* accept = dynamic_cast<guiButton*>(getChild("accept")); accept != nullptr && accept->getCaptionCount() > 1)
        accept->getCaption(1)->setVisibleFlag(false);
    refresh();
}

void cMissionGoalsView::refresh()
{
    m_enemiesTypes.setMission(m_goals.get());
    m_supplies.setMission(m_goals.get());
    // The supplies come with the first visit only: on a replay their heading goes with them.
    if (hasChild(kSuppliesHeading))
        setChildVisible(kSuppliesHeading, !m_supplies.getIcons().empty());
    // Without a record the map keeps its last images.
    m_map.load(m_goals != nullptr ? m_goals->m_startViewImages : nullptr);
    // The deck must be filled before the prompts are set, since they read the m_hasDeckHero that
    // fillSlots sets.
    m_heroes.fillSlots();
    setPromptsVisible(m_heroes.m_hasDeckHero);
}

void cMissionGoalsView::setPromptsVisible(bool hasDeckHero)
{
    // All three prompts must exist, or none is touched.
    if (!hasChild("prompt_1") || !hasChild("prompt_2") || !hasChild("prompt_3"))
        return;
    setChildVisible("prompt_1", !hasDeckHero);
    setChildVisible("prompt_2", hasDeckHero);
    setChildVisible("prompt_3", false);
}

void cMissionGoalsView::onAccept()
{
    if (g_gameState == nullptr)
        return;
    const bool hasDeckHero = m_heroes.m_hasDeckHero;
    const std::int32_t collected = Engine::cProfile::getInt(getProfileKey(kKeyHeroTowersInCollectionAdditional), 0);
    // The first accept without a deck hero, when the collection holds at least one extra hero,
    // shows prompt_3 and swaps the accept caption instead of accepting; a second press sets the
    // result.
    if (!hasDeckHero && !m_promptShown && collected >= 1) {
        if (hasChild("prompt_1") && hasChild("prompt_2") && hasChild("prompt_3")) {
            setChildVisible("prompt_1", false);
            setChildVisible("prompt_2", false);
            setChildVisible("prompt_3", true);
        }
        if (auto* accept = dynamic_cast<guiButton*>(getChild("accept"))) {
            if (guiText* normal = accept->getCaption(0))
                normal->setVisibleFlag(false);
            if (guiText* prompted = accept->getCaption(1))
                prompted->setVisibleFlag(true);
        }
        m_promptShown = true;
        return;
    }
    // Accepting sets 1; onClose sets 2 and also hides the view.
    m_result = 1;
}

void cMissionGoalsView::onClose()
{
    m_result = 2;
    hide();
}

void cMissionGoalsView::openCollectionsPage()
{
    // Flagged so that update refreshes the view on its next call.
    m_refreshRequested = true;
    // Before the mode switch, the shop is told to open on its collections page and is given its
    // page lock states.
    Engine::cProfile::setString(getProfileKey(kKeyShopLastOpenedPage), shopColumnTypeToString(kShopColumnCollections));
    Engine::cProfile::setInt(getProfileKey(kKeyPageBaseUpgradesLockedState), 1);
    Engine::cProfile::setInt(getProfileKey(kKeyPageUpgradesLockedState), 3);
    Engine::cProfile::setInt(getProfileKey(kKeyPageSuppliesLockedState), 3);
    setMode(4, false);
    if (g_shopExtendedView != nullptr) {
        g_shopExtendedView->setOpenedFrom(2);
        g_shopExtendedView->setContinueAllowed(false);
    }
}

/*
 * The mission selection screen for one world. load reads the world's title, tip and totals from
 * the worlds document and builds the texts and one button per mission, graded by its profile state
 * and paged in a slider. Each update goes to at most one modal, in the order resume confirmation,
 * save notice, mission start view, then a pending start; only with none of them does the list
 * react to clicks. A click checks the save file before the start view opens, and update returns 1
 * when the mission is to start. unlockWorld reaches the selector through the global set by its
 * constructor.
 */
#include "menus/missionselector.h"

#include <algorithm>
#include <string>

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "game/game.h"
#include "game/world.h"
#include "gfx/animation2.h"
#include "gfx/font.h"
#include "gfx/renderer.h"
#include "gfx/xmlvalues.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "menus/missiongoals.h"
#include "menus/selectiontext.h"
#include "profile.h"
#include "reports.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "ui/dialog.h"
#include "ui/noticedialog.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"
#include "ui/pagedslider.h"
#include "ui/slidepage.h"
#include "xml.h"

#include "safeguards.h"

cMissionSelector* g_missionSelector = nullptr;

namespace {

const Engine::iXML* childOf(const Engine::iXML* node, const char* name)
{
    Engine::iXML* child = nullptr;
    if (node != nullptr && node->getChild(name, child))
        return child;
    return nullptr;
}

std::unique_ptr<cEmitter> startEffect(const char* name)
{
    cExplodingManager* effects = getExplodingManager();
    return std::unique_ptr<cEmitter>(effects != nullptr ? effects->createEffectIfVisible(name) : nullptr);
}

/** The worlds document, or null; a document handed out goes back through releaseWorlds. */
const Engine::iXML* openWorlds()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    if (resources == nullptr)
        return nullptr;
    try {
        return resources->getXML(cWorld::kWorldsFile);
    } catch (const char* error) {
        Engine::trace("(EE) %s: %s", cWorld::kWorldsFile, error != nullptr ? error : "");
        return nullptr;
    }
}

void releaseWorlds()
{
    if (Engine::iResourceManager* resources = Engine::iResourceManager::s_instance)
        resources->releaseResource(cWorld::kWorldsFile);
}

std::int32_t missionState(std::int32_t worldNumber, std::int32_t mission)
{
    return Engine::cProfile::getInt(formatProfileKey2(kKeyWorldMissionState, worldNumber, mission), 0);
}

} // namespace

// ---------------------------------------------------------------- the button

cMissionButton::cMissionButton(std::int32_t id, gfxAnimation2* image, std::int32_t state)
    : guiObject(id), m_image(image), m_state(state), m_marker(startEffect("next_mission_marker")),
      m_sparkles(startEffect("next_mission_marker_sparcles"))
{
}

cMissionButton::~cMissionButton() = default;

// Without "mission_number" in the selector node, the button draws no number. The number shows
// missionIndex + 1 unlocalized, so index 0 shows "1".
void cMissionButton::load(std::int32_t missionIndex, const Engine::iXML& selectorNode)
{
    const Engine::iXML* number = childOf(&selectorNode, "mission_number");
    if (number == nullptr)
        return;
    m_numberDelta = {};
    gfxReadVector(*number, L"delta", m_numberDelta);
    m_number = std::make_unique<gfxFont>(*number);
    m_number->setLocalized(false);
    m_number->setString(std::to_wstring(missionIndex + 1));
}

// The grade m_state decides what is drawn: 0 shows only the frame, with no number, and can't be
// hit. Grade 1 adds the sparkles under the number and the marker over it.
void cMissionButton::render()
{
    const Engine::cVector2 at = m_position + m_offset;
    if (m_image != nullptr) {
        // A grade past the strip's last frame shows the last frame instead of wrapping round to "closed".
        const std::int32_t last = std::max(0, m_image->getFrameCount() - 1);
        m_image->setFrame(std::clamp(m_state, 0, last));
        m_image->draw(at.x, at.y, 0.0f, 1.0f, 0.0f);
    }
    if (m_state == 1 && m_sparkles)
        m_sparkles->render(-1);
    if (m_state != 0 && m_number)
        m_number->drawAt(at + m_numberDelta);
    if (m_state == 1 && m_marker)
        m_marker->render(-1);
}

std::int32_t cMissionButton::update(float dt)
{
    (void)dt;
    return m_id;
}

// Leaving the button cancels a press, so releasing elsewhere does not count as a click.
void cMissionButton::setHover(bool hover)
{
    m_hover = hover;
    if (!hover)
        m_pressed = false;
}

void cMissionButton::reset()
{
    m_pressed = false;
    m_hover = false;
}

// The image can be the shared default icons, so it is moved to this button's place only for the
// test and then put back for the other buttons.
bool cMissionButton::hitTest(const Engine::cVector2& point)
{
    if (m_state == 0 || m_image == nullptr)
        return false;
    const Engine::cVector2 kept = m_image->getPosition();
    m_image->setPosition(m_position + m_offset);
    const bool hit = m_image->hitTestScaled(point, 1.0f, 1.0f);
    m_image->setPosition(kept);
    return hit;
}

// A click is a press followed by a release while hovered; only that release returns true.
bool cMissionButton::onMouseButton(bool down)
{
    if (!m_hover)
        return false;
    if (m_pressed && !down) {
        m_pressed = false;
        return true;
    }
    m_pressed = down;
    return false;
}

// The effects follow the button's position plus its slide offset, so they scroll with the page.
void cMissionButton::setOffset(float x, float y)
{
    m_offset = {x, y};
    const Engine::cVector2 at = m_offset + m_position;
    const float xy[2] = {at.x, at.y};
    if (m_marker)
        m_marker->setPosition(xy);
    if (m_sparkles)
        m_sparkles->setPosition(xy);
}

// ---------------------------------------------------------------- the selector

cMissionSelector::cMissionSelector(const Engine::iXML* screenNode) : m_screenNode(screenNode) { g_missionSelector = this; }

// Unloads before dropping the modals, and clears the global only when it still points at this
// selector.
cMissionSelector::~cMissionSelector()
{
    unload();
    m_missionGoals.reset();
    m_resumeConfirmation.reset();
    m_notice.reset();
    if (g_missionSelector == this)
        g_missionSelector = nullptr;
}

// If the worlds document or the world's entry is missing, the title and tip stay empty and the
// totals keep their defaults. The document is released once they have been copied out.
void cMissionSelector::load(std::int32_t world)
{
    m_world = world;
    m_loaded = true;
    m_texts = std::make_unique<guiManager>();
    m_buttons = std::make_unique<guiManager>();
    std::wstring title, tip;
    sWorldTotals totals;
    if (const Engine::iXML* worlds = openWorlds()) {
        if (const Engine::iXML* entry = cWorld::findWorldNode(worlds, world)) {
            if (const Engine::iXML* titleNode = childOf(entry, "title"))
                title = gfxAttribute(*titleNode, L"string");
            tip = gfxAttribute(*entry, L"tip_of_feast");
            totals = readWorldTotals(entry);
        }
        releaseWorlds();
    }
    if (const Engine::iXML* node = childOf(m_screenNode, "mission_selector"))
        buildList(*node, totals.missions, totals.maxStars, title, tip);
}

void cMissionSelector::addText(const Engine::iXML& node, const char* name, const std::wstring& text)
{
    auto widget = std::make_unique<guiText>(0, &node, name);
    widget->setText(text);
    m_texts->addObject(widget.release());
}

void cMissionSelector::buildList(const Engine::iXML& node, std::int32_t count, std::int32_t maxStars, const std::wstring& title,
                                 const std::wstring& tip)
{
    if (const Engine::iXML* sliderNode = childOf(&node, "mission_slider")) {
        m_slider = std::make_unique<cSlider>();
        m_slider->load(*sliderNode);
    }
    m_defaultIcons = std::make_unique<gfxAnimation2>(&node, "icons");

    const std::int32_t number = cWorld::getWorldNumber(m_world);
    addText(node, "world_title", title);
    if (!tip.empty())
        addText(node, "additional_text", tip);
    // The formats come from data: their placeholders are filled here, never by printf.
    auto stars = std::make_unique<guiText>(0, &node, "info_stars");
    if (gfxFont* font = stars->getFont()) {
        const std::wstring format = font->getString();
        font->setLocalized(false);
        font->setString(fillCounts(format, {Engine::cProfile::getInt(formatProfileKey1(kKeyWorldStars, number), 0), maxStars}));
    }
    m_texts->addObject(stars.release());
    auto score = std::make_unique<guiText>(0, &node, "info_score");
    if (gfxFont* font = score->getFont()) {
        const std::wstring format = font->getString();
        font->setLocalized(false);
        // A negative world number or no game state shows a score of 0.
        const std::int32_t worldScore = g_gameState != nullptr && number >= 0 ? g_gameState->getWorldScore(static_cast<unsigned>(number)) : 0;
        font->setString(fillCounts(format, {worldScore}));
    }
    m_texts->addObject(score.release());

    std::int32_t next = 0;
    // The next mission to play is only looked for when this world is the current one; otherwise
    // next stays 0.
    const bool lastWorld = g_gameState != nullptr && g_gameState->m_currentWorld == m_world;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t state = missionState(number, i);
        // The first mission is always playable: with no stored state it gets grade 1.
        if (i == 0 && state == 0)
            state = 1;
        const auto& config = cWorld::loadMissionIcon(m_world, i);
        gfxAnimation2* image = config && config->m_icon ? config->m_icon.get() : m_defaultIcons.get();
        // Ids start at 1 so that a manager update returning 0 means no click; update subtracts 1
        // to get the mission index.
        auto* button = new cMissionButton(i + 1, image, state);
        button->load(i, node);
        m_buttons->addObject(button);
        if (m_slider)
            m_slider->addItem(button);
        if (lastWorld && state == 1)
            next = i;
    }
    if (m_slider)
        showStartPage(next);
}

// The page of the mission last played in the world, else of the next mission to play.
void cMissionSelector::showStartPage(std::int32_t next)
{
    const std::int32_t number = cWorld::getWorldNumber(m_world);
    // A stored mission index, or next when none is stored, chooses the page; a negative one counts
    // as 0. Example with 3 columns and 2 rows: index 7 gives page 7 / 6 = 1, clamped to the last
    // page.
    const std::int32_t stored = std::max(0, Engine::cProfile::getInt(formatProfileKey1(kKeyLastPlayedMissionInWorld, number), next));
    m_slider->compose();
    const std::int32_t pages = m_slider->getSlidePage() != nullptr ? m_slider->getSlidePage()->m_pageCount : 0;
    const std::int32_t page = std::clamp(stored / (m_columns * m_rows), 0, std::max(0, pages - 1));
    m_slider->setPage(page);
    // The items stand on their page from the first frame, not only after the slider's first update.
    const float scroll = -static_cast<float>(page) * static_cast<float>(m_slider->getPageWidth());
    for (guiObject* item : m_slider->getItems())
        item->setOffset(scroll, 0.0f);
    m_slider->setScroll(scroll, 0.0f);
}

void cMissionSelector::unload()
{
    if (m_slider)
        for (guiObject* item : std::vector<guiObject*>(m_slider->getItems()))
            m_slider->removeItem(item);
    m_texts.reset();
    m_buttons.reset();
    m_defaultIcons.reset();
    m_slider.reset();
    m_loaded = false;
}

bool cMissionSelector::hasModal() const
{
    return m_resumeConfirmation != nullptr || m_notice != nullptr || m_missionGoals != nullptr || m_startPending;
}

std::int32_t cMissionSelector::updateResumeConfirmation(float dt)
{
    const bool closed = m_resumeConfirmation->update(dt);
    // A confirmation whose layout could not be read can never close: the save is resumed.
    if (!closed && m_resumeConfirmation->isActive())
        return 0;
    // A choice of 2 opens the start view and keeps the selector. Any other choice, including the
    // forced 1 for a dialog that went inactive without closing, returns 1 to start the saved
    // mission.
    const std::int32_t choice = closed ? m_resumeConfirmation->getResult() : 1;
    m_resumeConfirmation.reset();
    if (choice == 2) {
        openMissionGoals();
        return 0;
    }
    return 1;
}

std::int32_t cMissionSelector::update(float dt)
{
    // Only one modal is updated per call, and the list underneath gets no input while any is open.
    if (m_resumeConfirmation)
        return updateResumeConfirmation(dt);
    if (m_notice) {
        if (m_notice->update(dt) || !m_notice->isActive()) {
            m_notice.reset();
            openMissionGoals();
        }
        return 0;
    }
    if (m_missionGoals)
        return updateMissionGoals(dt);
    if (m_startPending) {
        // A pending start is reported one update after it was set, as 1.
        m_startPending = false;
        return 1;
    }
    const bool moving = m_slider && m_slider->update(dt);
    if (m_texts)
        m_texts->update(dt);
    const std::int32_t id = m_buttons ? m_buttons->update(dt) : 0;
    // Clicks are ignored while the slider is moving, so a drag between pages does not pick a
    // mission.
    if (!moving && id >= 1)
        onMissionClicked(id - 1);
    return 0;
}

void cMissionSelector::onMissionClicked(std::int32_t mission)
{
    // The current mission is stored first because openMissionGoals reads it from the game state.
    if (g_gameState != nullptr)
        g_gameState->m_currentMission = mission;
    std::int32_t savedWorld = 0;
    std::int32_t savedMission = 0;
    const cGame::eSaveState save = cGame::inspectSave(savedWorld, savedMission);
    if (save == cGame::eSaveState::None) {
        openMissionGoals();
        return;
    }
    // The save holds one mission: choosing another one deletes it.
    const std::int32_t lastWorld = g_gameState != nullptr ? g_gameState->m_currentWorld : m_world;
    // The save stores a world number, so the current world index is converted before the
    // comparison.
    if (save == cGame::eSaveState::Whole && savedWorld == cWorld::getWorldNumber(lastWorld) && savedMission == mission) {
        openResumeConfirmation();
        return;
    }
    // Any other save, whether for another mission or not whole, is deleted. A save that was not
    // whole also shows the refusal notice, and closing it opens the start view.
    cGame::removeSaveFile();
    if (save == cGame::eSaveState::Whole) {
        openMissionGoals();
        return;
    }
    m_notice = std::make_unique<cNoticeDialog>(cGame::kSaveRefusedFile);
    m_notice->show(true);
}

void cMissionSelector::draw()
{
    // A change of screen size rebuilds the whole list so it is laid out again. Open modals are
    // kept.
    if (g_screenSizeChanged != 0 && m_loaded) {
        unload();
        load(m_world);
    }
    if (m_texts)
        m_texts->render();
    if (m_buttons)
        m_buttons->render();
    if (m_slider)
        m_slider->render();
    if (m_resumeConfirmation)
        m_resumeConfirmation->render();
    if (m_notice)
        m_notice->render();
    if (m_missionGoals)
        m_missionGoals->render();
}

std::int32_t cMissionSelector::updateMissionGoals(float dt)
{
    m_missionGoals->update(dt);
    const std::int32_t result = m_missionGoals->getResult();
    if (result == 0)
        return 0;
    m_missionGoals.reset();
    // Result 1 starts the mission. Result 2, a close, drops the view and stays on the list.
    return result == 1 ? 1 : 0;
}

void cMissionSelector::openMissionGoals()
{
    m_missionGoals = std::make_unique<cMissionGoalsView>();
    // A view without its layout could never be accepted or closed: the mission starts as it would from an accept.
    if (!m_missionGoals->hasChild("accept")) {
        Engine::trace("(EE) cMissionSelector: the mission start view has no layout; the mission starts at once.");
        m_missionGoals.reset();
        m_startPending = true;
        return;
    }
    // setMission takes its indices by non-const reference, so local copies of the game state's
    // values are passed.
    int world = g_gameState != nullptr ? g_gameState->m_currentWorld : m_world;
    int mission = g_gameState != nullptr ? g_gameState->m_currentMission : 0;
    m_missionGoals->setMission(world, mission);
    m_missionGoals->show();
    Engine::trace(" --- Mission start view: world %d, mission %d", world, mission);
}

void cMissionSelector::openResumeConfirmation()
{
    m_resumeConfirmation = std::make_unique<cDialog>(kResumeFile);
    // Both callbacks hide the dialog; the restart one removes the save first.
    m_resumeConfirmation->setCallback(&onResumeChosen, this);
    m_resumeConfirmation->setCallback2(&onRestartChosen, this);
    m_resumeConfirmation->show(true);
}

void cMissionSelector::onResumeChosen(void* context)
{
    auto* self = static_cast<cMissionSelector*>(context);
    if (self->m_resumeConfirmation)
        self->m_resumeConfirmation->show(false);
}

void cMissionSelector::onRestartChosen(void* context)
{
    cGame::removeSaveFile();
    onResumeChosen(context);
}

// ---------------------------------------------------------------- world unlocking

void unlockWorld(std::int32_t worldIndex)
{
    // Does nothing when no selector exists.
    cMissionSelector* selector = g_missionSelector;
    if (selector == nullptr)
        return;
    selector->setWorld(worldIndex);
    const std::int32_t number = cWorld::getWorldNumber(worldIndex);
    const std::string countKey = formatProfileKey1(kKeyWorldMissionsCount, number);
    // The stored mission count is read and then reset to -1.
    const std::int32_t limit = Engine::cProfile::getInt(countKey, -1);
    Engine::cProfile::setInt(countKey, -1);
    if (Engine::cReportSystem* reports = Engine::getReportSystem()) {
        const std::string id = std::to_string(number);
        reports->logEventWithParams("unlock_world", "world_id", id.c_str(), nullptr);
    }
    // When the old count's last mission has grade 2 or more, the mission just past it becomes
    // playable. Example: a count of 5 with mission 4 graded 2 sets mission 5 to grade 1.
    if (limit != -1 && limit >= 1 && missionState(number, limit - 1) >= 2)
        Engine::cProfile::setInt(formatProfileKey2(kKeyWorldMissionState, number, limit), 1);
    // A loaded selector is rebuilt so the new grades show at once; the game is saved afterwards.
    if (selector->isLoaded()) {
        selector->unload();
        selector->load(worldIndex);
    }
    if (g_gameState != nullptr)
        g_gameState->saveGame();
}

std::int32_t getWorldMissionCount(std::int32_t worldIndex)
{
    const Engine::iXML* worlds = openWorlds();
    // Returns 0 when the worlds document can't be opened.
    if (worlds == nullptr)
        return 0;
    const std::int32_t count = readWorldTotals(cWorld::findWorldNode(worlds, worldIndex)).missions;
    releaseWorlds();
    return count;
}

/*
 * Base dialog plus place helpers for reports. cDialog owns a widget manager that load builds from
 * a layout node: offset, autocenter, bounding box, the static widgets and the left and right
 * buttons (ids 1 and 2). update passes a click or a back request to one of two callbacks. show and
 * the destructor tell the manager whether the dialog is visible. The free functions build place
 * ids from the game state and a "where is" string from the last kind given to setWhereIs.
 */
#include "ui/dialog.h"

#include <string>

#include "app/app.h"
#include "app/gamestate.h"
#include "gui/pointer.h"
#include "app/profilekeys.h"
#include "filemanager.h"
#include "game/game.h"
#include "game/world.h"
#include "gfx/renderer.h"
#include "gfx/xmlvalues.h"
#include "gui/buttonex.h"
#include "gui/image.h"
#include "gui/manager.h"
#include "gui/object.h"
#include "gui/text.h"
#include "gui/tiledimage.h"
#include "profile.h"
#include "reports.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "ui/suppliescontrol.h"
#include "xml.h"

#include "safeguards.h"

// getWhereIs tells kinds 1, 2 and 3 apart; any other kind reports "Unknown".
std::int32_t g_whereIsKind = 0;

void setWhereIs(std::int32_t kind, std::int32_t detail)
{
    (void)detail;
    // The detail is not kept.
    g_whereIsKind = kind;
}

namespace {

struct cPlace {
    int world;
    int mission;
    int wave;
};

// Without a game state: the first world's first mission and wave.
cPlace currentPlace()
{
    if (g_gameState == nullptr)
        return {cWorld::getWorldNumber(0), 0, 0};
    return {cWorld::getWorldNumber(g_gameState->m_currentWorld), g_gameState->m_currentMission, g_gameState->m_currentWave};
}

} // namespace

std::string getWorldMissionId()
{
    const cPlace place = currentPlace();
    // World 2, mission 5 gives "2_5"; adding wave 3 gives "2_5_3".
    return std::to_string(place.world) + "_" + std::to_string(place.mission);
}

std::string getWorldMissionWaveId()
{
    const cPlace place = currentPlace();
    return std::to_string(place.world) + "_" + std::to_string(place.mission) + "_" + std::to_string(place.wave);
}

std::string getWhereIs()
{
    if (g_whereIsKind == 1)
        return "Shop_" + std::to_string(Engine::cProfile::getInt(getProfileKey(kKeyFinishMissionsCount), 0));
    // Kinds 2 and 3 need a game state, while kind 1 reads only the profile.
    if ((g_whereIsKind != 2 && g_whereIsKind != 3) || g_gameState == nullptr)
        return "Unknown";
    return g_whereIsKind == 2 ? "wave_" + getWorldMissionWaveId() : "shop_after_" + getWorldMissionId();
}

cPanZoom* getGameCamera() { return g_game != nullptr ? g_game->m_panZoom : nullptr; }

void reportSupplyUse(std::int32_t keyIndex)
{
    Engine::cReportSystem* reports = Engine::getReportSystem();
    if (reports == nullptr)
        return;
    const std::string event = std::string("use_supply_") + getSupplyName(supplyTypeOfProfileKey(keyIndex));
    const std::string place = getWorldMissionWaveId();
    // The trailing null ends the list of parameter name and value pairs.
    reports->logEventWithParams(event.c_str(), "world_mission_wave_id", place.c_str(), nullptr);
}

namespace {

const Engine::iXML* findChild(const Engine::iXML& parent, const char* name)
{
    Engine::iXML* child = nullptr;
    return parent.getChild(name, child) ? child : nullptr;
}

// An attribute counts as present even when its value is empty.
bool hasAttribute(const Engine::iXML& node, const wchar_t* name) { return node.getAttributes().count(name) != 0; }

// The resource manager throws its text when a layout names a file as the wrong
// kind (a document as a texture): that widget is left out, the dialog stays.
template <class Make>
auto makeWidget(const char* element, Make make) -> decltype(make())
{
    // Only exceptions thrown as const char* are caught here; any other kind still propagates.
    try {
        return make();
    } catch (const char* text) {
        Engine::trace("(EE) cDialog: %s left out: %s", element, text != nullptr ? text : "");
        return nullptr;
    }
}

} // namespace

cDialog::cDialog() = default;

cDialog::cDialog(const Engine::iXML& node) { load(node); }

cDialog::cDialog(const char* layoutFile)
{
    // The document is released right after load. A missing layout leaves the dialog without a
    // manager, so it neither draws nor reacts.
    if (const Engine::iXML* document = openLayout(layoutFile)) {
        load(*document);
        closeLayout(layoutFile);
    }
}

const Engine::iXML* cDialog::openLayout(const char* layoutFile)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    if (resources == nullptr || files == nullptr || layoutFile == nullptr)
        return nullptr;
    // The resource manager hands out an empty document for a file it cannot find.
    if (!files->isIndexed(layoutFile)) {
        Engine::trace("(EE) cDialog: the layout %s is missing.", layoutFile);
        return nullptr;
    }
    return resources->getXML(layoutFile);
}

void cDialog::closeLayout(const char* layoutFile)
{
    if (Engine::iResourceManager* resources = Engine::iResourceManager::s_instance)
        resources->releaseResource(layoutFile);
}

namespace {

template <class S>
bool replaceFirst(S& text, const S& token, const S& value)
{
    const auto at = text.find(token);
    if (at == S::npos)
        return false;
    text.replace(at, token.size(), value);
    return true;
}

} // namespace

// "Price %d" with 30 becomes "Price 30"; text without "%d" stays unchanged and the result is
// false.
bool cDialog::replaceFirstInt(std::string& text, std::int32_t value) { return replaceFirst<std::string>(text, "%d", std::to_string(value)); }

bool cDialog::replaceFirstInt(std::wstring& text, std::int32_t value)
{
    return replaceFirst<std::wstring>(text, L"%d", std::to_wstring(value));
}

void cDialog::releaseManager()
{
    // The button pointers are cleared with the manager, which owns the buttons, so none is left
    // dangling.
    m_leftButton = nullptr;
    m_rightButton = nullptr;
    m_manager.reset();
    m_active = false;
}

cDialog::~cDialog()
{
    // onHide is sent only while the dialog is shown, before the manager is destroyed along with
    // the dialog.
    if (m_shown && m_manager)
        m_manager->onHide();
}

void cDialog::load(const Engine::iXML& node)
{
    // load may run again: the new manager replaces the old one along with every widget it held.
    m_leftButton = nullptr;
    m_rightButton = nullptr;
    m_manager = std::make_unique<guiManager>();
    m_offset = {};
    gfxReadVector(node, L"offset", m_offset);
    m_autocenter = false;
    gfxReadBool(node, L"autocenter", m_autocenter);
    // The pair starts from the current size, and the size changes only when "bounding_box" is read
    // successfully.
    gfxIntPair box{m_boxWidth, m_boxHeight};
    if (gfxReadIntPair(node, L"bounding_box", box)) {
        m_boxWidth = box.x;
        m_boxHeight = box.y;
    }
    if (const Engine::iXML* statics = findChild(node, "static"))
        loadStatics(*statics);
    if (const Engine::iXML* left = findChild(node, "btnleft")) {
        // Ids 1 and 2 are the ones update maps to the first and second callback.
        m_leftButton = makeWidget("btnleft", [&] { return new guiButtonEx(1, *left); });
        if (m_leftButton != nullptr)
            m_manager->addObject(m_leftButton);
    }
    if (const Engine::iXML* right = findChild(node, "btnright")) {
        m_rightButton = makeWidget("btnright", [&] { return new guiButtonEx(2, *right); });
        if (m_rightButton != nullptr)
            m_manager->addObject(m_rightButton);
    }
    // center uses the offset and box read above, so it has to come after them.
    if (m_autocenter)
        center();
    // The dialog turns active even when a button had to be left out.
    m_active = true;
}

void cDialog::loadStatics(const Engine::iXML& node)
{
    const std::size_t count = node.getNamedCount();
    for (std::size_t i = 0; i < count; ++i) {
        // Static widget ids start at 3, after the two buttons: the third child gets id 5.
        const auto id = static_cast<std::int32_t>(3 + i);
        Engine::iXML* entry = nullptr;
        if (!node.getChildAt(i, entry) || entry == nullptr)
            continue;
        guiObject* widget = nullptr;
        // A "string" attribute makes a text, an empty "tile_size" a plain image, and anything else
        // a tiled image.
        if (hasAttribute(*entry, L"string"))
            widget = makeWidget("static", [&]() -> guiObject* { return new guiText(id, *entry); });
        else if (entry->getAttribute(L"tile_size").empty())
            widget = makeWidget("static", [&]() -> guiObject* { return new guiImage(id, *entry); });
        else
            widget = makeWidget("static", [&]() -> guiObject* { return new guiTiledImage(id, *entry); });
        if (widget != nullptr)
            m_manager->addObject(widget);
    }
}

void cDialog::center()
{
    if (!m_manager)
        return;
    // The halving is done in integers first: a 1024-wide screen with a 301-wide box gives 361,
    // plus the offset.
    m_position.x = m_offset.x + static_cast<float>((g_screenWidth - m_boxWidth) / 2);
    m_position.y = m_offset.y + static_cast<float>((g_screenHeight - m_boxHeight) / 2);
    m_manager->setOffset(m_position.x, m_position.y);
}

void cDialog::render()
{
    // Re-centering on a screen size change happens even while hidden, so the dialog is already
    // placed when it shows.
    if (g_screenSizeChanged != 0 && m_autocenter && m_manager)
        center();
    if (m_active && m_shown && m_manager)
        m_manager->render();
}

bool cDialog::update(float dt)
{
    // The id is cleared so no stale click is reported while the dialog cannot take input.
    if (!m_active || !m_shown || !m_manager) {
        m_clickedId = 0;
        return false;
    }
    m_clickedId = m_manager->update(dt);
    // A back request counts as the right button when there is one, otherwise as the left. The flag
    // is cleared only when this dialog consumes it.
    if (m_clickedId == 0 && g_backRequested) {
        g_backRequested = false;
        m_clickedId = m_rightButton != nullptr ? 2 : 1;
    }
    if (m_clickedId == 0)
        return false;
    // Pointer 0 is consumed only after a click or back request has been taken.
    consumePointer(0);
    if (m_clickedId == 1 && m_callback1 != nullptr)
        m_callback1(m_context1);
    else if (m_clickedId == 2 && m_callback2 != nullptr)
        m_callback2(m_context2);
    // True even when no callback is set for the id.
    return true;
}

void cDialog::show(bool on)
{
    // The shown flag is kept even without a manager, so update and render follow it once one
    // exists.
    m_shown = on;
    if (!m_manager)
        return;
    if (on)
        m_manager->onShow();
    else
        m_manager->onHide();
}

void cDialog::setCallback(Callback callback, void* context)
{
    m_callback1 = callback;
    m_context1 = context;
}

void cDialog::setCallback2(Callback callback, void* context)
{
    m_callback2 = callback;
    m_context2 = context;
}

void cDialog::addObject(guiObject* object)
{
    // The manager is created on demand, so a dialog built without a layout can still take widgets.
    // The offset is applied again so a new object follows the dialog's position.
    if (!m_manager)
        m_manager = std::make_unique<guiManager>();
    m_manager->addObject(object);
    m_manager->setOffset(m_position.x, m_position.y);
}

guiObject* cDialog::getObject(std::int32_t id) const { return m_manager ? m_manager->getObject(id) : nullptr; }

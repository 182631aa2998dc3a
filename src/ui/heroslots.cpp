/*
 * Builds and runs the hero row of the towers bar. Layout and slot counts come from the bar
 * description's "hero" entry, and the slots in use are recounted as the base count plus the bought
 * extra entries, capped at the total. The deck itself lives in the game state. `m_records` holds a
 * snapshot that `loadSlotsFromGameState` takes and `saveSlotsToGameState` writes back.
 * `rebuildSlots` must run after anything changes the counts or the deck (a load, a drop, a
 * purchase) so that widget id i again shows deck slot i. In collection mode, `update` drives the
 * two deck lessons and reports the picked tower, and the extra-slot buttons open the purchase
 * dialogs.
 */
#include "ui/heroslots.h"

#include <algorithm>
#include <string>

#include "app/apphelpers.h"
#include "app/gamestate.h"
#include "file.h"
#include "game/game.h"
#include "game/recordbytes.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "gui/manager.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "trace.h"
#include "ui/buyheroslotsdlg.h"
#include "ui/extradeckslots.h"
#include "ui/herotowerslotadditional.h"
#include "ui/notification.h"
#include "ui/towerheroslot.h"
#include "xml.h"

#include "safeguards.h"

namespace {

/** The achievement for a full hero deck. */
constexpr std::int32_t kTeamAchievement = 10;
/** The lesson on buying an extra slot and the one on a full deck. */
constexpr std::uint32_t kBuySlotLesson = 4;
constexpr std::uint32_t kFullDeckLesson = 12;

// Without a game state this is never collection mode.
bool collectionMode() { return g_gameState != nullptr && g_gameState->m_hudBlocked; }

cTutorialManager* tutorials() { return g_gameState != nullptr ? g_gameState->getTutorialManager() : nullptr; }

} // namespace

// Each dialog gets this object as its owner. Without a "hero" entry the defaults stay: 1 slot in
// total and 1 in use.
cHeroSlots::cHeroSlots(const Engine::iXML* barRoot)
    : m_widgets(std::make_unique<guiManager>()), m_barDescription(barRoot),
      m_buyByStarsDialog(std::make_unique<cBuyHeroSlotsByStars>(this)),
      m_buyByCoinsDialog(std::make_unique<cBuyHeroSlotsByCoins>(this)),
      m_notEnoughDialog(std::make_unique<cNotEnoughDlg>(this)), m_availabilityDialog(std::make_unique<cSlotAvailability>())
{
    if (const Engine::iXML* hero = Engine::xmlChild(getCurrentWorldInfo(barRoot), "hero")) {
        m_slotSprite = std::make_unique<gfxSprite>(hero, "slot");
        readLayout(*hero);
        if (const Engine::iXML* settings = Engine::xmlChild(hero, "slots_settings"))
            readSettings(*settings);
    }
    // The records are sized to the total, and the slots in use never exceed it, so records[i - 1]
    // exists for every slot i that is built.
    m_records.resize(static_cast<std::size_t>(m_slotsTotal));
    rebuildSlots();
}

cHeroSlots::~cHeroSlots() = default;

void cHeroSlots::readLayout(const Engine::iXML& hero)
{
    gfxReadVector(hero, L"start_pos", m_startPos);
    gfxReadVector(hero, L"visible_offset", m_visibleOffset);
    gfxReadVector(hero, L"icons_delta", m_iconsDelta);
    gfxReadVector(hero, L"rank_delta", m_rankDelta);
    gfxReadVector(hero, L"rank_icon_delta", m_rankIconDelta);
    gfxReadInt(hero, L"anchor", m_anchor);
}

// A shadowed file may hold a total below the slots in use, or below 1: the
// total never falls below the base, so that the records cover every slot.
void cHeroSlots::readSettings(const Engine::iXML& settings)
{
    // Example: slots_total 3 and slots_in_use 5 give base 5 and total 5 (clamped up to the base),
    // so no extra slots exist. Example: total 6, base 2 and profile entries "1","0","1","0" give 4
    // extra slots, 2 of them bought, so 4 slots are in use.
    gfxReadInt(settings, L"slots_total", m_slotsTotal);
    if (gfxReadInt(settings, L"slots_in_use", m_baseSlotsInUse))
        m_slotsInUse = m_baseSlotsInUse;
    m_baseSlotsInUse = std::clamp(m_baseSlotsInUse, 0, kMaxSlots);
    m_slotsTotal = std::clamp(m_slotsTotal, m_baseSlotsInUse, kMaxSlots);
    createAdditionalSlots(m_slotsTotal - m_baseSlotsInUse);
    m_slotsInUse = m_baseSlotsInUse + boughtSlots();
}

std::int32_t cHeroSlots::countPurchasedAdditionalSlots(std::int32_t limit) { return countBoughtSlots(limit); }

std::int32_t cHeroSlots::getAdditionalSlotIndex(std::int32_t n) { return findFreeAdditionalSlot(n); }

// Entries past the extra slots the layout holds (a per-user profile) are not
// counted, so that the slots in use never pass the records.
std::int32_t cHeroSlots::boughtSlots() const { return countPurchasedAdditionalSlots(m_slotsTotal - m_baseSlotsInUse); }

const Engine::iXML* cHeroSlots::worldSlots(std::int32_t world) const
{
    return Engine::xmlChild(getWorldInfo(m_barDescription, world), "slots");
}

// Extra-slot buttons have ids past the slots in use, so they never come back from here.
cTowerHeroSlot* cHeroSlots::getSlotWidget(std::int32_t id) const
{
    if (id < 1 || id > m_slotsInUse)
        return nullptr;
    return dynamic_cast<cTowerHeroSlot*>(m_widgets->getObject(id));
}

void cHeroSlots::rebuildSlots()
{
    // The count is taken again because a purchase may have happened since the last build.
    m_slotsInUse = std::min(boughtSlots() + m_baseSlotsInUse, m_slotsTotal);
    m_widgets->clear();
    const bool collection = collectionMode();
    const std::int32_t shown = collection ? m_slotsTotal : getFilledSlotsCount();
    // The row ends at the start position. Example: 3 shown, start (500,0) and delta (60,0) place
    // the slots at x 380, 440 and 500.
    Engine::cVector2 position = m_startPos - m_iconsDelta * static_cast<float>(std::max(shown - 1, 0));
    for (std::int32_t i = 1; i <= m_slotsInUse; ++i) {
        // Without a game state the widgets show the records instead of the deck.
        cHeroTowerProperties* record = g_gameState != nullptr ? g_gameState->getHeroTower(i) : &m_records[static_cast<std::size_t>(i - 1)];
        // No bar entry or no "slots" for the tower's world: the rest of the row is not built.
        const Engine::iXML* slots = worldSlots(static_cast<std::int32_t>(record->m_world));
        // This early return also skips the extra-slot buttons, the team progress and the panel
        // offset.
        if (slots == nullptr)
            return;
        auto widget = std::make_unique<cTowerHeroSlot>(i, m_rankIconDelta, m_rankDelta);
        widget->loadLayout(*slots, static_cast<std::int32_t>(record->m_world));
        widget->setHeroTower(record);
        widget->setSprite(m_slotSprite.get());
        widget->setAnchor(m_anchor);
        widget->setPosition(position.x, position.y);
        widget->setCollectionMode(collection);
        m_widgets->addObject(widget.release());
        // A hidden empty slot is still added, so ids stay aligned with deck slots, but it takes no
        // step along the row.
        if (record->m_id == -1 && !collection)
            m_widgets->setVisible(i, false);
        else
            position = position + m_iconsDelta;
    }
    // A failure here skips the progress report and the offset, as a missing "slots" entry does.
    if (collection && !addExtraSlotButtons(position))
        return;
    reportTeamProgress();
    m_widgets->setOffset(m_panelOffset.x, m_panelOffset.y);
}

bool cHeroSlots::addExtraSlotButtons(Engine::cVector2 position)
{
    // Every extra slot is bought: there are no buttons to add.
    if (m_slotsTotal <= m_slotsInUse)
        return true;
    const Engine::iXML* hero = Engine::xmlChild(getCurrentWorldInfo(m_barDescription), "hero");
    if (hero == nullptr)
        return false;
    // Button ids continue after the slot ids. `getAdditionalSlotIndex(k)` gives the profile entry
    // of the k-th unbought slot; for example, entries "1","0","0" give index 1 for k = 0.
    for (std::int32_t k = 0; k < m_slotsTotal - m_slotsInUse; ++k) {
        auto button = std::make_unique<cHeroTowerSlotAdditional>(m_slotsInUse + 1 + k, *hero, "slot_additional",
                                                                 getAdditionalSlotIndex(k), m_slotsTotal - m_baseSlotsInUse);
        // This object's address rides along as the listener data and is read back in
        // `onExtraSlotReleased`.
        button->addActionListener("release", &cHeroSlots::onExtraSlotReleased, reinterpret_cast<std::intptr_t>(this));
        button->setAnchor(m_anchor);
        button->setPosition(position.x, position.y);
        m_widgets->addObject(button.release());
        position = position + m_iconsDelta;
    }
    return true;
}

// With no slot at all the share is undefined: nothing is reported.
void cHeroSlots::reportTeamProgress() const
{
    if (m_slotsTotal <= 0 || g_gameState == nullptr || g_gameState->getNotifications() == nullptr)
        return;
    // Example: 3 slots in use out of 5 report 60.
    g_gameState->getNotifications()->setAchievementProgress(
        kTeamAchievement, static_cast<float>(m_slotsInUse) * 100.0f / static_cast<float>(m_slotsTotal));
}

void cHeroSlots::render() { m_widgets->render(); }

void cHeroSlots::setOffset(const Engine::cVector2& offset)
{
    m_panelOffset = offset;
    m_widgets->setOffset(offset.x, offset.y);
}

bool cHeroSlots::areDialogsHidden() const
{
    // Only the not-enough dialog is checked for null.
    return !m_buyByStarsDialog->isVisible() && !m_buyByCoinsDialog->isVisible() &&
           (m_notEnoughDialog == nullptr || !m_notEnoughDialog->isVisible());
}

void cHeroSlots::getFirstSlotPosition(Engine::cVector2& out) const
{
    if (const cTowerHeroSlot* first = getSlotWidget(1))
        first->getScreenPosition(out);
}

std::int32_t cHeroSlots::update(float dt)
{
    // The full-deck lesson is enabled only when every slot in use holds a tower. The buy lesson
    // also needs at least one slot still for sale.
    const bool all = getFilledSlotsCount() == m_slotsInUse;
    if (cTutorialManager* manager = tutorials()) {
        manager->setEnabled(kFullDeckLesson, all);
        manager->setEnabled(kBuySlotLesson, all && m_slotsTotal - m_slotsInUse >= 1);
        // The buy lesson is started when no step exists, and its progress is raised to at least 1
        // on every update.
        cTutorial* step = manager->findStep(kBuySlotLesson);
        if (step == nullptr)
            step = manager->start(kBuySlotLesson);
        if (step != nullptr && step->getProgress() < 1)
            step->setProgress(1);
    }
    // While a dialog is open or input is off, the last picked world is kept, because the reset
    // below is not reached.
    if (!areDialogsHidden() || !m_acceptsInput)
        return -1;
    m_pickedTowerWorld = -1;
    const std::int32_t id = m_widgets->update(dt);
    // An id that is not a built slot (a button, or nothing picked) yields null and so -1.
    cTowerHeroSlot* slot = getSlotWidget(id);
    if (slot == nullptr || slot->getTower() == nullptr)
        return -1;
    slot->getScreenPosition(m_pickedSlotPosition);
    const cHeroTowerProperties& record = *slot->getTower();
    m_pickedTowerWorld = static_cast<std::int32_t>(record.m_world);
    if (g_gameState != nullptr)
        g_gameState->m_lastPress = -id;
    // This may be -1 when the picked slot is empty.
    return record.m_id;
}

std::int32_t cHeroSlots::getFilledSlotsCount() const
{
    if (g_gameState == nullptr || m_slotsInUse < 1)
        return 0;
    std::int32_t filled = 0;
    const auto& deck = g_gameState->getHeroDeck();
    for (std::int32_t i = 1; i <= m_slotsInUse; ++i) {
        // A deck slot missing from the map counts as empty.
        const auto it = deck.find(i);
        if (it != deck.end() && it->second.m_id != -1)
            ++filled;
    }
    return filled;
}

// Without a snapshot (no mission was loaded) the records are empty: they
// must not empty the deck.
void cHeroSlots::saveSlotsToGameState(bool rebuild)
{
    // Only slots 1 .. in use are written; records past them are left alone.
    if (g_gameState != nullptr && m_snapshotTaken)
        for (std::int32_t i = 1; i <= m_slotsInUse; ++i)
            g_gameState->replaceHeroTower(i, m_records[static_cast<std::size_t>(i - 1)]);
    if (rebuild)
        rebuildSlots();
}

// A slot bought since the last rebuild (on the shop's hero page) is in use
// already: its hero belongs in the snapshot.
std::int32_t cHeroSlots::loadSlotsFromGameState()
{
    // The count is refreshed before copying, so the snapshot also covers a slot bought since the
    // last rebuild.
    m_slotsInUse = std::min(boughtSlots() + m_baseSlotsInUse, m_slotsTotal);
    if (m_slotsInUse < 1)
        return 0;
    if (g_gameState != nullptr) {
        for (std::int32_t i = 1; i <= m_slotsInUse; ++i)
            m_records[static_cast<std::size_t>(i - 1)] = *g_gameState->getHeroTower(i);
        // The snapshot flag is set only when there was a game state to copy from.
        m_snapshotTaken = true;
    }
    return m_slotsInUse;
}

void cHeroSlots::save(Engine::iFile* stream) const
{
    if (stream == nullptr)
        return;
    cRecordWriter count;
    // The count is the record count, which equals the total, so slots past those in use are saved
    // too. Without a game state each record is written as a default one.
    count.putInt(static_cast<std::int32_t>(m_records.size()));
    count.writeTo(stream);
    const cHeroTowerProperties empty;
    for (std::int32_t i = 1; i <= static_cast<std::int32_t>(m_records.size()); ++i) {
        const cHeroTowerProperties* record = g_gameState != nullptr ? g_gameState->getHeroTower(i) : nullptr;
        (record != nullptr ? *record : empty).save(stream);
    }
}

// Every record is read before the deck changes: a damaged save leaves the
// deck as it was.
void cHeroSlots::load(Engine::iFile* stream)
{
    if (stream == nullptr)
        return;
    cRecordReader reader(stream);
    const std::int32_t count = reader.getInt();
    // The count is bounded by the total and by the reader's status; a failure throws a string
    // literal.
    if (!reader.ok() || count < 0 || count > m_slotsTotal)
        throw "hero slots: slot count out of range";
    std::vector<cHeroTowerProperties> records(static_cast<std::size_t>(count));
    for (auto& record : records) {
        // The record's leading int is read as a size check, then the stream returns to the
        // record's start so that `load` reads the record whole.
        const std::int32_t here = stream->seek(0, 1);
        cRecordReader sizeReader(stream);
        const std::int32_t size = sizeReader.getInt();
        if (!sizeReader.ok() || size < 0 || size > cHeroTowerProperties::kMaxStreamText)
            throw "hero slots: bad record size";
        stream->seek(here, 0);
        record.load(stream);
    }
    // The deck is touched only after every record has been read.
    if (g_gameState != nullptr)
        for (std::int32_t i = 1; i <= count; ++i)
            g_gameState->replaceHeroTower(i, records[static_cast<std::size_t>(i - 1)]);
    rebuildSlots();
}

bool cHeroSlots::showDragOverSlot(const cTowerBase* tower, const Engine::cVector2& point)
{
    if (g_gameState == nullptr)
        return false;
    const bool collection = collectionMode();
    // Without a tower the type is -1, and every slot is reset below.
    const std::int32_t type = tower != nullptr ? tower->getHeroProperties().m_id : -1;
    const std::int32_t world = tower != nullptr ? static_cast<std::int32_t>(tower->getHeroProperties().m_world) : 0;
    bool hit = false;
    for (std::int32_t i = 1; i <= m_slotsInUse; ++i) {
        cTowerHeroSlot* slot = getSlotWidget(i);
        if (slot == nullptr)
            continue;
        // Only the first slot hit, in id order, is highlighted; every other slot has its highlight
        // cleared.
        if (hit || tower == nullptr || !slot->hitTest(point)) {
            slot->setDragHighlight(-1);
            continue;
        }
        hit = true;
        // The slot takes the layout of the dragged tower's world when the bar has one for it.
        if (const Engine::iXML* slots = worldSlots(world))
            slot->loadLayout(*slots, world);
        slot->setHeroTower(g_gameState->getHeroTower(i));
        slot->setSprite(m_slotSprite.get());
        slot->setAnchor(m_anchor);
        slot->setCollectionMode(collection);
        slot->setOffset(m_panelOffset.x, m_panelOffset.y);
        slot->placePriceButton();
        slot->setDragHighlight(type);
        Engine::trace("type - %d", type);
    }
    return hit;
}

bool cHeroSlots::dropTowerOnSlot(cTowerBase* tower, const Engine::cVector2& point)
{
    // Drops are taken only in collection mode and only with at least one slot in use.
    if (!collectionMode() || tower == nullptr || m_slotsInUse < 1)
        return false;
    std::int32_t target = 0;
    // The first slot in id order that contains the point wins.
    for (std::int32_t i = 1; i <= m_slotsInUse && target == 0; ++i)
        if (cTowerHeroSlot* slot = getSlotWidget(i); slot != nullptr && slot->hitTest(point))
            target = i;
    if (target == 0)
        return false;
    // The copy first: the towers manager deletes the dragged tower.
    const cHeroTowerProperties dropped = tower->getHeroProperties();
    // The slot's current tower is copied before the deck changes, and it is handed to the field in
    // place of the dropped tower.
    const cHeroTowerProperties held = *g_gameState->getHeroTower(target);
    // Without a game or a towers manager, only the deck changes.
    if (g_game != nullptr && g_game->m_towersManager != nullptr)
        g_game->m_towersManager->replaceTower(tower, &held);
    g_gameState->replaceHeroTower(target, dropped);
    rebuildSlots();
    m_towerDropped = true;
    return true;
}

void cHeroSlots::openBuySlotDialog(std::int32_t currency, std::int32_t price, std::int32_t extraSlotIndex)
{
    cBuyHeroSlotsDlgBase* dialog = nullptr;
    // Currency 1 selects the stars dialog and 2 the coins dialog; any other value opens nothing.
    if (currency == 1)
        dialog = m_buyByStarsDialog.get();
    else if (currency == 2)
        dialog = m_buyByCoinsDialog.get();
    if (dialog == nullptr)
        return;
    dialog->m_extraSlotIndex = extraSlotIndex;
    dialog->setPrice(price, currency);
    dialog->open();
}

void cHeroSlots::openNotEnoughDialog(std::int32_t currency, std::int32_t price, std::int32_t extraSlotIndex)
{
    // Coins never show the not-enough notice.
    if (currency != 1 || m_notEnoughDialog == nullptr)
        return;
    m_notEnoughDialog->m_extraSlotIndex = extraSlotIndex;
    m_notEnoughDialog->setPrice(price, currency);
    m_notEnoughDialog->open();
}

void cHeroSlots::openAvailabilityDialog(std::int32_t number)
{
    m_availabilityDialog->setLevel(number);
    m_availabilityDialog->open();
}

void cHeroSlots::onExtraSlotReleased(guiObject* button)
{
    auto* extra = dynamic_cast<cHeroTowerSlotAdditional*>(button);
    if (extra == nullptr)
        return;
    // The owner is the pointer registered with the listener when the button was built.
    auto* owner = reinterpret_cast<cHeroSlots*>(extra->getData("release", &cHeroSlots::onExtraSlotReleased));
    extra->onRelease(owner);
}

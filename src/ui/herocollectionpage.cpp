/*
 * Runs the shop's hero column, which holds the collection, the deck and a manager for drags
 * between them. load builds both lists from their XML children and hands them to the manager.
 * While the tab is active, each update advances the page's lesson and updates only a list that is
 * not the source of a drag. It keeps at most one selection across the two lists, sets the state
 * and enabling of "move", and then updates the drags. The static "move" listener finds the page
 * through the data stored with it.
 */
#include "ui/herocollectionpage.h"

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "gfx/helpers.h"
#include "gfx/renderer.h"
#include "gui/buttonex.h"
#include "gui/manager.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "profile.h"
#include "ui/floatedslot.h"
#include "ui/herocollection.h"
#include "ui/herodeck.h"
#include "ui/herodeckmanager.h"
#include "ui/tooltip.h"
#include "xml.h"

#include "safeguards.h"

namespace {

// This is the name of the move child, and "release" is the action bound to it in bindTabButton.
constexpr const char* kMove = "move";
constexpr const char* kRelease = "release";
/** The lesson of the hero page and the hint it shows at "move". */
constexpr std::uint32_t kHeroPageLesson = 12;
// The tool tip receives this id by address.
constexpr std::int32_t kMoveHint = 1;
/** "move" shows a move from the deck into the collection (0) or back (1). */
constexpr std::int32_t kMoveToCollection = 0;
constexpr std::int32_t kMoveToDeck = 1;

} // namespace

cHeroTowersCollectionPage::cHeroTowersCollectionPage(std::int32_t id, cTabbedControlBase* control, std::string name)
    : cShopColumnPage(id, control, std::move(name)), m_deckManager(std::make_unique<cHeroDeckManager>())
{
}

cHeroTowersCollectionPage::~cHeroTowersCollectionPage()
{
    // Both lists are released before the manager, which received raw pointers to them in load.
    m_deck.reset();
    m_collection.reset();
    m_deckManager.reset();
}

void cHeroTowersCollectionPage::load(const Engine::iXML* node)
{
    setAnchorRelativeParent(false);
    cShopColumnPage::load(node);
    // Both lists are created even without their XML child, because update and render use them
    // unchecked once both exist.
    m_collection = std::make_unique<cHeroCollection>();
    if (const Engine::iXML* child = Engine::xmlChild(node, "hero_collection"))
        m_collection->buildSlots(child);
    m_deck = std::make_unique<cHeroDeck>();
    if (const Engine::iXML* child = Engine::xmlChild(node, "hero_deck"))
        m_deck->buildSlots(child);
    layoutLists();
    m_deckManager->setDeck(m_deck.get());
    m_deckManager->setCollection(m_collection.get());
}

void cHeroTowersCollectionPage::layoutLists()
{
    // For example, a 1024 by 768 screen gives a centre of (512, 384); integer halving drops the
    // half of an odd size.
    const gfxIntPair size{g_screenWidth, g_screenHeight};
    const Engine::cVector2 centre(static_cast<float>(size.x / 2), static_cast<float>(size.y / 2));
    if (m_collection)
        m_collection->layout(centre, size);
    if (m_deck)
        m_deck->layout(centre, size);
}

void cHeroTowersCollectionPage::updateLayout()
{
    cShopColumnPage::updateLayout();
    layoutLists();
}

void cHeroTowersCollectionPage::bindTabButton()
{
    cShopColumnPage::bindTabButton();
    // A static listener has no this, so the page's address is stored as listener data and read
    // back under the same action and function.
    addActionListener(kMove, kRelease, &cHeroTowersCollectionPage::onMoveReleased, reinterpret_cast<std::intptr_t>(this));
}

bool cHeroTowersCollectionPage::isLocked() const
{
    // The column is locked when the profile value is positive, and never when there is no game
    // state.
    return g_gameState != nullptr && Engine::cProfile::getInt(getProfileKey(kKeyPageCollectionsLockedState), 0) > 0;
}

void cHeroTowersCollectionPage::updateLesson()
{
    cTutorialManager* tutorial = getTutorialManager();
    if (tutorial == nullptr)
        return;
    // This runs on every active update until the lesson is completed.
    if (!tutorial->isCompleted(kHeroPageLesson))
        tutorial->start(kHeroPageLesson);
    cTutorial* step = tutorial->findStep(kHeroPageLesson);
    if (step == nullptr)
        return;
    // Progress 1 marks the page as seen. Progress 2 marks the hint as shown, so the tool tip
    // appears only while progress is below 2.
    if (isVisible() && step->getProgress() < 1)
        step->setProgress(1);
    if (step->getProgress() >= 2)
        return;
    step->setProgress(2);
    Engine::cVector2 at;
    // Without a move child, the hint gets the default-constructed point.
    if (const guiObject* move = getChild(kMove)) {
        at = move->getPosition();
        applyScreenAnchor(move->getAnchor(), at.x, at.y);
        at += move->getOffset();
    }
    if (g_toolTip != nullptr)
        g_toolTip->show(&kMoveHint, &at, false, false);
}

void cHeroTowersCollectionPage::updateLists(float dt)
{
    auto* move = dynamic_cast<guiButtonEx*>(getChild(kMove));
    // A list is not updated while the other list is the source of a drag. A new selection in one
    // list clears the other; since the collection is checked second, it wins when both select in
    // one frame.
    if (!m_deckManager->getDraggedFromCollection()) {
        m_deck->update(dt);
        if (m_deck->getSelectedIndex() != -1) {
            if (move != nullptr)
                move->setState(kMoveToCollection);
            m_collection->setSelectedIndex(-1);
        }
    }
    if (!m_deckManager->getDraggedFromDeck()) {
        m_collection->update(dt);
        if (m_collection->getSelectedIndex() != -1) {
            if (move != nullptr)
                move->setState(kMoveToDeck);
            m_deck->setSelectedIndex(-1);
        }
    }
    if (move != nullptr) {
        const bool deckSelected = m_deck->getSelectedIndex() != -1;
        const bool collectionSelected = m_collection->getSelectedIndex() != -1;
        // The deck counts as full when its used slots equal the game state's assigned towers, or
        // when there is no game state.
        const bool deckFull = g_gameState == nullptr || m_deck->getSlotsInUse() == g_gameState->countAssignedHeroTowers();
        // For example, no selection gives disabled, a collection selection with a full deck gives
        // disabled, and any deck selection gives enabled.
        const bool disabled = !deckSelected && (!collectionSelected || deckFull);
        getManager()->setEnabled(getChildId(kMove), !disabled);
    }
    m_deckManager->update(dt);
}

std::int32_t cHeroTowersCollectionPage::update(float dt)
{
    // The base update runs even while inactive; the lesson, lock and lists run only for the active
    // tab.
    const std::int32_t result = cShopColumnPage::update(dt);
    if (!isActive())
        return result;
    updateLesson();
    if (isLocked()) {
        // A locked column hides move and returns 0 instead of the base result, so no click id is
        // passed on and the lists stay frozen.
        setChildVisible(kMove, false);
        return 0;
    }
    if (m_collection && m_deck)
        updateLists(dt);
    return result;
}

void cHeroTowersCollectionPage::render()
{
    cShopColumnPage::render();
    if (!isActive())
        return;
    if (m_collection)
        m_collection->render();
    if (m_deck)
        m_deck->render();
    m_deckManager->render();
}

void cHeroTowersCollectionPage::onMoveReleased(guiObject* button)
{
    if (button == nullptr)
        return;
    // Reads back the page address that bindTabButton stored.
    auto* page = reinterpret_cast<cHeroTowersCollectionPage*>(button->getData(kRelease, &cHeroTowersCollectionPage::onMoveReleased));
    if (page == nullptr || !page->m_collection || !page->m_deck)
        return;
    cTowersListControl* deck = page->m_deck.get();
    cTowersListControl* collection = page->m_collection.get();
    // The slot lives only for the move: the manager keeps none of it.
    if (deck->getSelectedIndex() != -1) {
        // A deck selection takes precedence; if no floated slot can be made, nothing moves.
        if (const std::shared_ptr<cFloatedSlot> slot = deck->createFloatedSlot())
            page->m_deckManager->moveSelected(deck, collection, slot);
    } else if (collection->getSelectedIndex() != -1) {
        if (const std::shared_ptr<cFloatedSlot> slot = collection->createFloatedSlot())
            page->m_deckManager->moveSelected(collection, deck, slot);
    }
}

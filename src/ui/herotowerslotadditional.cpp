/*
 * Builds the button for one extra hero slot and a small notice dialog that shows a number. The
 * button reads its star and coin prices from the hero node's slot settings when it is built and
 * hands them to the shared offer display. On release it asks the owning hero-slot view to open a
 * buy or not-enough dialog for its current state. Each frame it glows only while it shows the
 * stars price and the buy-slot lesson step is at progress 1. The notice dialog loads its layout
 * through loadDialogLayout and wires its close button back to itself.
 */
#include "ui/herotowerslotadditional.h"

#include <string>

#include "app/apphelpers.h"
#include "app/gamestate.h"
#include "filemanager.h"
#include "gui/text.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "ui/extradeckslots.h"
#include "ui/heroslots.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr std::uint32_t kBuySlotLesson = 4;

} // namespace

void loadDialogLayout(cTemplateDialog& dialog, const char* fileName)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    // An unindexed file returns before getXML, so nothing is fetched or released for it.
    if (resources == nullptr || files == nullptr || !files->isIndexed(fileName))
        return;
    try {
        dialog.load(resources->getXML(fileName));
    } catch (const char* error) {
        // Load errors arrive as C strings; a null one is traced as empty text.
        Engine::trace("(EE) %s: %s", fileName, error != nullptr ? error : "");
    }
    // Runs after a failed load too, so every getXML above is paired with a release.
    resources->releaseResource(fileName);
}

cHeroTowerSlotAdditional::cHeroTowerSlotAdditional(std::int32_t id, const Engine::iXML& hero, const std::string& child,
                                                   std::int32_t extraSlotIndex, std::int32_t extraSlots)
    : guiButtonEx(id, &hero, child), m_extraSlotIndex(extraSlotIndex)
{
    // Without an "additional_slots" node both prices keep their default of 0 and no offer is
    // shown.
    const Engine::iXML* additional = Engine::xmlChild(Engine::xmlChild(&hero, "slots_settings"), "additional_slots");
    if (additional == nullptr)
        return;
    const sExtraSlotPrices prices = readExtraSlotPrices(additional, m_extraSlotIndex);
    m_priceStars = prices.stars;
    m_priceCoins = prices.coins;
    // The offer display gets this slot's index and the count of extra slots already bought,
    // counted only up to extraSlots.
    showExtraSlotOffer(*this, m_extraSlotIndex, cHeroSlots::countPurchasedAdditionalSlots(extraSlots), prices);
}

cHeroTowerSlotAdditional::~cHeroTowerSlotAdditional() = default;

std::int32_t cHeroTowerSlotAdditional::update(float dt)
{
    bool glow = false;
    // Any missing link of this chain leaves the glow off; the glow is set again every frame, so it
    // never sticks.
    if (getState() == kStars && g_gameState != nullptr && g_gameState->getTutorialManager() != nullptr)
        if (const cTutorial* step = g_gameState->getTutorialManager()->findStep(kBuySlotLesson))
            glow = step->getProgress() == 1;
    setGlowActive(glow);
    return guiButtonEx::update(dt);
}

void cHeroTowerSlotAdditional::onRelease(cHeroSlots* owner) const
{
    if (owner == nullptr)
        return;
    if (getState() == kStars) {
        if (g_gameState == nullptr)
            return;
        // A price equal to the balance is enough: a price of 5 stars with 5 stars owned opens the
        // buy dialog.
        if (m_priceStars <= g_gameState->getStars())
            owner->openBuySlotDialog(1, m_priceStars, m_extraSlotIndex);
        else
            owner->openNotEnoughDialog(1, m_priceStars, m_extraSlotIndex);
    } else if (getState() == kCoins) {
        // Coins go to the buy dialog without a balance check here; a locked button matches neither
        // branch and does nothing.
        owner->openBuySlotDialog(2, m_priceCoins, m_extraSlotIndex);
    }
}

cSlotAvailability::cSlotAvailability() { loadDialogLayout(*this, kFileName); }

cSlotAvailability::~cSlotAvailability() = default;

void cSlotAvailability::onLoaded()
{
    // The dialog's own address is stored as the listener's data, which is how the static onClose
    // finds the dialog to close.
    addActionListener("close_btn", "release", &cSlotAvailability::onClose, reinterpret_cast<std::intptr_t>(this));
}

void cSlotAvailability::onClose(guiObject* widget)
{
    // The data is read back under the same event name and handler it was stored with.
    auto* self = reinterpret_cast<cSlotAvailability*>(widget->getData("release", &cSlotAvailability::onClose));
    if (self != nullptr)
        self->close();
}

void cSlotAvailability::setLevel(std::int32_t number)
{
    if (auto* text = dynamic_cast<guiText*>(getChild("level_txt")))
        text->setText(std::to_wstring(number));
}

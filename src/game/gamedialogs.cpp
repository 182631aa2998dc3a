// The dialogs the towers ask for: a sale's confirmation and the offer to
// pay in another currency when one runs short.
#include <memory>

#include "app/gamestate.h"
#include "game/game.h"
#include "game/towers/towersmanager.h"
#include "gui/manager.h"
#include "ui/starsdialog.h"

#include "safeguards.h"

namespace {

constexpr const char* kNotEnoughFiles[3] = {"game/confirmation_nomoney.xml", "game/confirmation_nostars.xml",
                                            "game/confirmation_nocoins.xml"};

void upgradeSelectedTower(void*)
{
    if (g_game != nullptr && g_game->m_towersManager != nullptr)
        g_game->m_towersManager->upgradeIfAffordable();
}

} // namespace

// The sale is not asked about yet: the panel's sell button sells at once.
void cGame::showSellConfirmation() { onSellConfirmed(this); }

void cGame::onSellConfirmed(void* game)
{
    auto* self = static_cast<cGame*>(game);
    if (self != nullptr && self->m_towersManager != nullptr)
        self->m_towersManager->sellTower();
}

void cGame::showNotEnoughDialog(const std::int32_t& kind, const std::int32_t& price, Callback left, Callback right)
{
    if (kind < 0 || kind > 2 || g_gameState == nullptr)
        return;
    const std::int32_t balance = kind == 2 ? g_gameState->getCoins() : g_gameState->getStars();
    auto dialog = std::make_unique<cStarsDialog>(kNotEnoughFiles[kind], price, balance);
    if (kind == 0 && left == nullptr)
        left = &upgradeSelectedTower;
    dialog->setCallback(left, this);
    dialog->setCallback2(right, this);
    if (kind != 0 && dialog->getManager() != nullptr)
        dialog->getManager()->setVisible(1, false);
    dialog->show(true);
    m_modalDialog = std::move(dialog);
}

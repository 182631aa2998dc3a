/*
 * Sells the remaining missions of the current world for coins. Each update first rebuilds the
 * description from a template captured on the first refresh, filling in missions left, the catalog
 * price and the coins held. A "close" click then closes the dialog and notifies the game. A "buy"
 * click parses the same catalog price, then either charges it and unlocks the world or opens the
 * bank's not-enough page. Mission counts and unlocking go through replaceable function hooks.
 */
#include "ui/opennextmissionsdialog.h"

#include <cerrno>
#include <cstdio>
#include <cwchar>

#include "app/apphelpers.h"
#include "app/gamestate.h"
#include "app/purchases.h"
#include "game/game.h"
#include "game/gameconfig.h"
#include "game/world.h"
#include "gui/text.h"
#include "menus/missionselector.h"
#include "trace.h"
#include "ui/bankdialog.h"

#include "safeguards.h"

namespace {

// The mission selection owns the worlds' missions; tests swap in their own.
cOpenNextMissionsDialog::sWorldHooks g_worldHooks{&getWorldMissionCount, &unlockWorld};

/** Puts the values in place of the text's "%d"s, one after another, as plain text. */
std::wstring fillNumbers(std::wstring text, std::initializer_list<std::wstring> values)
{
    // Searching resumes after each inserted value, so a value containing "%d" is never replaced
    // again. Values beyond the placeholders are dropped: "%d of %d" with 3, 5, 7 gives "3 of 5".
    size_t from = 0;
    for (const std::wstring& value : values) {
        const size_t at = text.find(L"%d", from);
        if (at == std::wstring::npos)
            break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

/** The price text as a whole positive number; 0 for anything else. */
std::int32_t parsePrice(const std::wstring& text)
{
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    // errno is cleared so that only an ERANGE from this call rejects the text. "120 " gives 120,
    // while "12a" and "-5" give 0.
    errno = 0;
    const long value = std::wcstol(begin, &end, 10);
    if (end == begin || errno != 0 || value <= 0 || value > 2147483647L)
        return 0;
    while (*end == L' ' || *end == L'\t')
        ++end;
    return *end == L'\0' ? static_cast<std::int32_t>(value) : 0;
}

} // namespace

cOpenNextMissionsDialog::cOpenNextMissionsDialog(const Engine::iXML* node)
{
    if (node != nullptr)
        load(node);
}

void cOpenNextMissionsDialog::setWorldHooks(const sWorldHooks& hooks) { g_worldHooks = hooks; }

const cOpenNextMissionsDialog::sWorldHooks& cOpenNextMissionsDialog::getWorldHooks() { return g_worldHooks; }

std::string cOpenNextMissionsDialog::purchaseKey(std::int32_t worldIndex)
{
    char key[48];
    // A world numbered 3 gives "buyWorldMissions3".
    std::snprintf(key, sizeof key, kKeyFormat, cWorld::getWorldNumber(worldIndex));
    return key;
}

void cOpenNextMissionsDialog::open() { cTemplateDialog::open(); }

void cOpenNextMissionsDialog::refreshText()
{
    auto* description = dynamic_cast<guiText*>(getChild("description"));
    if (!hasChild("buy") || description == nullptr || g_gameState == nullptr || g_purchases == nullptr)
        return;
    // The template is captured only once, before the first fill, so later refreshes still find its
    // "%d"s.
    if (m_descriptionTemplate.empty())
        m_descriptionTemplate = description->getText();
    const std::int32_t world = g_gameState->m_currentWorld;
    const cPurchaseRecord record = g_purchases->getPurchase(purchaseKey(world));
    const std::int32_t total = g_worldHooks.missionCount != nullptr ? g_worldHooks.missionCount(world) : 0;
    const std::int32_t open = g_gameConfig != nullptr ? g_gameConfig->getMissionCount(static_cast<std::uint32_t>(world)) : 0;
    // Missions left is the total minus the configured open count. For example, 12 missions with 8
    // open shows 4.
    description->setText(fillNumbers(m_descriptionTemplate, {std::to_wstring(total - open), record.defaultPrice,
                                                             std::to_wstring(g_gameState->getCoins())}));
}

void cOpenNextMissionsDialog::buy()
{
    if (g_gameState == nullptr || g_purchases == nullptr)
        return;
    // The key is the one the description showed, so that the player pays the price that was shown.
    const std::int32_t world = g_gameState->m_currentWorld;
    const std::string key = purchaseKey(world);
    const std::int32_t price = parsePrice(g_purchases->getPurchase(key).defaultPrice);
    // A price that is not a positive number would give the missions away, or pay the player for them.
    if (price <= 0) {
        Engine::trace("(EE) %s: no positive price, nothing bought", key.c_str());
        return;
    }
    // With too few coins the bank opens instead; nothing is charged and the dialog stays open.
    if (price > g_gameState->getCoins()) {
        if (cBankDialog* bank = getBankDialog())
            bank->showNotEnough(cBankDialog::kBuyPage, true);
        return;
    }
    g_gameState->setCoins(g_gameState->getCoins() - price);
    if (g_worldHooks.unlockWorld != nullptr)
        g_worldHooks.unlockWorld(world);
    close();
}

std::int32_t cOpenNextMissionsDialog::update(float dt)
{
    refreshText();
    const std::int32_t clicked = cTemplateDialog::update(dt);
    if (clicked != 0 && clicked == getChildId("close")) {
        close();
        if (g_game != nullptr)
            g_game->onOpenNextMissions();
    } else if (clicked != 0 && clicked == getChildId("buy")) {
        buy();
    }
    return clicked != 0 ? m_id : 0;
}

// The main menu's message fetch: one request to the message server per load
// after an unload, and the reply's message and gift.
#include <algorithm>
#include <cstdint>

#include "app/gamestate.h"
#include "constants.h"
#include "desktop.h"
#include "gui/text.h"
#include "menus/mainmenu.h"
#include "menus/messagereply.h"
#include "textconv.h"
#include "trace.h"
#include "ui/notification.h"
#include "ui/starsdialog.h"

#include "safeguards.h"

namespace {

constexpr const char* kUrlGroup = "game";
constexpr const char* kUrlKey = "message_server_url";
constexpr const char* kTransferGroup = "net";
constexpr std::int32_t kConnectTimeoutMs = 10000;
constexpr std::int32_t kTimeoutMs = 30000;
/** A message and a gift fit easily; a longer reply fails its request. */
constexpr std::int32_t kMaxReplyBytes = 64 * 1024;
constexpr std::int32_t kPopupStars = 32;
constexpr std::int32_t kPopupCoins = 33;

std::string messageServerUrl()
{
    std::string url;
    if (Engine::iConstants* constants = Engine::iConstants::s_instance)
        constants->getString(kUrlGroup, kUrlKey, url);
    return url;
}

// A limit of 0 or less would switch the transfer's limit off; such a value
// keeps the default, and the reply never grows past the cap.
std::int32_t positiveConstant(Engine::iConstants& constants, const char* key, std::int32_t fallback, std::int32_t most)
{
    std::int32_t value = fallback;
    constants.getInt(kTransferGroup, key, value, fallback);
    return value > 0 ? std::min(value, most) : fallback;
}

Engine::cHttpClient::Config clientConfig()
{
    Engine::cHttpClient::Config config;
    config.connectTimeoutMs = kConnectTimeoutMs;
    config.timeoutMs = kTimeoutMs;
    config.maxReplyBytes = kMaxReplyBytes;
    Engine::iConstants* constants = Engine::iConstants::s_instance;
    if (constants == nullptr)
        return config;
    // Only tests name a certificate file of their own; the game trusts the system's store.
    constants->getString(kTransferGroup, "ca_bundle", config.caFile);
    config.connectTimeoutMs = positiveConstant(*constants, "connect_timeout_ms", kConnectTimeoutMs, kTimeoutMs);
    config.timeoutMs = positiveConstant(*constants, "timeout_ms", kTimeoutMs, 4 * kTimeoutMs);
    config.maxReplyBytes = static_cast<size_t>(positiveConstant(*constants, "max_reply_bytes", kMaxReplyBytes, kMaxReplyBytes));
    return config;
}

void writeAmount(guiText* message, std::intptr_t amount)
{
    if (message != nullptr)
        message->setText(std::to_wstring(amount));
}

} // namespace

// Without a configured server nothing is asked.
void cMainMenu::sendMessageRequest()
{
    const std::string url = messageServerUrl();
    if (url.empty())
        return;
    m_httpClient = std::make_unique<Engine::cHttpClient>(clientConfig());
    const std::string device = Engine::getPlatformName();
    const std::string app = Engine::getAppId();
    const std::string locale = Engine::getUserLanguage();
    const int error = m_httpClient->post(url.c_str(), 0, &cMainMenu::onMessagesReply, this, "device_id", device.c_str(), "app_id",
                                         app.c_str(), "locale", locale.c_str(), static_cast<const char*>(nullptr));
    if (error != 0)
        Engine::trace("(WW) cMainMenu: the message request was not sent (%d).", error);
}

void cMainMenu::onMessagesReply(Engine::cHttpClient::cRequest* request, const std::vector<char>& reply, void* context)
{
    auto* menu = static_cast<cMainMenu*>(context);
    if (menu == nullptr || g_gameState == nullptr || getNotifications() == nullptr)
        return;
    // The client hands over a body only for a complete reply with status 200.
    if (request != nullptr && !request->succeeded())
        return;
    if (const std::optional<sServerMessage> message = readServerMessage(reply))
        menu->showMessage(*message);
}

// The gift is granted and saved at once; closing the dialog only shows it.
void cMainMenu::showMessage(const sServerMessage& message)
{
    m_giftDialog = std::make_unique<cStarsDialog>(kGiftFile, 0, 0);
    if (guiText* text = m_giftDialog->getText())
        text->setText(toWString(message.text));
    m_giftDialog->show(true);
    m_pendingGift = message.gift;
    for (const sGiftGrant& grant : parseGift(m_pendingGift))
        cGameState::addCurrency(grant.currency, grant.amount);
    g_gameState->saveGame();
}

void cMainMenu::showGiftPopups()
{
    if (cNotification* notifications = getNotifications()) {
        for (const sGiftGrant& grant : parseGift(m_pendingGift))
            notifications->completeAchievement({grant.currency == 1 ? kPopupStars : kPopupCoins, nullptr, 0, &writeAmount, grant.amount});
    }
    m_pendingGift.clear();
}

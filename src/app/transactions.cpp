/*
 * Runs the store-purchase dialog and the purchase statistics report. open builds the dialog once
 * from its layout file: it adds the description text, positions the widget manager and fetches the
 * message texts, then shows the dialog. onStatus opens it for status 2, and update hides it after
 * a click. setNumberText puts a number into a widget's text, and reportPurchase logs events from
 * the profile counters.
 */
#include "app/transactions.h"

#include "app/apphelpers.h"
#include "app/profilekeys.h"
#include "filemanager.h"
#include "gfx/font.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "profile.h"
#include "reports.h"
#include "resource/resourcemanager.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr const char* kBeginKey = "buybeg";
// One end key per outcome; m_endTexts is filled in this order.
constexpr std::array<const char*, cTransactions::kOutcomeCount> kEndKeys = {"buyenddone", "buyendrepear", "buyendfail", "buyendcancel"};
constexpr std::int32_t kOpenStatus = 2;

} // namespace

cTransactions::cTransactions() = default;

cTransactions::~cTransactions() = default;

bool cTransactions::update(float dt)
{
    const bool clicked = cDialog::update(dt);
    if (clicked)
        show(false);
    return clicked;
}

void cTransactions::open()
{
    // The dialog is built only while m_active is false; otherwise open only shows it.
    if (!m_active) {
        Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
        Engine::iFileManager* files = Engine::iFileManager::s_instance;
        const Engine::iXML* document = nullptr;
        // When the layout is not indexed there is no document, and the dialog is shown unbuilt.
        if (resources != nullptr && files != nullptr && files->isIndexed(kLayoutFile))
            document = resources->getXML(kLayoutFile);
        if (document != nullptr) {
            load(*document);
            m_description = new guiText(kDescriptionId, document, "description");
            addObject(m_description);
            m_manager->setOffset(m_position.x, m_position.y);
            for (std::size_t i = 0; i < kOutcomeCount; ++i) {
                // Every begin text is the same buybeg message; only the end texts differ per
                // outcome.
                m_beginTexts[i] = getTextMessage(kBeginKey, kMessagesFile);
                m_endTexts[i] = getTextMessage(kEndKeys[i], kMessagesFile);
            }
            // Released only after load and the description widget have read the document.
            resources->releaseResource(kLayoutFile);
        }
    }
    show(true);
}

bool cTransactions::onStatus(const std::string& feature, std::int32_t status, std::uint32_t multiplier)
{
    (void)feature;
    (void)multiplier;
    if (status != kOpenStatus)
        return false;
    open();
    return true;
}

void cTransactions::setNumberText(guiText* text, std::int32_t number)
{
    // Without a widget or a font, nothing changes.
    gfxFont* font = text != nullptr ? text->getFont() : nullptr;
    if (font == nullptr)
        return;
    // The text is never used as a format: only the first "%d" is replaced.
    std::wstring shown = font->getString();
    const std::size_t at = shown.find(L"%d");
    if (at != std::wstring::npos)
        shown.replace(at, 2, std::to_wstring(number));
    font->setString(shown);
}

cTransactionDelegate::~cTransactionDelegate() = default;

void reportPurchase(const std::string& packageId)
{
    // purchases is the count before this purchase, so the reported count is purchases + 1.
    const std::int32_t purchases = Engine::cProfile::getInt(getProfileKey(kKeyPurchaseCount), 0);
    const std::int32_t missions = Engine::cProfile::getInt(getProfileKey(kKeyFinishMissionsCount), 0);
    const std::string whereIs = getWhereIs();
    Engine::cReportSystem* reports = Engine::getReportSystem();
    if (reports == nullptr)
        return;
    // purchase_first is sent only when the stored count is 0; PURCHASE is sent every time.
    if (purchases == 0)
        reports->logEventWithParams("purchase_first", "package_id", packageId.c_str(), "whereis", whereIs.c_str(), nullptr);
    const std::string missionCount = std::to_string(missions);
    const std::string count = std::to_string(purchases + 1);
    reports->logEventWithParams("PURCHASE", "package_id", packageId.c_str(), "mission_count", missionCount.c_str(), "whereis", whereIs.c_str(),
                                "count", count.c_str(), nullptr);
}

/*
 * A beginners-pack offer whose widgets exist only while it is shown. The constructor reads only
 * the purchase key and the mission number from the root. setActive(true) loads the layout and
 * fills in supplies, price and pack amounts, and setActive(false) deletes those widgets.
 * onTransaction reacts only to the dialog's own purchase key.
 */
#include "ui/beginersdialog.h"

#include <vector>

#include "app/purchases.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "menus/eventdata.h"
#include "menus/eventkinds.h"
#include "menus/eventmanager.h"
#include "profile.h"
#include "textconv.h"
#include "xml.h"

#include "safeguards.h"

namespace {

void setChildText(guiUnion& dialog, const std::string& tag, const std::wstring& text)
{
    if (auto* child = dynamic_cast<guiText*>(dialog.getChild(tag)))
        child->setText(text);
}

// Leading whitespace is skipped, and the word ends at the next whitespace: "  pack_1 more" gives
// "pack_1". Empty or all-whitespace text gives an empty string.
std::string firstWord(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    const size_t end = text.find_first_of(" \t\r\n", begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

} // namespace

cBeginersDialog::cBeginersDialog()
{
    const cEventDataDocument document(kFileName);
    if (document.root() != nullptr)
        readRoot(*document.root());
}

cBeginersDialog::~cBeginersDialog() = default;

void cBeginersDialog::readRoot(const Engine::iXML& root)
{
    m_purchaseKey = firstWord(toString(root.getAttribute(L"purchase_key")));
    const std::wstring& after = root.getAttribute(L"after_mission");
    // A missing attribute keeps the default of 3.
    m_afterMission = after.empty() ? kDefaultAfterMission : Engine::xmlValueInt(after);
}

void cBeginersDialog::loadLayout()
{
    const cEventDataDocument document(kFileName);
    const Engine::iXML* root = document.root();
    if (root == nullptr)
        return;
    load(root);
    // Only a load that found its root is counted. A missing root leaves m_loaded false, so the
    // next show tries again.
    ++m_loadCount;
    readRoot(*root);
    const std::wstring& supplies = root->getAttribute(L"packaddcount");
    // supply1 through supply6 all get the same "packaddcount" text.
    for (char digit = '1'; digit <= '6'; ++digit)
        setChildText(*this, std::string("supply") + digit, supplies);
    if (auto* price = dynamic_cast<guiText*>(getChild("price"))) {
        std::wstring text = price->getText();
        // Only the first "%s" becomes the catalog price. Without a placeholder, or without
        // g_purchases, the price text stays as loaded.
        const size_t at = text.find(L"%s");
        if (at != std::wstring::npos && g_purchases != nullptr) {
            text.replace(at, 2, g_purchases->getPurchase(m_purchaseKey).price);
            price->setText(text);
        }
    }
    setChildText(*this, "getStars", root->getAttribute(L"packstars"));
    setChildText(*this, "getCoins", root->getAttribute(L"packcoins"));
    m_loaded = true;
}

void cBeginersDialog::dropLayout()
{
    // The ids are copied first, so removeChild and delete run outside the loop over m_tags.
    std::vector<std::int32_t> ids;
    for (const auto& [id, tag] : m_tags)
        ids.push_back(id);
    for (const std::int32_t id : ids)
        delete removeChild(id);
    m_loaded = false;
}

void cBeginersDialog::setActive(bool active)
{
    cTemplateDialog::setActive(active);
    if (!active) {
        if (m_loaded)
            dropLayout();
        return;
    }
    if (!m_loaded) {
        loadLayout();
        // The widgets are new: they take the shown state now.
        cTemplateDialog::setActive(true);
    }
    // Every show, a repeated one too, sets the profile flag. The message event is queued only when
    // none of that name exists.
    Engine::cProfile::setInt("beginer_dialog_pushed", 1);
    if (g_eventManager != nullptr && g_eventManager->findEventByName(kEventName) == nullptr)
        g_eventManager->queueEventChange(new cSimpleMessageEventInfo(kEventName), cEventManager::kChangeAdded);
}

void cBeginersDialog::render()
{
    // With the layout dropped there is nothing to draw, so nothing is rendered.
    if (m_loaded && isVisible())
        cTemplateDialog::render();
}

std::int32_t cBeginersDialog::update(float dt)
{
    if (!isVisible())
        return 0;
    const std::int32_t clicked = cTemplateDialog::update(dt);
    if (clicked != 0 && (clicked == getChildId("ok") || clicked == getChildId("close")))
        close();
    return clicked != 0 ? m_id : 0;
}

bool cBeginersDialog::onTransaction(const std::string& purchaseKey, std::int32_t status)
{
    // Other keys are ignored but still answer true.
    if (purchaseKey != m_purchaseKey)
        return true;
    if (m_loaded)
        if (guiObject* ok = getChild("ok"))
            ok->setEnabledFlag(true);
    // A nonzero status keeps the dialog shown, with "ok" enabled again.
    if (status == 0)
        setActive(false);
    return true;
}

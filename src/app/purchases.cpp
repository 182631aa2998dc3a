/*
 * Builds the purchase catalog at construction and answers lookups from two maps: packs by purchase
 * key and, per group name, key-to-key translations. load fills both maps from the document's
 * "payments" and "groups" children. getPurchase returns a copy of a record with the bonus of the
 * sale running at that moment, so the stored records never hold a bonus. resolveKey falls back to
 * the key it was given when the group or the key is absent.
 */
#include "app/purchases.h"

#include <cstdint>

#include "mathutil.h"
#include "menus/bonusaction.h"
#include "menus/bonusactionsmanager.h"
#include "menus/eventdata.h"
#include "textconv.h"
#include "trace.h"
#include "xml.h"
#include "xmldocument.h"

#include "safeguards.h"

cPurchases* g_purchases = nullptr;

namespace {

/** The attribute as narrow text, cut to its first word. */
std::string narrowWord(const Engine::iXML& node, const wchar_t* name)
{
    // Leading spaces, tabs and line breaks are skipped and the word ends at the next one, so " 60
    // pack" gives "60"; a blank or absent attribute gives an empty word.
    const std::string text = toString(node.getAttribute(name));
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    const size_t end = text.find_first_of(" \t\r\n", begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

cPurchaseRecord parsePayment(const Engine::iXML& node)
{
    cPurchaseRecord record;
    record.defaultPrice = node.getAttribute(L"default_price");
    const std::wstring amount = node.getAttribute(L"amount");
    if (!amount.empty())
        record.amount = Engine::xmlValueInt(amount);
    const std::string currency = narrowWord(node, L"currency");
    // Only the exact word "stars" selects currency 1; any other or absent currency keeps the
    // default 2.
    if (currency == "stars")
        record.currency = 1;
    return record;
}

/** The percent of the running sale; 0 without a promotions manager or a running sale. */
float runningSalePercent()
{
    if (g_bonusActionsManager == nullptr)
        return 0.0f;
    // An active action that is not a cBonusAction, or one that is not active, counts as no sale.
    const auto* sale = dynamic_cast<const cBonusAction*>(g_bonusActionsManager->getActiveAction(cBonusActionsManager::kBonusAction));
    return sale != nullptr && sale->isActive() ? sale->getPercent() : 0.0f;
}

} // namespace

std::int32_t cPurchases::computeBonus(std::int32_t amount, float percent)
{
    // A huge percent saturates the bonus.
    return Engine::truncateToInt(static_cast<float>(amount) * percent * 0.01f);
}

cPurchases::cPurchases()
{
    const cEventDataDocument document(kFile);
    // Without the document both maps stay empty, so every lookup yields a default record.
    if (document.root() != nullptr)
        load(*document.root());
    else
        Engine::trace("(EE) Not found purchases.xml");
}

cPurchases::~cPurchases()
{
    m_payments.clear();
    m_groups.clear();
}

void cPurchases::load(const Engine::iXML& document)
{
    Engine::iXML* payments = nullptr;
    if (document.getChild("payments", payments) && payments != nullptr) {
        Engine::iXML* child = nullptr;
        for (size_t i = 0; payments->getChildAt(i, child); ++i)
            m_payments.emplace(narrowWord(*child, L"purchase_key"), parsePayment(*child));
    }
    Engine::iXML* groups = nullptr;
    if (document.getChild("groups", groups) && groups != nullptr) {
        Engine::iXML* group = nullptr;
        for (size_t i = 0; groups->getChildAt(i, group); ++i) {
            std::map<std::string, std::string> table;
            Engine::iXML* pair = nullptr;
            for (size_t j = 0; group->getChildAt(j, pair); ++j)
                table[narrowWord(*pair, L"src")] = narrowWord(*pair, L"dst");
            m_groups[narrowWord(*group, L"group")] = std::move(table);
        }
    }
}

cPurchaseRecord cPurchases::getPurchase(const std::string& key)
{
    // operator[] inserts a default record (amount 1, currency 2) for an unknown key, which
    // listPurchaseKeys then reports too. With amount 3 and a 10 percent sale, 0.3 truncates to a
    // bonus of 0.
    cPurchaseRecord record = m_payments[key];
    record.bonus = computeBonus(record.amount, runningSalePercent());
    record.price = record.defaultPrice;
    return record;
}

void cPurchases::listPurchaseKeys(std::list<std::string>& keys) const
{
    keys.clear();
    for (const auto& [key, record] : m_payments)
        keys.push_back(key);
}

const std::string& cPurchases::resolveKey(const std::string& key, const std::string& group) const
{
    // The result may be a reference to the key argument itself, so the caller's key must outlive
    // the returned reference.
    const auto table = m_groups.find(group);
    if (table == m_groups.end())
        return key;
    const auto found = table->second.find(key);
    return found == table->second.end() ? key : found->second;
}

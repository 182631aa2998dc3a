#include "app/purchases.h"

#include <cwctype>

#include "menus/eventdata.h"
#include "textconv.h"
#include "xml.h"
#include "xmldocument.h"

#include "safeguards.h"

cPurchases* g_purchases = nullptr;

namespace {

/** The attribute as narrow text, cut to its first word. */
std::string narrowWord(const Engine::iXML& node, const wchar_t* name)
{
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
    if (currency == "stars")
        record.currency = 1;
    return record;
}

} // namespace

cPurchases::cPurchases()
{
    const cEventDataDocument document(kFile);
    if (document.root() != nullptr)
        load(*document.root());
}

cPurchases::~cPurchases() = default;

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
    // No promotion runs in this program, so the bonus stays 0.
    cPurchaseRecord record = m_payments[key];
    record.price = record.defaultPrice;
    record.bonus = 0;
    return record;
}

const std::string& cPurchases::resolveKey(const std::string& key, const std::string& group) const
{
    const auto table = m_groups.find(group);
    if (table == m_groups.end())
        return key;
    const auto found = table->second.find(key);
    return found == table->second.end() ? key : found->second;
}

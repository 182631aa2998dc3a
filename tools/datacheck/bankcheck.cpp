/*
 * Checks the shop data files one after another and gathers every problem found into one list. The
 * purchases file must be read first, because it fills the price and group tables. The other checks
 * then resolve every purchase key they meet against those tables. Each check does nothing when its
 * file is not in the index. A reported problem does not stop the remaining checks.
 */
#include "bankcheck.h"

#include <cstdio>
#include <map>
#include <set>

#include "filechecker.h"

#include "textconv.h"
#include "xmldocument.h"

namespace DataCheck {

namespace {

using Engine::iXML;
using Engine::xmlChild;

constexpr const char* kPurchasesFile = "common/purchases.xml";
constexpr const char* kActionsFile = "actions/actions.xml";
constexpr const char* kBankFile = "bank/bank.xml";
constexpr const char* kNextMissionsFile = "game/buy_next_missions.xml";
constexpr const char* kBeginnersFile = "game/beginers_pack_dialog.xml";
constexpr const char* kWorldsFile = "game/worlds.xml";
// A purchase key found as a src in this group is resolved to its dst before its price is looked
// up.
constexpr const char* kPaymentsGroup = "B";

// Returns the attribute's first whitespace-separated word; for example, "  pack1 extra" gives
// "pack1", and a blank value gives empty text.
std::string word(const iXML& node, const wchar_t* name)
{
    const std::string text = toString(node.getAttribute(name));
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    const size_t end = text.find_first_of(" \t\r\n", begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

/** The attribute as a number: nothing when empty, false when not a number. */
bool number(const iXML& node, const wchar_t* name, double& out, bool& present)
{
    const std::string text = toString(node.getAttribute(name));
    present = !text.empty();
    if (!present)
        return true;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0';
}

/** The named children of the node, by the name each is registered under ("tag", else the element's name). */
std::set<std::string> childNames(const iXML& node)
{
    std::set<std::string> names;
    iXML* child = nullptr;
    std::string element;
    for (size_t i = 0; node.getChildAt(i, child, &element); ++i) {
        // A child with a tag attribute counts under that tag instead of its element name.
        const std::string tag = word(*child, L"tag");
        names.insert(tag.empty() ? element : tag);
    }
    return names;
}

class cBankChecker : public cFileChecker {
public:
    explicit cBankChecker(Engine::iFileManager& files) : cFileChecker(files) {}

    void checkPurchases()
    {
        if (!indexed(kPurchasesFile))
            return;
        const Engine::cXML document(kPurchasesFile);
        if (!document.lastError().empty()) {
            problem(kPurchasesFile, "", document.lastError());
            return;
        }
        iXML* entry = nullptr;
        std::string element;
        const iXML* payments = xmlChild(&document, "payments");
        for (size_t i = 0; payments != nullptr && payments->getChildAt(i, entry, &element); ++i)
            checkPayment(element, *entry);
        const iXML* groups = xmlChild(&document, "groups");
        std::set<std::string> groupNames;
        for (size_t i = 0; groups != nullptr && groups->getChildAt(i, entry, &element); ++i) {
            const std::string name = word(*entry, L"group");
            // A nameless or repeated group is reported but still checked, so its pairs are still
            // recorded under that name.
            if (name.empty() || !groupNames.insert(name).second)
                problem(kPurchasesFile, element, name.empty() ? "a group without a name" : "group \"" + name + "\" again: it replaces the first");
            checkGroup(name, *entry);
        }
    }

    void checkActions()
    {
        if (!indexed(kActionsFile))
            return;
        const Engine::cXML document(kActionsFile);
        iXML* entry = nullptr;
        std::string element;
        std::set<std::string> kinds;
        // Promotions are direct children of the root, told apart by their tag.
        for (size_t i = 0; document.getChildAt(i, entry, &element); ++i) {
            const std::string tag = toString(entry->getAttribute(L"tag"));
            if (tag != "bonusaction" && tag != "effective_defence") {
                problem(kActionsFile, element, "\"tag\" " + tag + " names no promotion that runs");
                continue;
            }
            // A repeated kind is reported but still checked.
            if (!kinds.insert(tag).second)
                problem(kActionsFile, element, "a second \"" + tag + "\": only the first runs");
            checkPromotion(element, tag, *entry);
        }
    }

    void checkBank()
    {
        if (!indexed(kBankFile))
            return;
        const Engine::cXML document(kBankFile);
        requireChildren(kBankFile, "", document,
                        {"buy", "conversion", "free", "buy_page", "conversion_page", "free_page", "info_stars", "info_coins", "number",
                         "number_back", "tutorial_glow_effect", "close", "noenable"});
        const struct {
            const char* page;
            const char* slider;
        } pages[] = {{"buy_page", "buy_slider"}, {"conversion_page", "convertion_slider"}, {"free_page", "supply_slider"}};
        for (const auto& page : pages)
            if (const iXML* node = xmlChild(&document, page.page))
                requireChildren(kBankFile, page.page, *node, {page.slider});
        if (const iXML* noenable = xmlChild(&document, "noenable"))
            requireChildren(kBankFile, "noenable", *noenable, {"ok"});
        if (const iXML* free = xmlChild(&document, "free_page"))
            requireChildren(kBankFile, "free_page", *free, {"no_free"});
        for (const char* page : {"buy_page", "conversion_page"})
            checkPacks(page, xmlChild(&document, page));
        checkConversions(xmlChild(&document, "conversion_page"));
    }

    void checkNextMissions()
    {
        if (!indexed(kNextMissionsFile))
            return;
        const Engine::cXML document(kNextMissionsFile);
        requireChildren(kNextMissionsFile, "", document, {"description", "buy", "close"});
        if (!indexed(kWorldsFile))
            return;
        const Engine::cXML worlds(kWorldsFile);
        iXML* entry = nullptr;
        const iXML* list = xmlChild(&worlds, "worlds");
        for (size_t i = 0; list != nullptr && list->getChildAt(i, entry); ++i) {
            char key[48];
            // For example, world_number 3 gives "buyWorldMissions3". The buffer holds the
            // 16-character prefix and any int value.
            std::snprintf(key, sizeof key, "buyWorldMissions%d", Engine::xmlValueInt(entry->getAttribute(L"world_number")));
            const auto found = m_prices.find(key);
            if (found == m_prices.end())
                problem(kPurchasesFile, "", std::string("no payment \"") + key + "\": the world's missions cannot be bought");
            else if (found->second <= 0)
                problem(kPurchasesFile, key, "its price is not a positive whole number of coins");
        }
    }

    void checkBeginners()
    {
        if (!indexed(kBeginnersFile))
            return;
        const Engine::cXML document(kBeginnersFile);
        requireChildren(kBeginnersFile, "", document, {"price", "getStars", "getCoins", "ok", "close"});
        // The beginners' pack reads its key from the root element itself.
        checkKey(kBeginnersFile, "", word(document, L"purchase_key"));
    }

private:
    void checkPayment(const std::string& element, const iXML& entry)
    {
        const std::string key = word(entry, L"purchase_key");
        if (key.empty())
            problem(kPurchasesFile, element, "no \"purchase_key\"");
        else if (m_prices.count(key) != 0)
            problem(kPurchasesFile, element, "key \"" + key + "\" again: the first record wins");
        const std::string currency = toString(entry.getAttribute(L"currency"));
        if (currency != "stars" && currency != "coins")
            problem(kPurchasesFile, element, "\"currency\" must be \"stars\" or \"coins\", not \"" + currency + "\"");
        double amount = 1.0;
        bool present = false;
        // An absent amount keeps 1.0 and passes; 2.5 or 0 fails.
        if (!number(entry, L"amount", amount, present) || amount < 1.0 || amount != static_cast<double>(static_cast<long long>(amount)))
            problem(kPurchasesFile, element, "\"amount\" must be a whole number of at least 1");
        double price = 0.0;
        // A price counts only when present and whole; for example, "4.5" is stored as 0.
        const bool whole = number(entry, L"default_price", price, present) && present && price == static_cast<double>(static_cast<long long>(price));
        if (!key.empty() && m_prices.count(key) == 0)
            m_prices[key] = whole ? price : 0.0;
    }

    void checkGroup(const std::string& name, const iXML& group)
    {
        iXML* pair = nullptr;
        std::string element;
        for (size_t i = 0; group.getChildAt(i, pair, &element); ++i) {
            const std::string src = word(*pair, L"src");
            const std::string dst = word(*pair, L"dst");
            if (src.empty() || dst.empty())
                problem(kPurchasesFile, name + "/" + element, "needs \"src\" and \"dst\"");
            else if (m_prices.count(dst) == 0)
                problem(kPurchasesFile, name + "/" + element, "\"dst\" " + dst + " is no payment");
            else
                m_groups[name][src] = dst;
        }
    }

    void checkPromotion(const std::string& element, const std::string& tag, const iXML& entry)
    {
        const iXML* condition = xmlChild(&entry, "condition");
        const iXML* action = xmlChild(&entry, "action");
        if (condition == nullptr || action == nullptr) {
            problem(kActionsFile, element, "needs \"condition\" and \"action\": it would not run");
            return;
        }
        // An absent value takes the fallback and passes only when the fallback is above 0.
        const auto positive = [&](const iXML& node, const wchar_t* name, double fallback) {
            double value = fallback;
            bool present = false;
            if (!number(node, name, value, present) || !(value > 0.0))
                problem(kActionsFile, element, toString(name) + " must be a number above 0");
            return value;
        };
        if (tag == "effective_defence") {
            // The fallback is 0, so an absent period is reported.
            positive(*condition, L"period", 0.0);
            return;
        }
        positive(*action, L"time", 10800.0);
        const double low = positive(*condition, L"min_start_delay", 86400.0);
        const double high = positive(*condition, L"max_start_delay", 518400.0);
        // Absent delays are compared through their fallbacks. For example, a min_start_delay of
        // 600000 alone exceeds the default max of 518400 and is reported.
        if (low > high)
            problem(kActionsFile, element, "min_start_delay is above max_start_delay");
    }

    void checkPacks(const char* page, const iXML* node)
    {
        iXML* child = nullptr;
        std::string element;
        for (size_t i = 0; node != nullptr && node->getChildAt(i, child, &element); ++i)
            if (element == "btn_buy")
                checkKey(kBankFile, std::string(page) + "/btn_buy", word(*child, L"purchase_key"));
    }

    void checkConversions(const iXML* page)
    {
        iXML* child = nullptr;
        std::string element;
        for (size_t i = 0; page != nullptr && page->getChildAt(i, child, &element); ++i) {
            if (element != "conversion")
                continue;
            const std::string type = toString(child->getAttribute(L"type"));
            if (type != "coins_to_stars" && type != "stars_to_lives" && type != "stars_to_money")
                problem(kBankFile, "conversion", "\"type\" " + type + " is no conversion: the offer is not built");
            const iXML* button = xmlChild(child, "convertion_button");
            double from = 0.0;
            bool present = false;
            if (button == nullptr)
                problem(kBankFile, "conversion", "no \"convertion_button\"");
            else if (!number(*button, L"from", from, present) || !(from > 0.0))
                problem(kBankFile, "conversion/convertion_button", "\"from\" must be above 0");
        }
    }

    void checkKey(const std::string& file, const std::string& element, const std::string& key)
    {
        // The group lookup happens once per key; without group B every key is looked up as
        // written.
        const auto group = m_groups.find(kPaymentsGroup);
        std::string resolved = key;
        if (group != m_groups.end()) {
            const auto found = group->second.find(key);
            if (found != group->second.end())
                resolved = found->second;
        }
        // The key is reported when it is empty or when neither it nor its resolved dst has a price
        // record.
        if (key.empty() || m_prices.count(resolved) == 0)
            problem(file, element, "\"purchase_key\" " + key + " leads to no payment of " + kPurchasesFile);
    }

    void requireChildren(const std::string& file, const std::string& element, const iXML& node, std::initializer_list<const char*> names)
    {
        // The names come from childNames, so a child registered under a tag satisfies that tag's
        // requirement.
        const std::set<std::string> present = childNames(node);
        for (const char* name : names)
            if (present.count(name) == 0)
                problem(file, element, std::string("no \"") + name + "\"");
    }

    // Maps each purchase key to its default price, or to 0 when the price is absent or not whole.
    std::map<std::string, double> m_prices;
    // Maps each group name to its src-to-dst key pairs, which are used to resolve purchase keys.
    std::map<std::string, std::map<std::string, std::string>> m_groups;
};

} // namespace

std::vector<std::string> checkBankData(Engine::iFileManager& files)
{
    cBankChecker checker(files);
    // Purchases go first because the next-missions, beginners and bank checks look their keys up
    // in the tables it fills.
    checker.checkPurchases();
    checker.checkActions();
    checker.checkBank();
    checker.checkNextMissions();
    checker.checkBeginners();
    return checker.m_problems;
}

} // namespace DataCheck

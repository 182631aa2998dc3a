// The purchase catalog as the start-up makes it from "common/purchases.xml",
// and the bonus a running sale adds to each looked-up pack.
#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/purchases.h"
#include "menus/bonusaction.h"
#include "menus/bonusactionsmanager.h"
#include "menus/events_fixture.h"
#include "profile.h"

namespace {

// The fixture's TearDown clears the global promotions manager, because the sale test points it at
// a manager that lives on its own stack.
class Catalog : public eventstest::EventFiles {
protected:
    void TearDown() override
    {
        g_bonusActionsManager = nullptr;
        EventFiles::TearDown();
    }
    // The purchases file is written before the program starts, and the catalog is built after the
    // start so that it reads the file.
    cPurchases& load(const std::string& text)
    {
        writeData("common/purchases.xml", text);
        startProgram();
        catalog = std::make_unique<cPurchases>();
        return *catalog;
    }
    std::unique_ptr<cPurchases> catalog;
};

// purchase_key takes the first word, so "  starsA  tail" becomes starsA. The first record of a key
// wins. Currency is 1 only when its first word is exactly "stars", else 2. An empty amount keeps
// 1. The price and default price both come from default_price.
TEST_F(Catalog, PaymentsReadAsTheFileSaysFirstKeyWinsAndGroupsReplaceAsAWhole)
{
    cPurchases& purchases = load(R"(<p>
  <payments>
    <a purchase_key="  starsA  tail" default_price="$1.99" currency="stars" amount="50"/>
    <a purchase_key="upper" default_price="2" currency="Stars" amount="7"/>
    <a purchase_key="spaced" currency=" stars " amount=""/>
    <a purchase_key="coins" currency="coins" amount="300"/>
    <a purchase_key="other" currency="gems" amount="3"/>
    <a purchase_key="starsA" default_price="late" currency="coins" amount="1"/>
  </payments>
  <groups>
    <g group="B"><k src="a" dst="x"/><k src="b" dst="y"/><k src="a" dst="z"/></g>
    <g group="C"><k src="a" dst="c"/></g>
    <g group="B"><k src="b" dst="w"/></g>
  </groups>
</p>)");
    const struct {
        const char* key;
        const wchar_t* price;
        std::int32_t currency;
        std::int32_t amount;
    } rows[] = {
        {"starsA", L"$1.99", 1, 50}, // the first of two records of one key stays
        {"upper", L"2", 2, 7},       // only the exact spelling is stars
        {"spaced", L"", 1, 1},       // the first word counts; no amount keeps 1
        {"coins", L"", 2, 300},
        {"other", L"", 2, 3},
    };
    for (const auto& row : rows) {
        const cPurchaseRecord record = purchases.getPurchase(row.key);
        EXPECT_EQ(record.price, row.price) << row.key;
        EXPECT_EQ(record.defaultPrice, row.price) << row.key;
        EXPECT_EQ(record.currency, row.currency) << row.key;
        EXPECT_EQ(record.amount, row.amount) << row.key;
        EXPECT_EQ(record.bonus, 0) << row.key << ": no promotions manager";
    }
    // The second group B replaces the first as a whole, so "a" has no mapping in B and comes back
    // unchanged. An unknown group D also returns the key itself.
    EXPECT_EQ(purchases.resolveKey("a", "B"), "a") << "the later group B replaced the earlier one whole";
    EXPECT_EQ(purchases.resolveKey("b", "B"), "w");
    EXPECT_EQ(purchases.resolveKey("a", "C"), "c");
    EXPECT_EQ(purchases.resolveKey("a", "D"), "a");
    // listPurchaseKeys clears the list first, which drops "stale", and returns the keys in sorted
    // order.
    std::list<std::string> keys{"stale"};
    purchases.listPurchaseKeys(keys);
    EXPECT_EQ(keys, (std::list<std::string>{"coins", "other", "spaced", "starsA", "upper"}));
}

TEST_F(Catalog, AMissingFileLeavesItEmptyAndLookupsInsertDefaults)
{
    startProgram();
    cPurchases purchases;
    EXPECT_TRUE(purchases.getPayments().empty());
    // Looking up an unknown key gives a default record with an empty price, currency 2 and amount
    // 1, and stores it in the payments.
    const cPurchaseRecord record = purchases.getPurchase("unknown");
    EXPECT_EQ(record.price, L"");
    EXPECT_EQ(record.currency, 2);
    EXPECT_EQ(record.amount, 1);
    EXPECT_EQ(record.bonus, 0);
    EXPECT_EQ(purchases.getPayments().count("unknown"), 1u) << "the lookup stored the default";
    EXPECT_EQ(purchases.resolveKey("k", "B"), "k");
}

// The sale starts on the first update because first_start_after_level is 0. The bonus is amount
// times percent over 100, truncated: 3 at 50 percent gives 1.5, so 1, and 100 gives 50.
TEST_F(Catalog, ARunningSaleAddsItsTruncatedPercentOnlyWhileActive)
{
    writeData("actions/actions.xml", R"(<a><p tag="bonusaction"><condition min_start_delay="10" max_start_delay="20"/>
      <action percent="50" time="100" first_start_after_level="0"/></p></a>)");
    cPurchases& purchases = load(R"(<p><payments><a purchase_key="three" amount="3"/><a purchase_key="hundred" amount="100"/></payments></p>)");
    createPlayer();
    cBonusActionsManager manager;
    g_bonusActionsManager = &manager;
    EXPECT_EQ(purchases.getPurchase("three").bonus, 0) << "present but not started";
    manager.updateAll(0.016f);
    ASSERT_TRUE(manager.getActiveAction(cBonusActionsManager::kBonusAction)->isActive());
    EXPECT_EQ(purchases.getPurchase("three").bonus, 1) << "1.5 truncated";
    EXPECT_EQ(purchases.getPurchase("hundred").bonus, 50);
    // The bonus is added only to the returned copy, so the stored record keeps 0 and a stopped
    // sale leaves no trace.
    EXPECT_EQ(purchases.getPayments().at("three").bonus, 0) << "the stored record keeps no bonus";
}

// Results beyond the int32 range clamp to its maximum or minimum, a NaN percent gives 0, and
// truncation goes toward zero, so -1.5 gives -1.
TEST(CatalogBonus, SaturatesInsteadOfOverflowing)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(cPurchases::computeBonus(3, 50.0f), 1);
    EXPECT_EQ(cPurchases::computeBonus(3, -50.0f), -1) << "toward zero";
    EXPECT_EQ(cPurchases::computeBonus(1000, 1e30f), kMax);
    EXPECT_EQ(cPurchases::computeBonus(1000, -1e30f), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(cPurchases::computeBonus(1, std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(cPurchases::computeBonus(kMax, 100.0f), kMax);
}

} // namespace

// The bank's conversion page in a test host: its offers and their captions,
// the three converters over the game state's balances, and the offers meant
// for a running mission.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "bank_fixture.h"
#include "game/game.h"
#include "gui/button.h"
#include "gui/configurableunion.h"
#include "gui/text.h"
#include "ui/bankdialog.h"
#include "ui/buywithrealmoney.h"
#include "ui/conversionunion.h"
#include "ui/converter.h"
#include "ui/convertionpage.h"
#include "ui/pagedslider.h"
#include "xml.h"
#include "xmldocument.h"

namespace {

// Opens the bank on its conversion page over a started player, so every test starts with the
// page's offers built from the fixture's files.
class Conversion : public banktest::BankFiles {
protected:
    void SetUp() override
    {
        BankFiles::SetUp();
        startPlayer();
        bank = std::make_unique<cBankDialog>();
        bank->openPage(cBankDialog::kConversionPage);
    }
    void TearDown() override
    {
        // The global is cleared before the game it points at is destroyed, so it never points at
        // freed memory.
        g_game = nullptr;
        game.reset();
        bank.reset();
        BankFiles::TearDown();
    }
    // The page is expected to exist once the fixture opened it; the cast result is dereferenced
    // unchecked.
    cConvertionPage& page() const { return *dynamic_cast<cConvertionPage*>(bank->getChild(cBankDialog::kConversionPage)); }
    const std::vector<guiObject*>& offers() const { return page().getSlider()->getItems(); }
    /** The i-th conversion among the items (the pack comes first: children are made in element-name order). */
    cConversionUnion& offer(std::size_t i) const
    {
        // Only conversion unions are kept, so the pack at item 0 is skipped and offer(0) is the
        // first conversion; at() throws std::out_of_range for an index past them.
        std::vector<cConversionUnion*> conversions;
        for (guiObject* item : offers())
            if (auto* conversion = dynamic_cast<cConversionUnion*>(item))
                conversions.push_back(conversion);
        return *conversions.at(i);
    }
    std::vector<std::wstring> captions(std::size_t i) const
    {
        // Caption 0 of the "go" button is what the offer takes and caption 1 what it gives, as the
        // first test reads them.
        auto* button = dynamic_cast<guiButton*>(offer(i).getChild("go"));
        return {button->getCaption(0)->getText(), button->getCaption(1)->getText()};
    }
    void balances(int stars, int coins, int money)
    {
        state().setStars(stars);
        state().setCoins(coins);
        state().setMoney(money);
    }
    // Stars, coins, money and lives in that order; lives are read from the field, having no getter
    // here.
    std::vector<int> balances() { return {state().getStars(), state().getCoins(), state().getMoney(), state().m_lives}; }

    std::unique_ptr<cBankDialog> bank;
    std::unique_ptr<cGame> game;
};

TEST_F(Conversion, OffersAreBuiltByTypeWithWhatTheyTakeAndGive)
{
    // The pack, then coins into stars, stars into lives, stars into money and an
    // offer of "from" 0 (its button refused); the unknown type is not built.
    ASSERT_EQ(offers().size(), 5u);
    EXPECT_EQ(offer(0).getType(), "coins_to_stars");
    EXPECT_FALSE(offer(0).isInMissionOnly());
    // Five coins are shown as giving 20 stars, the same rate the converter test applies.
    EXPECT_EQ(captions(0), (std::vector<std::wstring>{L"5", L"20"}));
    EXPECT_TRUE(offer(1).isInMissionOnly());
    EXPECT_EQ(captions(1), (std::vector<std::wstring>{L"2", L"0"})) << "lives show 0";
    EXPECT_EQ(captions(2), (std::vector<std::wstring>{L"3", L"30"}));
    // Offer 3 is the one whose "from" is 0, and it gets no "go" button.
    EXPECT_EQ(offer(3).getFromAmount(), 0);
    EXPECT_EQ(offer(3).getChild("go"), nullptr) << "an offer that takes nothing has no button";
    auto* pack = dynamic_cast<cConfigurableGuiUnion*>(offers().at(0));
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(dynamic_cast<cBuyWithRealMoney*>(pack->getCommandHandler())->getPurchaseKey(), "stars_small");

    // A page with a conversion but no slider element builds neither a slider nor the conversion.
    const std::string xml = R"(<r><conversion_page><conversion type="coins_to_stars"/></conversion_page></r>)";
    const Engine::cXML document(xml.data(), xml.size());
    cConvertionPage empty(1, *Engine::xmlChild(&document, "conversion_page"));
    EXPECT_EQ(empty.getSlider(), nullptr) << "no slider, no offers";
    EXPECT_FALSE(empty.hasChild("conversion"));
}

TEST_F(Conversion, ConvertersMoveBalancesOnlyWhenTheyAreEnough)
{
    // Worked through: 5 coins give 20 stars (10 to 30, coins 5 to 0), then 3 stars give 30 money
    // (7 to 37), then 7 stars give 100 lives whatever the amount (3 to 103, stars 27 to 20).
    balances(10, 5, 7);
    state().m_lives = 3;
    EXPECT_TRUE(cCoinsToStars().convert(5));
    EXPECT_EQ(balances(), (std::vector<int>{30, 0, 7, 3}));
    EXPECT_FALSE(cCoinsToStars().convert(1)) << "short coins";
    EXPECT_EQ(balances(), (std::vector<int>{30, 0, 7, 3}));

    EXPECT_TRUE(cStarsToMoney().convert(3));
    EXPECT_EQ(balances(), (std::vector<int>{27, 0, 37, 3}));
    EXPECT_TRUE(cStarsToLives().convert(7));
    EXPECT_EQ(balances(), (std::vector<int>{20, 0, 37, 103})) << "100 lives whatever the amount";

    // With only 2 stars both star converters refuse an amount of 3 and leave every balance as it
    // was.
    balances(2, 0, 0);
    state().m_lives = 0;
    EXPECT_FALSE(cStarsToMoney().convert(3));
    EXPECT_FALSE(cStarsToLives().convert(3));
    EXPECT_EQ(balances(), (std::vector<int>{2, 0, 0, 0})) << "short stars change nothing";
}

TEST_F(Conversion, NothingIsPaidForNothingAndGrantsSaturate)
{
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    balances(10, 10, 10);
    // Zero and negative amounts are refused by all three converters, so nothing is taken or
    // granted.
    for (int amount : {0, -5}) {
        EXPECT_FALSE(cCoinsToStars().convert(amount)) << amount;
        EXPECT_FALSE(cStarsToMoney().convert(amount)) << amount;
        EXPECT_FALSE(cStarsToLives().convert(amount)) << amount;
    }
    EXPECT_EQ(balances(), (std::vector<int>{10, 10, 10, 0}));

    // The global rate is saved and put back right after, so the later steps and other tests keep
    // the real rate.
    const float rate = g_coinsToStars;
    g_coinsToStars = 0.0f;
    EXPECT_FALSE(cCoinsToStars().convert(5)) << "no rate: convertCurrency answers -1";
    g_coinsToStars = rate;
    EXPECT_EQ(balances(), (std::vector<int>{10, 10, 10, 0}));

    // kMax - 1 plus the 40 stars that 10 coins give would overflow; the grant saturates at kMax
    // instead of wrapping.
    balances(kMax - 1, 10, 0);
    EXPECT_TRUE(cCoinsToStars().convert(10));
    EXPECT_EQ(state().getStars(), kMax);
    EXPECT_EQ(saturatingAdd(kMax, 1), kMax);
    EXPECT_EQ(saturatingAdd(std::numeric_limits<std::int32_t>::min(), -1), std::numeric_limits<std::int32_t>::min());
}

TEST_F(Conversion, MissionOffersAreActiveOnlyWhileAMissionIsPlayed)
{
    // Each of the first three offers is updated before its flag is read, because the update is
    // what sets its enabled state.
    auto activeFlags = [&] {
        std::vector<bool> flags;
        for (std::size_t i = 0; i < 3; ++i) {
            offer(i).update(0.016f);
            flags.push_back(offer(i).isEnabled());
        }
        return flags;
    };
    // With no game only the first offer is enabled; the two mission-only offers are disabled.
    EXPECT_EQ(activeFlags(), (std::vector<bool>{true, false, false})) << "no mission";
    game = std::make_unique<cGame>();
    g_game = game.get();
    // Play states 3, 5 and 6 disable the mission offers and the others enable them; the first
    // offer stays enabled in every state.
    const struct {
        std::int32_t state;
        bool active;
    } states[] = {{0, true}, {1, true}, {2, true}, {3, false}, {4, true}, {5, false}, {6, false}, {7, true}};
    for (const auto& row : states) {
        game->m_state = row.state;
        EXPECT_EQ(activeFlags(), (std::vector<bool>{true, row.active, row.active})) << "play state " << row.state;
    }
}

} // namespace

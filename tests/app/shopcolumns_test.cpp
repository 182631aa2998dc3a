// The supplies column in a test host dialog and the prize roulette with the
// shared generator seeded, both over the real shell's game state and its
// in-memory data.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "crtrand.h"
#include "gui/button.h"
#include "gui/templatedialog.h"
#include "gui/text.h"
#include "gfx/glow.h"
#include "ui/pagedslider.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "recording_reports.h"
#include "shell_fixture.h"
#include "trace.h"
#include "ui/roulette.h"
#include "ui/suppliescolumn.h"
#include "ui/suppliescontrol.h"
#include "xmldocument.h"

namespace {

using namespace shelltest;

// Supply type indices, used with supplyProfileKey and compared with each widget's getType. They
// line up with the <p> entries in the prices file registered in SetUp: index 0 is priced 5 and
// index 4 is priced 6. The tests see these as coins going 20 to 15 for a repair and 20 to 14 for a
// freeze.
constexpr std::int32_t kRepair = 0;
constexpr std::int32_t kFreeze = 4;
constexpr std::int32_t kNewbyChest = 6;

// Builds one supply widget's XML for the given type, with the tagged children the tests look up:
// "supply_back", "price_text", "number_text" and the "buy" button. The buy button's 40 x 20 face
// sits at 0,80 inside the widget, wherever the slider then places the widget.
std::string supply(const char* type)
{
    return std::string(R"(<suppl type=")") + type + R"(" on_unlock_explosion="unlock" size="100,100" hotspot="0,0">)" +
           R"(<image tag="supply_back" texture="button.png" rect="0,0,40,20" position="0,0"/>)" +
           R"(<image tag="supply_icon" texture="button.png" rect="0,0,40,20" position="0,30"/>)" +
           R"(<image tag="gray_supply_icon" texture="button.png" rect="0,0,40,20" position="0,30"/>)" +
           "<text tag=\"price_text\" " + fontKeys() + R"( position="0,60"/><text tag="number_text" )" + fontKeys() +
           R"( position="50,60"/><button tag="buy"><button><out texture="button.png" rect="0,0,40,20" position="0,80"/></button></button></suppl>)";
}

/** The column in a dialog of its own, so that the shell gives it the frame's input. */
class cSuppliesHost final : public cTemplateDialog {
public:
    // The dialog owns the page and forwards update and render to it, so the page is driven through
    // the shell's dialog loop once open() has run.
    cSuppliesHost() : page(std::make_unique<cSuppliesColumnPage>(1, nullptr, "supplies")) {}
    std::int32_t update(float dt) override { return page->update(dt); }
    void render() override { page->render(); }
    std::unique_ptr<cSuppliesColumnPage> page;
};

class SuppliesColumn : public ShellTest {
protected:
    // The prices file is registered before start(), so it is already in the in-memory resources
    // when the shell starts. The report system is installed after start() with the recording
    // delegate, so buy_supply reports can be read back from reports.
    void SetUp() override
    {
        ShellTest::SetUp();
        resources->addFile(cSuppliesControl::kFileName, R"(<s><p price_buy="5"/><p price_buy="8"/><p/><p/><p price_buy="6"/></s>)");
        start();
        Engine::setReportSystem(new Engine::cReportSystem());
        Engine::getReportSystem()->addDelegate("recording", &reports);
        // Every supply type starts at -1 in the profile. After the first purchase, which is free,
        // the freeze count reads 0, so -1 is the state before any purchase in these tests.
        for (std::int32_t type = 0; type < cSuppliesControl::kTypeCount; ++type)
            Engine::cProfile::setInt(getProfileKey(supplyProfileKey(type)), -1);
        // With 20 coins a price of 6 leaves 14 and a price of 5 leaves 15, which the tests check.
        g_gameState->setCoins(20);
        // The page holds a supply slider and two supplies, "auto_repair" and "freeze". The first
        // test asserts that the slider ends up with exactly these two items.
        const Engine::cXML doc = parseXml(R"(<root><page size="800,600" hotspot="0,0"><supply_slider page_width="800" icons_scheme="2 1"/>)" +
                                          supply("auto_repair") + supply("freeze") + "</page></root>");
        Engine::iXML* node = nullptr;
        doc.getChild("page", node);
        // The page is loaded and activated before the dialog opens, so the first frame after
        // open() already has the widgets in place.
        host->page->load(node);
        host->page->setPageActive(true);
        host->open();
    }
    void TearDown() override
    {
        // The dialog is closed while the host still exists, then destroyed before the shell
        // fixture tears down. The report system is cleared last.
        host->close();
        host.reset();
        ShellTest::TearDown();
        Engine::setReportSystem(nullptr);
    }
    // Linear search over the slider's items by supply type. Returns nullptr when no widget has
    // that type, which the first test asserts against.
    cSupplyWidget* widget(std::int32_t type) const
    {
        for (guiObject* item : host->page->getSlider()->getItems())
            if (auto* w = dynamic_cast<cSupplyWidget*>(item); w != nullptr && w->getType() == type)
                return w;
        return nullptr;
    }
    /** A click on the middle of a widget's "buy" button, wherever the slider placed it. */
    void clickBuy(std::int32_t type)
    {
        // Scans the 800 x 600 screen in 2-pixel steps, row by row, and clicks 4 pixels right and
        // down of the first point the button reports as a hit. That point lands inside the 40 x 20
        // face.
        guiObject* buy = widget(type)->getChild("buy");
        for (int y = 0; y < 600; y += 2)
            for (int x = 0; x < 800; x += 2)
                if (buy->hitTest({static_cast<float>(x), static_cast<float>(y)})) {
                    click(static_cast<float>(x + 4), static_cast<float>(y + 4));
                    return;
                }
        // Reached only when no scanned point of the screen hits the button.
        FAIL() << "no buy button on the screen";
    }

    // Created when the fixture is constructed, before SetUp, so SetUp can load its page and open
    // it.
    std::unique_ptr<cSuppliesHost> host = std::make_unique<cSuppliesHost>();
    cRecordingReports reports;
};

TEST_F(SuppliesColumn, TheFirstPurchaseIsFreeAndLaterOnesCostThePriceAndAreReported)
{
    // The freeze widget must exist before clickBuy dereferences it.
    ASSERT_NE(widget(kFreeze), nullptr);
    ASSERT_EQ(host->page->getSlider()->getItems().size(), 2u);
    clickBuy(kFreeze);
    // Every count starts at -1, so this purchase takes no coins.
    EXPECT_EQ(g_gameState->getCoins(), 20) << "free";
    EXPECT_TRUE(hasSupplyCount(kFreeze));
    EXPECT_EQ(getSupplyCount(kFreeze), 0);
    // The free purchase sends no buy_supply report.
    EXPECT_TRUE(reports.named("buy_supply").empty());

    // The mission count is set before the paid purchase; the report carries it as the text "7".
    Engine::cProfile::setInt(getProfileKey(kKeyFinishMissionsCount), 7);
    clickBuy(kFreeze);
    EXPECT_EQ(g_gameState->getCoins(), 14);
    EXPECT_EQ(getSupplyCount(kFreeze), 1);
    const auto bought = reports.named("buy_supply");
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].at("supply"), "freeze");
    EXPECT_EQ(bought[0].at("mission_count"), "7");
    EXPECT_EQ(bought[0].count("whereis"), 1u);
    // The price and count labels are checked after a frame, once the widget has shown the
    // purchase.
    frame();
    EXPECT_EQ(dynamic_cast<guiText*>(widget(kFreeze)->getChild("price_text"))->getText(), L"6");
    EXPECT_EQ(dynamic_cast<guiText*>(widget(kFreeze)->getChild("number_text"))->getText(), L"1");
}

TEST_F(SuppliesColumn, ShortCoinsBuyNothingAndALockedPageIgnoresInput)
{
    // Repair already holds 2. Its price is 5, so 4 coins fall short.
    Engine::cProfile::setInt(getProfileKey(supplyProfileKey(kRepair)), 2);
    g_gameState->setCoins(4);
    // Calls buy() directly, with no click, so the short-coins refusal is tested apart from input
    // handling.
    widget(kRepair)->buy();
    EXPECT_EQ(g_gameState->getCoins(), 4);
    EXPECT_EQ(getSupplyCount(kRepair), 2);

    g_gameState->setCoins(20);
    // With the page's locked state at 1 the click reaches nothing: coins and count stay put.
    // Setting it back to 0 lets the same click buy for 5 coins.
    Engine::cProfile::setInt(getProfileKey(kKeyPageSuppliesLockedState), 1);
    clickBuy(kRepair);
    EXPECT_EQ(g_gameState->getCoins(), 20) << "locked";
    EXPECT_EQ(getSupplyCount(kRepair), 2);
    Engine::cProfile::setInt(getProfileKey(kKeyPageSuppliesLockedState), 0);
    clickBuy(kRepair);
    EXPECT_EQ(getSupplyCount(kRepair), 3);
    EXPECT_EQ(g_gameState->getCoins(), 15);
}

TEST_F(SuppliesColumn, TheSuppliesLessonLeadsFromThePageToTheRepairsBuyButton)
{
    cTutorialManager* tutorial = getTutorialManager();
    ASSERT_NE(tutorial, nullptr);
    frame();
    // Lesson step 9 does not exist until a purchase has been made.
    EXPECT_EQ(tutorial->findStep(9), nullptr) << "the lesson waits for a first purchase";
    // This first repair purchase is the free one, since every count started at -1.
    clickBuy(kRepair);
    frame();
    cTutorial* step = tutorial->findStep(9);
    ASSERT_NE(step, nullptr);
    frame();
    // One more frame moves the step to progress 2: the buy button glows and the widget's back is
    // tinted 0xff00ff00.
    EXPECT_EQ(step->getProgress(), 2) << "the page (1), then the available repair (2)";
    auto* buy = dynamic_cast<guiButton*>(widget(kRepair)->getChild("buy"));
    EXPECT_TRUE(buy->getGlow().isActive());
    EXPECT_EQ(widget(kRepair)->getChild("supply_back")->getColor(), 0xff00ff00u);
    // Buying again advances the step to 3. After the next frame the step is gone, the glow is off
    // and the back is white again.
    clickBuy(kRepair);
    EXPECT_EQ(step->getProgress(), 3);
    frame();
    EXPECT_EQ(tutorial->findStep(9), nullptr) << "the lesson is done";
    EXPECT_FALSE(buy->getGlow().isActive());
    EXPECT_EQ(widget(kRepair)->getChild("supply_back")->getColor(), 0xffffffffu);
}

// Builds a wheel with a configurable sector count and braking for arrow "a", which is clockwise
// with speeds from 200 to 400. Arrow "b" is fixed at 300 and counter-clockwise. "c" has no image
// and is not counted as an arrow. The close button at 700,10 and the spin button at 380,500 are
// what the close test clicks.
std::string rouletteLayout(int sectors, float slow = 100.0f)
{
    return R"(<v><roulette_back size="800,600" hotspot="0,0">)"
           R"(<button tag="close"><button><out texture="button.png" rect="0,0,40,20" position="700,10"/></button></button>)"
           R"(</roulette_back><roulette distance_to_sectors="100" sectors_count=")" +
           std::to_string(sectors) +
           R"("><btnrunroulette><button><out texture="button.png" rect="0,0,40,20" position="380,500"/></button></btnrunroulette>)"
           R"(<arrows><image texture="button.png" rect="0,0,40,20"/>)"
           R"(<a min_arrow_speed="200" max_arrow_speed="400" slow_coof=")" +
           std::to_string(slow) + R"(" clockwise="1"><image texture="button.png" rect="0,0,40,20" hotspot="20,0"/></a>)" +
           R"(<b min_arrow_speed="300" max_arrow_speed="300" slow_coof="100" clockwise="0"><image texture="button.png" rect="0,0,40,20"/></b>)"
           R"(<c/></arrows></roulette></v>)";
}

// newby_chest asks for one arrow and lists four prizes, of which the tests count three.
// warrior_chest asks for five arrows and lists `many` prizes that alternate between two kinds, so
// 14 of them overflow a 12-sector wheel.
std::string prizes(int many)
{
    std::string chest;
    for (int i = 0; i < many; ++i)
        chest += i % 2 == 0 ? R"(<p name="stars" star_count="5"/>)" : R"(<p name="rashodka"/>)";
    return R"(<c><chests><newby_chest arrows="1"><p name="stars" star_count="5"/><p name="rashodka"/><p name="unknown"/>)"
           R"(<p name="stars" star_count="9"/></newby_chest><warrior_chest arrows="5">)" +
           chest + R"(</warrior_chest></chests><sprites><stars texture="button.png" rect="0,0,20,20"/><repair texture="button.png" rect="0,0,20,20"/></sprites></c>)";
}

class Roulette : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        start();
        // Seeds the shared generator so start angles and speeds repeat from run to run. Two newby
        // chests are stored, which the spin tests use up.
        Engine::crtSrand(7);
        Engine::cProfile::setInt(getProfileKey(supplyProfileKey(kNewbyChest)), 2);
        Engine::setTraceListener([](const std::string& line, void* to) { static_cast<std::vector<std::string>*>(to)->push_back(line); },
                                 &traces);
    }
    void TearDown() override
    {
        // The listener is removed before the shell tears down, so no trace is pushed into the
        // fixture's vector afterwards.
        Engine::setTraceListener(nullptr, nullptr);
        ShellTest::TearDown();
    }
    std::unique_ptr<cRouletteView> view(int sectors, int prizeCount = 14, float slow = 100.0f)
    {
        // Both files are registered before the view is constructed, so each view reads the layout
        // and prizes built from these arguments.
        resources->addFile(cRouletteView::kLayoutFile, rouletteLayout(sectors, slow));
        resources->addFile(cRoulette::kPrizesFile, prizes(prizeCount));
        return std::make_unique<cRouletteView>();
    }
    std::vector<std::string> traces;
};

TEST_F(Roulette, SectorsSpanEqualAnglesAndArrowsOfEitherSignFindThem)
{
    auto v = view(12);
    const cRoulette& wheel = v->getRoulette();
    ASSERT_EQ(wheel.getSectors().size(), 12u);
    // Twelve sectors span 30 degrees each, and sector i sits at 15 + 30 * i degrees: 15 for the
    // first, 345 for the last. Its position is the distance_to_sectors of 100 rotated by minus
    // that angle.
    EXPECT_FLOAT_EQ(wheel.getSectors()[0].angle, 15.0f);
    EXPECT_FLOAT_EQ(wheel.getSectors()[11].angle, 345.0f);
    const Engine::cVector2 expected = Engine::cVector2(100.0f, 0.0f).rotate(-15.0f);
    EXPECT_FLOAT_EQ(wheel.getSectors()[0].position.x, expected.x);
    EXPECT_FLOAT_EQ(wheel.getSectors()[0].position.y, expected.y);
    const struct {
        float angle;
        std::int32_t sector;
    } cases[] = {{0.0f, 0}, {29.9f, 0}, {30.0f, 1}, {-10.0f, 11}, {370.0f, 0}, {-360.0f, 0}, {719.0f, 11}, {-1e-7f, 11}, {-725.0f, 11}};
    for (const auto& c : cases)
        EXPECT_EQ(wheel.sectorAt(c.angle), c.sector) << c.angle;
    EXPECT_EQ(wheel.getArrows().size(), 2u) << "a child of \"arrows\" without an image is no arrow";
}

TEST_F(Roulette, ASectorCountBelowOneBecomesOne)
{
    // A count of 0 or -4 is raised to one sector, which covers the whole circle and is reported
    // through a trace line.
    for (const int count : {0, -4}) {
        traces.clear();
        auto v = view(count);
        EXPECT_EQ(v->getRoulette().getSectorsCount(), 1) << count;
        EXPECT_EQ(v->getRoulette().sectorAt(359.9f), 0);
        EXPECT_FALSE(traces.empty());
    }
}

TEST_F(Roulette, ArrowsStartInTheirSpeedRangeAndStopAfterSpeedOverSlowing)
{
    for (const std::uint32_t seed : {1u, 2u, 99u, 12345u}) {
        Engine::crtSrand(seed);
        // Stores five chests for each seed, so every pass can spin.
        Engine::cProfile::setInt(getProfileKey(supplyProfileKey(kNewbyChest)), 5);
        auto v = view(12);
        cRoulette& wheel = v->getRoulette();
        wheel.fillChest("newby_chest");
        ASSERT_EQ(wheel.getRunningArrows().size(), 1u);
        EXPECT_EQ(wheel.countPrizes(), 3) << "three known prizes";
        const float start = wheel.getRunningArrows()[0]->angle;
        // The start angle is a whole number of degrees in [0, 360).
        EXPECT_TRUE(start >= 0.0f && start < 360.0f && start == std::floor(start));
        wheel.startSpin();
        const float speed = wheel.getRunningArrows()[0]->speed;
        EXPECT_GE(speed, 200.0f) << seed;
        EXPECT_LT(speed, 400.0f) << seed;
        int steps = 0;
        // Braking removes slow_coof speed per second, so the stop comes after about speed / 100
        // seconds. A speed of 300 stops after about 300 updates of 0.01. The 1000-step cap, 10
        // seconds, lies above the longest stop of 4 seconds at 400.
        while (wheel.isSpinning() && steps < 1000) {
            wheel.update(0.01f);
            ++steps;
        }
        EXPECT_NEAR(steps * 0.01f, speed / 100.0f, 0.025f) << seed;
        const cRoulette::sArrow& arrow = *wheel.getRunningArrows()[0];
        // After the stop, the sector under the arrow no longer holds a prize.
        EXPECT_EQ(wheel.getSectors()[static_cast<std::size_t>(wheel.sectorAt(arrow.angle))].prize, nullptr) << "the prize hit is granted and goes";
        EXPECT_GT(arrow.angle, start) << "clockwise";
    }
}

TEST_F(Roulette, ABrakeAtOrBelowZeroStopsTheArrowAtItsNextUpdate)
{
    for (const float slow : {0.0f, -50.0f}) {
        // Two prizes only, with arrow a's brake at 0 or -50. The first update drops the speed to 0
        // and the second ends the spin.
        auto v = view(12, 2, slow);
        cRoulette& wheel = v->getRoulette();
        wheel.fillChest("newby_chest");
        wheel.startSpin();
        wheel.update(0.1f);
        EXPECT_EQ(wheel.getRunningArrows()[0]->speed, 0.0f) << slow;
        wheel.update(0.1f);
        EXPECT_FALSE(wheel.isSpinning()) << slow;
    }
}

TEST_F(Roulette, SurplusPrizesAreDroppedAndTheArrowsAreThoseOfTheChest)
{
    auto v = view(12, 14);
    cRoulette& wheel = v->getRoulette();
    // 14 prizes on 12 sectors leave 12 on the wheel. The chest asks for 5 arrows but only two
    // exist.
    wheel.fillChest("warrior_chest");
    EXPECT_EQ(wheel.countPrizes(), 12);
    EXPECT_EQ(wheel.getRunningArrows().size(), 2u) << "every arrow when the chest asks for more";
    wheel.fillChest("newby_chest");
    EXPECT_EQ(wheel.countPrizes(), 3) << "filling empties the wheel first";
}

TEST_F(Roulette, EachSpinUsesOneChestASpinDuringASpinNothingAndNoneLeftStaysAtZero)
{
    auto v = view(12);
    cRoulette& wheel = v->getRoulette();
    wheel.fillChest("newby_chest");
    // Starting a spin takes one chest, so 2 become 1. A second start during the spin takes none,
    // and one update lowers the speed.
    wheel.startSpin();
    const float speed = wheel.getRunningArrows()[0]->speed;
    EXPECT_EQ(getSupplyCount(kNewbyChest), 1);
    wheel.update(0.01f);
    wheel.startSpin();
    EXPECT_EQ(getSupplyCount(kNewbyChest), 1) << "ignored while spinning";
    EXPECT_LT(wheel.getRunningArrows()[0]->speed, speed);
    // 1000 updates of 0.05 give the spin up to 50 seconds to stop before the next start.
    for (int i = 0; i < 1000 && wheel.isSpinning(); ++i)
        wheel.update(0.05f);
    wheel.startSpin();
    EXPECT_EQ(getSupplyCount(kNewbyChest), 0);
    for (int i = 0; i < 1000 && wheel.isSpinning(); ++i)
        wheel.update(0.05f);
    wheel.startSpin();
    EXPECT_EQ(getSupplyCount(kNewbyChest), 0) << "no chest left";
}

TEST_F(Roulette, AnUnknownChestLeavesAnEmptyWheelAndUsesNothing)
{
    auto v = view(12);
    // "golden_chest" is absent from the prizes file; switching to it clears the newby chest's
    // prizes and arrows.
    v->setChest("newby_chest");
    v->setChest("golden_chest");
    cRoulette& wheel = v->getRoulette();
    EXPECT_EQ(wheel.countPrizes(), 0);
    EXPECT_TRUE(wheel.getRunningArrows().empty());
    wheel.startSpin();
    // With nothing on the wheel, starting a spin leaves the two chests from SetUp untouched.
    EXPECT_EQ(getSupplyCount(kNewbyChest), 2) << "not the chest opened before";
}

TEST_F(Roulette, TheCloseButtonClearsThePrizesAndClosesTheDialog)
{
    auto v = view(12);
    v->setChest("newby_chest");
    v->open();
    frame();
    EXPECT_EQ(v->getRoulette().countPrizes(), 3);
    // 384,504 lies inside the spin button's 40 x 20 face at 380,500, and 704,14 lies inside the
    // close button at 700,10.
    click(380 + 4, 500 + 4);
    EXPECT_TRUE(v->getRoulette().isSpinning()) << "the spin button";
    click(704, 14);
    EXPECT_EQ(v->getRoulette().countPrizes(), 0);
    EXPECT_FALSE(v->getRoulette().isSpinning());
    EXPECT_FALSE(v->isVisible());
}

} // namespace

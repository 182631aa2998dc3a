/*
 * Exercises the dummy in-app purchase store: registering and looking up features, buying, routing
 * status changes to a listener, and the global service setter. A recording listener logs each
 * operation it receives as a (number, feature) pair and returns an answer the test can set. A
 * plain hook function logs its arguments into a global vector. The fixture clears that vector and
 * registers "gold_pack" on a fresh store before each test, so every test starts from one feature
 * at its initial values.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "net/inapppurchase.h"

using Engine::cDummyInAppPurchase;
using Engine::sInAppFeature;

namespace {

// Records which operation was told of which feature, answering as set.
class RecordingListener final : public Engine::iInAppPurchaseListener {
public:
    // Returned by every listener operation; set to false so the store sees the listener refuse a
    // change.
    bool answer = true;
    // Kept in call order, so a test can compare the whole sequence against the statuses it sent.
    std::vector<std::pair<int, std::string>> calls;

    // Each operation records the number in its own name, so calls[i].first can be checked directly
    // against the status passed to setStatusFeature.
    bool onStatus1(const std::string& f) override { return note(1, f); }
    bool onStatus2(const std::string& f) override { return note(2, f); }
    bool onStatus4(const std::string& f) override { return note(4, f); }
    bool onStatus3(const std::string& f) override { return note(3, f); }
    bool onStatus5(const std::string& f) override { return note(5, f); }

private:
    bool note(int status, const std::string& f)
    {
        calls.emplace_back(status, f);
        return answer;
    }
};

// Global because the hook is a plain function with no context argument; SetUp clears it so no
// calls carry over between tests.
std::vector<int> g_hookCalls;
void hook(int argument)
{
    g_hookCalls.push_back(argument);
}

class InAppPurchase : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_hookCalls.clear();
        store.addFeature("gold_pack");
    }

    cDummyInAppPurchase store;
    RecordingListener listener;
};

TEST_F(InAppPurchase, RegistersFeaturesWithInitialValuesAndKeepsTheFirst)
{
    sInAppFeature* feature = store.getFeature("gold_pack");
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->status, 0u);
    EXPECT_EQ(feature->wideText, L"unknow");
    EXPECT_EQ(feature->number, 0.0);

    // Changing the status and then registering the same name again shows that the second
    // addFeature keeps the existing entry: same pointer, status still 3.
    feature->status = 3;
    store.addFeature("gold_pack");
    EXPECT_EQ(store.getFeature("gold_pack"), feature);
    EXPECT_EQ(feature->status, 3u);

    EXPECT_EQ(store.getFeature("unknown"), nullptr);
    EXPECT_EQ(store.getFeature("Gold_Pack"), nullptr) << "names are compared byte by byte";
}

TEST_F(InAppPurchase, DummyStoreBuysAtOnceAndTellsTheListener)
{
    store.setCallback(&listener);
    store.setPurchaseHook(hook);
    EXPECT_TRUE(store.isAvailable());
    // The multiplier of 5 is passed but, as checked below, the stored multiplier stays 1.
    EXPECT_TRUE(store.buyFeatureWithMultiplier("gold_pack", 5));

    const sInAppFeature* feature = store.getFeature("gold_pack");
    EXPECT_EQ(feature->status, 1u);
    EXPECT_EQ(feature->multiplier, 1u) << "the dummy store ignores the multiplier";
    EXPECT_EQ(listener.calls, (std::vector<std::pair<int, std::string>>{{1, "gold_pack"}}));
    EXPECT_TRUE(g_hookCalls.empty()) << "the dummy store's hook argument is -1";
}

TEST_F(InAppPurchase, UnknownFeaturesAndMissingListenerAreRefused)
{
    // Buying an unregistered feature still reports success; nothing is told.
    store.setCallback(&listener);
    EXPECT_TRUE(store.buyFeature("unknown"));
    EXPECT_TRUE(listener.calls.empty());
    // Both status changes and modifications are refused for a name never registered, and neither
    // creates an entry.
    EXPECT_FALSE(store.setStatusFeature("unknown", 1, 1, 0));
    EXPECT_FALSE(store.modifyFeature("unknown", sInAppFeature{}));
    EXPECT_EQ(store.getFeature("unknown"), nullptr);

    // Without a listener the status is stored but the change reports false.
    store.setCallback(nullptr);
    // A listener is needed for the change to report true, but the new status is written before
    // that check.
    EXPECT_FALSE(store.setStatusFeature("gold_pack", 2, 1, -1));
    EXPECT_EQ(store.getFeature("gold_pack")->status, 2u);
}

TEST_F(InAppPurchase, StatusesGoToTheirListenerOperations)
{
    store.setCallback(&listener);
    store.setPurchaseHook(hook);
    // Status 0 reports success without reaching any operation: after statuses 0, 2, 3, 4, 5 and 6
    // the listener holds only four calls.
    EXPECT_TRUE(store.setStatusFeature("gold_pack", 0, 1, 0));
    for (uint32_t status : {2u, 3u, 4u, 5u})
        EXPECT_TRUE(store.setStatusFeature("gold_pack", status, 1, 0));
    // Status 6 matches none of the five operations: it is stored, no listener is called, and the
    // result is false.
    EXPECT_FALSE(store.setStatusFeature("gold_pack", 6, 1, 0));
    EXPECT_EQ(store.getFeature("gold_pack")->status, 6u);
    EXPECT_EQ(listener.calls.size(), 4u);
    // The statuses 2 to 5 were sent in order, so entry i must carry status i + 2.
    for (size_t i = 0; i < listener.calls.size(); ++i)
        EXPECT_EQ(listener.calls[i].first, static_cast<int>(i) + 2);

    // Status 1 stores the multiplier and calls the hook with a non-negative argument.
    EXPECT_TRUE(store.setStatusFeature("gold_pack", 1, 4, 9));
    EXPECT_EQ(store.getFeature("gold_pack")->multiplier, 4u);
    EXPECT_EQ(g_hookCalls, std::vector<int>{9});

    // A listener that refuses the purchase keeps the hook from running.
    listener.answer = false;
    EXPECT_FALSE(store.setStatusFeature("gold_pack", 1, 1, 3));
    EXPECT_FALSE(store.setStatusFeature("gold_pack", 2, 1, 3));
    EXPECT_EQ(g_hookCalls, std::vector<int>{9});
}

TEST_F(InAppPurchase, ModifyCopiesEverythingButTheMultiplier)
{
    store.setCallback(&listener);
    // Buying first sets the multiplier to 1, so the final check shows that modifyFeature ignored
    // the 77 in values.
    store.buyFeature("gold_pack");
    sInAppFeature values;
    values.status = 4;
    values.firstText = "Gold";
    values.secondText = "1000 coins";
    values.number = 1.99;
    values.wideText = L"gold";
    values.multiplier = 77;
    ASSERT_TRUE(store.modifyFeature("gold_pack", values));

    const sInAppFeature* feature = store.getFeature("gold_pack");
    EXPECT_EQ(feature->status, 4u);
    EXPECT_EQ(feature->firstText, "Gold");
    EXPECT_EQ(feature->secondText, "1000 coins");
    EXPECT_EQ(feature->number, 1.99);
    EXPECT_EQ(feature->wideText, L"gold");
    EXPECT_EQ(feature->multiplier, 1u);
}

// Uses the process-wide service, so the test ends by setting it to null and leaves no service held
// for later tests.
TEST(InAppPurchaseService, SetterReplacesAndDeletesTheHeldService)
{
    auto* first = new cDummyInAppPurchase();
    Engine::setInAppPurchaseService(first);
    EXPECT_EQ(Engine::getInAppPurchaseService(), first);
    Engine::getInAppPurchaseService()->update();

    auto* second = new cDummyInAppPurchase();
    Engine::setInAppPurchaseService(second); // deletes the first (ASan reports a leak otherwise)
    EXPECT_EQ(Engine::getInAppPurchaseService(), second);
    Engine::setInAppPurchaseService(second); // the same object again is kept, not deleted
    EXPECT_EQ(Engine::getInAppPurchaseService(), second);

    Engine::setInAppPurchaseService(nullptr);
    EXPECT_EQ(Engine::getInAppPurchaseService(), nullptr);
}

} // namespace

// The tutorial manager over the real game state and profile files: which
// kinds start, the steps it makes, their order, completion, the profile's
// masks and the steps that reach the manager while it walks them.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/gamestate_fixture.h"
#include "gfx/renderer.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "menus/tutorialpointer.h"
#include "menus/tutorialtowers.h"
#include "gui/countdown.h"
#include "xmldocument.h"

using namespace gamestatetest;

namespace {

/** A step that notes its updates, draws and deletion, and may run something in them. */
class cProbeStep final : public cTutorial {
public:
    // The log is held by reference and must outlive the step. The fixture's m_log does.
    cProbeStep(std::uint32_t kind, std::vector<std::string>& log) : cTutorial(kind), m_log(log) {}
    ~cProbeStep() override
    {
        // The entry is written before onDelete runs, so a deletion that this destructor causes
        // appears after this step's own entry.
        m_log.push_back("delete " + std::to_string(m_kind));
        if (onDelete)
            onDelete();
    }
    void update(float dt) override
    {
        // The base update runs first, so time and progress behave as in a real step before the
        // entry is logged.
        cTutorial::update(dt);
        m_log.push_back("update " + std::to_string(m_kind));
        if (onUpdate)
            onUpdate();
    }
    void draw() override { m_log.push_back("draw " + std::to_string(m_kind)); }

    std::function<void()> onUpdate;
    std::function<void()> onDelete;

private:
    std::vector<std::string>& m_log;
};

class Tutorials : public GameStateFiles {
protected:
    void SetUp() override
    {
        GameStateFiles::SetUp();
        startProgram();
        createPlayer();
    }
    void TearDown() override
    {
        // Cleared here as well, so a test that fails between setting and clearing the flag does
        // not leave a resize for the next test.
        g_screenSizeChanged = 0;
        GameStateFiles::TearDown();
    }

    cTutorialManager& manager() { return *state().getTutorialManager(); }

    // The manager takes ownership. The raw pointer stays usable only until the manager deletes the
    // step.
    cProbeStep* probe(std::uint32_t kind)
    {
        auto step = std::make_unique<cProbeStep>(kind, m_log);
        cProbeStep* raw = step.get();
        manager().add(std::move(step));
        return raw;
    }

    std::vector<std::string> m_log;
};

TEST_F(Tutorials, StartRefusesKindsThatMayNotRun)
{
    struct sCase {
        const char* name;
        std::uint32_t kind;
        std::function<void(cTutorialManager&, cGameState&)> before;
        bool starts;
    };
    // Before each case the manager is loaded again and the mission set to 0, then the case's hook
    // changes only what it needs. Kind 0 depends on the current mission, and kinds above 12 are
    // refused even when their bits are set.
    const sCase cases[] = {
        {"enabled and new", 2, [](cTutorialManager&, cGameState&) {}, true},
        {"disabled by default", 4, [](cTutorialManager&, cGameState&) {}, false},
        {"switched on", 4, [](cTutorialManager& m, cGameState&) { m.setEnabled(4, true); }, true},
        {"switched off", 2, [](cTutorialManager& m, cGameState&) { m.setEnabled(2, false); }, false},
        {"completed", 2, [](cTutorialManager& m, cGameState&) { m.markCompleted(2); }, false},
        {"running", 2, [](cTutorialManager& m, cGameState&) { m.start(2); }, false},
        {"beyond 12", 13, [](cTutorialManager& m, cGameState&) { m.setEnabledMask(~0u); }, false},
        {"far beyond", 40, [](cTutorialManager& m, cGameState&) { m.setEnabled(40, true); }, false},
        {"first tower in the first mission", 0, [](cTutorialManager&, cGameState& s) { s.m_currentMission = 0; }, true},
        {"first tower later on", 0, [](cTutorialManager&, cGameState& s) { s.m_currentMission = 2; }, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        manager().load();
        state().m_currentMission = 0;
        c.before(manager(), state());
        cTutorial* step = manager().start(c.kind);
        EXPECT_EQ(step != nullptr, c.starts);
        if (step != nullptr) {
            EXPECT_EQ(manager().findStep(c.kind), step);
        }
    }
    // The last case refused kind 0 in mission 2 and marked it completed instead of running.
    EXPECT_TRUE(manager().isCompleted(0)) << "the first-tower lesson outside the first mission counts as done";
    EXPECT_FALSE(manager().isActive(0));
}

TEST_F(Tutorials, EveryKindGetsItsStepTargetAndThreshold)
{
    struct sKind {
        std::uint32_t kind;
        const std::type_info& type;
        std::int32_t target;
        std::int32_t threshold;
    };
    // Kinds without a class of their own get the base cTutorial, and their target and threshold
    // still differ. For example, kind 8 has target 2 and threshold 1.
    const sKind kinds[] = {
        {0, typeid(cTutorialTowerDeployment), 1, 1}, {1, typeid(cTutorialAntitank), 3, 3},
        {2, typeid(cTutorialUnpauseGame), 1, 1},     {3, typeid(cTutorialTowersManagement), 1, 1},
        {4, typeid(cTutorial), 2, 2},                {5, typeid(cTutorial), 3, 2},
        {6, typeid(cTutorialTowerUpgrade), 1, 1},    {7, typeid(cTutorialTowerRepair), 1, 1},
        {8, typeid(cTutorial), 2, 1},                {9, typeid(cTutorial), 3, 3},
        {10, typeid(cTutorial), 3, 2},               {11, typeid(cTutorialSpeedupGame), 1, 1},
        {12, typeid(cTutorial), 3, 3},
    };
    // With every kind's bit set, start reaches all 13, including kinds 4, 9 and 10, which the
    // default mask leaves off.
    manager().setEnabledMask(cTutorialManager::kKindsMask);
    for (const sKind& k : kinds) {
        SCOPED_TRACE(k.kind);
        cTutorial* step = manager().start(k.kind);
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(typeid(*step), k.type);
        EXPECT_EQ(step->getKind(), k.kind);
        EXPECT_EQ(step->getTarget(), k.target);
        EXPECT_EQ(step->getThreshold(), k.threshold);
        EXPECT_EQ(step->getProgress(), 0);
        EXPECT_TRUE(manager().isActive(k.kind));
    }
    EXPECT_EQ(manager().getStepCount(), 13u);
}

TEST_F(Tutorials, PackOfferRunsAndDrawsBeforeTheFirstTowerLesson)
{
    probe(2);
    probe(0);
    probe(8);
    manager().update(0.1f);
    manager().draw();
    // Kind 8 was added last, yet it is updated and drawn before kind 0, while kind 2 keeps its
    // first place. Draw follows the same order as update.
    const std::vector<std::string> expected = {"update 2", "update 8", "update 0", "draw 2", "draw 8", "draw 0"};
    EXPECT_EQ(m_log, expected);
}

TEST_F(Tutorials, ThresholdCompletesWhileTheStepRunsAndTargetEndsIt)
{
    manager().setEnabled(5, true);
    cTutorial* step = manager().start(5);
    ASSERT_NE(step, nullptr);
    // Two seconds build up on the step's clock before the progress change sets it back to 0.
    step->update(2.0f);
    step->setProgress(1);
    EXPECT_FLOAT_EQ(step->getTime(), 0.0f) << "a progress change starts the time again";
    EXPECT_FALSE(manager().isCompleted(5));
    // Kind 5 has threshold 2 and target 3, so progress 2 marks the kind completed while the step
    // keeps running. Progress 3 removes the step, but only on the next update.
    step->setProgress(2);
    EXPECT_TRUE(manager().isCompleted(5)) << "the threshold completes the kind";
    manager().update(0.1f);
    ASSERT_EQ(manager().findStep(5), step) << "below its target the step runs on";
    step->setProgress(3);
    EXPECT_EQ(manager().findStep(5), step) << "it ends in the next update";
    manager().update(0.1f);
    EXPECT_EQ(manager().findStep(5), nullptr);
    // Because the kind stays marked as having run, start refuses it again below.
    EXPECT_TRUE(manager().isActive(5)) << "a finished kind keeps its running mark";
    EXPECT_EQ(manager().start(5), nullptr);
}

TEST_F(Tutorials, MasksSurviveSaveAndLoadAndKeepOnlyTheKindsBits)
{
    // The default 0x09EF sets bits 0 to 3, 5 to 8 and 11, which leaves kinds 4, 9 and 10 off.
    // Enabling 9 adds 0x200 and gives 0x0BEF.
    EXPECT_EQ(manager().getEnabledMask(), 0x09EFu);
    manager().setEnabled(9, true);
    manager().markCompleted(2);
    manager().save();
    manager().setEnabled(9, false);
    manager().load();
    EXPECT_EQ(manager().getEnabledMask(), 0x0BEFu);
    EXPECT_TRUE(manager().isCompleted(2));
    EXPECT_TRUE(manager().isActive(2)) << "a loaded completed kind counts as having run";

    Engine::cProfile::setInt("tutorial_available", 0);
    manager().load();
    EXPECT_EQ(manager().getEnabledMask(), 0x09EFu) << "a stored 0 means the default";

    // A hand-edited profile: every bit set, or only bits past the kinds.
    Engine::cProfile::setInt("tutorial_already_shown", -1);
    // Only bits 16 to 31 are set. Masked to the 13 kinds nothing is left, so load falls back to
    // the default. The -1 for completion keeps just bits 0 to 12, which is 0x1FFF.
    Engine::cProfile::setInt("tutorial_available", static_cast<std::int32_t>(0xFFFF0000u));
    manager().load();
    EXPECT_EQ(manager().getCompletedMask(), 0x1FFFu);
    EXPECT_EQ(manager().getEnabledMask(), 0x09EFu);
    EXPECT_FALSE(manager().isCompleted(13));
    // Kinds outside 0 to 12 leave both masks unchanged.
    manager().markCompleted(200);
    manager().setEnabled(31, true);
    EXPECT_EQ(manager().getCompletedMask(), 0x1FFFu);
    EXPECT_FALSE(manager().isEnabled(31));
}

TEST_F(Tutorials, ScreenResizeDropsTheStepsWhichStartAgain)
{
    ASSERT_NE(manager().start(2), nullptr);
    ASSERT_NE(manager().start(11), nullptr);
    g_screenSizeChanged = 1;
    // The flag is read in draw. It drops every step and the running marks, but the completion mask
    // is untouched, so both kinds can start again.
    manager().draw();
    g_screenSizeChanged = 0;
    EXPECT_EQ(manager().getStepCount(), 0u);
    EXPECT_FALSE(manager().isActive(2));
    EXPECT_FALSE(manager().isCompleted(2));
    EXPECT_NE(manager().start(2), nullptr);
    EXPECT_NE(manager().start(11), nullptr);
}

TEST_F(Tutorials, StepsThatReachTheManagerWhileWalkedGoOnce)
{
    // The steps are walked in the order 4, 5, 9. Kind 4 cancels itself and 9 during its update,
    // yet 5 is still updated and 9 is not. The deletions come after the walk, and deleting 9
    // cancels 5, which is then deleted once.
    cProbeStep* first = probe(4);
    probe(5);
    cProbeStep* third = probe(9);
    // The first step cancels itself and the third; going, the third cancels the second.
    first->onUpdate = [this] {
        manager().cancel(4);
        manager().cancel(9);
    };
    third->onDelete = [this] { manager().cancel(5); };
    third->onUpdate = [] { ADD_FAILURE() << "a cancelled step is not updated"; };
    manager().update(0.1f);
    EXPECT_EQ(manager().getStepCount(), 0u);
    const std::vector<std::string> expected = {"update 4", "update 5", "delete 4", "delete 9", "delete 5"};
    EXPECT_EQ(m_log, expected);

    // A step that clears every step while it finishes, and one whose deletion marks its kind.
    m_log.clear();
    // Kind 10 reaches its target and clears every step from inside its own update. Each step must
    // still be deleted exactly once.
    cProbeStep* clearing = probe(10);
    probe(12)->onDelete = [this] { manager().markCompleted(12); };
    clearing->onUpdate = [this, clearing] {
        clearing->setProgress(clearing->getTarget());
        manager().clearSteps();
    };
    manager().update(0.1f);
    EXPECT_EQ(manager().getStepCount(), 0u);
    // A completion mark made from kind 12's destructor during clearSteps is kept.
    EXPECT_TRUE(manager().isCompleted(12));
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "delete 10"), 1);
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "delete 12"), 1);
}

// The pointer lessons' settings, with the defaults where a value is missing or unusable.
TEST(TutorialPointerSettings, ReadsTheNodesAndKeepsUsableValues)
{
    // Missing or non-positive values give a speed of 50 and a timeout of 0. A pointer exists only
    // when its node is present.
    struct sCase {
        const char* name;
        const char* document;
        float speed;
        float timeout;
        bool pointer;
    };
    const char* const pointer = R"(<pointer rect="0,0,8,8" frames="4" fps="10" mode="1"/>)";
    const std::string good = std::string(R"(<t><tower_deployment speed="7" timeout="2">)") + pointer +
                             R"(</tower_deployment><towers_management speed="5" timeout="1">)" + pointer + "</towers_management></t>";
    const std::string bad = std::string(R"(<t><tower_deployment speed="-3" timeout="-2">)") + pointer +
                            R"(</tower_deployment><towers_management speed="0" timeout="-1">)" + pointer + "</towers_management></t>";
    const sCase cases[] = {
        {"as given", good.c_str(), 7.0f, 2.0f, true},
        {"speed and timeout out of range", bad.c_str(), 50.0f, 0.0f, true},
        {"no speed, no pointer", R"(<t><tower_deployment/><towers_management timeout="3"/></t>)", 50.0f, 0.0f, false},
        {"no nodes", "<t/>", 50.0f, 0.0f, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = c.document;
        const Engine::cXML document(text.data(), text.size());
        const cTutorialTowerDeployment deployment(&document);
        EXPECT_FLOAT_EQ(deployment.getSpeed(), c.speed);
        EXPECT_FLOAT_EQ(deployment.getPause().getDuration(), c.timeout);
        EXPECT_EQ(deployment.getPointer() != nullptr, c.pointer);
        const cTutorialTowersManagement management(&document);
        EXPECT_EQ(management.getPointer() != nullptr, c.pointer);
        // The management speed is only checked to be positive, since the bad case sets it to 0.
        EXPECT_GT(management.getSpeed(), 0.0f);
    }
    // A null document gives the same defaults as a document without the nodes.
    const cTutorialTowerDeployment missing(nullptr);
    EXPECT_EQ(missing.getPointer(), nullptr);
    EXPECT_FLOAT_EQ(missing.getSpeed(), 50.0f);
}

} // namespace

// Dissolve effects: the bounded pool, fading by the picture's own time, the
// swap-remove order, and a missing description file.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/xml/memfiles.h"
#include "game/towers/dissolvingmanager.h"
#include "gfx/gfx_fixture.h"
#include "platform/gpu_recording.h"
#include "resource/resourcemanager.h"
#include "trace.h"

using Engine::cVector2;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Each test gets a recording GPU device and a renderer scope, and every trace line lands in
// m_traces, so an error logged while a manager reads its file can be counted.
class Dissolve : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_device = Platform::gpu::createRecordingDevice(640, 480);
        m_scope = std::make_unique<cRendererScope>(m_device.get(), 640, 480);
        // The listener is set before any start() call, so lines traced while cDissolvingManager
        // loads its description are caught.
        Engine::setTraceListener(&Dissolve::collect, this);
    }
    void TearDown() override
    {
        m_manager.reset();
        m_resources.reset();
        Engine::setTraceListener(nullptr, nullptr);
    }

    // The old manager and resource manager are dropped first, the manager before the resources as
    // in TearDown. Then the description is registered under the manager's own file name, and fresh
    // objects are built that read it. An empty description adds no file.
    cDissolvingManager& start(const std::string& description)
    {
        m_manager.reset();
        m_resources.reset();
        if (!description.empty())
            m_files.add(cDissolvingManager::kFileName, description);
        m_resources = std::make_unique<Engine::cResourceManager>();
        m_manager = std::make_unique<cDissolvingManager>();
        return *m_manager;
    }

    /** The x of every entry, in pool order. */
    std::vector<float> xs() const
    {
        std::vector<float> out;
        for (const auto& entry : m_manager->getPool())
            out.push_back(entry.x);
        return out;
    }

    static void collect(const std::string& line, void* self) { static_cast<Dissolve*>(self)->m_traces.push_back(line); }

    std::unique_ptr<Platform::gpu::iRecordingDevice> m_device;
    std::unique_ptr<cRendererScope> m_scope;
    test::cMemFileManager m_files;
    std::unique_ptr<Engine::cResourceManager> m_resources;
    std::unique_ptr<cDissolvingManager> m_manager;
    std::vector<std::string> m_traces;
};

// max_count 2 caps the pool. quick fades in 0.5 s and slow in 3 s; plain has no timeout, and still
// has a timeout of 0.
const char* const kPictures = R"(<d max_count="2"><quick rect="0,0,4,4" timeout="0.5"/><slow rect="4,0,4,4" timeout="3"/>
  <plain rect="8,0,4,4"/><still rect="8,0,4,4" timeout="0"/></d>)";

TEST_F(Dissolve, AFullPoolDropsNewPictures)
{
    cDissolvingManager& manager = start(kPictures);
    EXPECT_EQ(manager.getMaxCount(), 2u);
    // The third add, at x 3, finds the pool full and is dropped; it does not push out an older
    // entry.
    for (float x : {1.0f, 2.0f, 3.0f})
        manager.add(cVector2(x, 0.0f), 0.0f, "quick");
    EXPECT_EQ(xs(), (std::vector<float>{1.0f, 2.0f}));
    manager.add(cVector2(4.0f, 0.0f), 0.0f, "nothing of that name");
    manager.clear();
    EXPECT_TRUE(manager.getPool().empty());
    // The cached sprite serves the next mission's copies.
    manager.add(cVector2(5.0f, 0.0f), 0.0f, "quick");
    manager.add(cVector2(6.0f, 0.0f), 0.0f, "quick");
    // After clear, both new copies point at the same sprite object.
    EXPECT_EQ(manager.getPool()[0].sprite, manager.getPool()[1].sprite);
}

// Timeout 0.5 s fades by 1/30 a step and ends near step 30; 3 s near step 180,
// and without "timeout" too. A timeout of 0 ends at the first step.
TEST_F(Dissolve, EachPictureFadesInItsOwnTime)
{
    struct Case {
        const char* name;
        int lastStep;
    };
    // With kDt of 1/60 s, quick needs 0.5 × 60 = 30 steps and slow 3 × 60 = 180. The step < 1000
    // bound ends the loop if an entry never leaves.
    for (const Case& c : {Case{"quick", 30}, Case{"slow", 180}, Case{"plain", 180}, Case{"still", 1}}) {
        SCOPED_TRACE(c.name);
        cDissolvingManager& manager = start(kPictures);
        manager.add(cVector2(), 0.0f, c.name);
        int step = 0;
        while (!manager.getPool().empty() && step < 1000) {
            manager.update(kDt);
            ++step;
        }
        EXPECT_NEAR(step, c.lastStep, 1);
    }
    cDissolvingManager& manager = start(kPictures);
    manager.add(cVector2(), 0.0f, "quick");
    manager.update(kDt);
    // Life starts at 1 and falls by dt / timeout each update, here 1/60 / 0.5 = 1/30.
    EXPECT_FLOAT_EQ(manager.getPool()[0].life, 1.0f - 1.0f / 30.0f);
}

// When the first of three ends, the former third takes its place and fades in
// the same step; the second keeps its place.
TEST_F(Dissolve, AnEndedEntryIsReplacedByTheLast)
{
    cDissolvingManager& manager = start(R"(<d><quick rect="0,0,4,4" timeout="0.5"/><slow rect="4,0,4,4" timeout="3"/></d>)");
    manager.add(cVector2(1.0f, 0.0f), 0.0f, "quick");
    manager.add(cVector2(2.0f, 0.0f), 0.0f, "slow");
    // After 0.25 s, quick is at 0.5 and slow at 1 - 0.25/3. The second update ends quick, and the
    // new copy at x 3, moved into slot 0, is updated in that same pass.
    manager.update(0.25f);
    manager.add(cVector2(3.0f, 0.0f), 0.0f, "slow");
    manager.update(0.25f);
    EXPECT_EQ(xs(), (std::vector<float>{3.0f, 2.0f}));
    EXPECT_FLOAT_EQ(manager.getPool()[0].life, 1.0f - 0.25f / 3.0f);
    EXPECT_FLOAT_EQ(manager.getPool()[1].life, 1.0f - 0.5f / 3.0f);
}

TEST_F(Dissolve, DrawsEachCopyAtItsOwnOpacity)
{
    cDissolvingManager& manager = start(R"(<d><slow rect="4,0,4,4" timeout="2"/></d>)");
    manager.add(cVector2(10.0f, 10.0f), 0.0f, "slow");
    // Half of the 2 s timeout has passed, so the first copy's life is 0.5. That gives alpha 0.5 ×
    // 255, truncated to 127, while the fresh copy stays at 255.
    manager.update(1.0f);
    manager.add(cVector2(30.0f, 10.0f), 0.0f, "slow");
    m_device->clearCalls();
    manager.draw();
    gfxRenderer::getInstance()->flush();
    std::vector<std::uint32_t> alphas;
    for (const auto& call : m_device->calls()) {
        if (call.kind != Platform::gpu::CallKind::Draw)
            continue;
        // Vertices come in quads of four gfxVertex; the top byte of each quad's first diffuse is
        // its alpha.
        for (std::size_t q = 0; q + 4 * sizeof(gfxVertex) <= call.vertices.size(); q += 4 * sizeof(gfxVertex)) {
            gfxVertex v{};
            std::memcpy(&v, call.vertices.data() + q, sizeof v);
            alphas.push_back(v.diffuse >> 24);
        }
    }
    EXPECT_EQ(alphas, (std::vector<std::uint32_t>{127u, 255u}));
}

TEST_F(Dissolve, WithoutItsFileNothingIsShown)
{
    cDissolvingManager& manager = start("");
    // With no description the cap falls back to 10, the error is traced once, and an add finds no
    // picture to show.
    EXPECT_EQ(manager.getMaxCount(), 10u);
    EXPECT_EQ(std::count(m_traces.begin(), m_traces.end(), "(EE) file 'game/dissolvings.xml' not found"), 1);
    manager.add(cVector2(), 0.0f, "quick");
    EXPECT_TRUE(manager.getPool().empty());
}

} // namespace

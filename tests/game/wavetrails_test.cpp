// Wave trails over a recording device: the file's lengths scaled once, the
// dots of a path and the head lighting those around it (only behind it
// without forward alpha), paths too short for their margins, steps that
// would never advance or would pile dots up, and the trails running out.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/units/path.h"
#include "game/wavetrails.h"
#include "gfx/renderer.h"
#include "gui/text_fixture.h"

namespace {

/** Deletes the cached document of that name, so that the next request reads the file again. */
void dropTrailsDocument(Engine::cResourceManager& resources, const char* name)
{
    if (Engine::iResource* document = resources.findResource(name)) {
        resources.removeResource(document);
        delete document;
    }
}

// Scaled by the trails' factor these become 100 samples a second, a fade of
// 50 samples and a dot every 10 samples.
const char* const kLengths = R"(trail_speed="52" distance_to_min_alpha="26" sprite_step="5.2" min_alpha="55" trail_time="2")";

std::string trailsFile(const std::string& attributes)
{
    return "<trails " + attributes + R"(>
      <ground_sprite texture="dots.raw" rect="0,0,8,8" hotspot="4,4"/>
      <air_sprite texture="dots.raw" rect="8,0,8,8" hotspot="4,4"/>
      <not_active_sprite texture="dots.raw" rect="0,8,4,4" hotspot="2,2"/>
    </trails>)";
}

/** A straight road along y = 100 from x = 0 to the end. */
std::unique_ptr<cPath> straightPath(float end)
{
    auto path = std::make_unique<cPath>(4);
    for (int i = 0; i < 4; ++i)
        path->addBasePoint({end * static_cast<float>(i) / 3.0f, 100.0f});
    path->build();
    return path;
}

struct cDrawn {
    int dots = 0;
    std::vector<std::uint32_t> headAlphas;
};

class WaveTrails : public TextWidgets {
protected:
    void SetUp() override
    {
        TextWidgets::SetUp();
        resources->addFile("dots.raw", rawImage(16, 16, [](int, int) { return 0xFFFFFFFFu; }));
    }

    std::unique_ptr<cWaveTrails> make(const std::string& attributes)
    {
        resources->addFile(cWaveTrails::kFileName, trailsFile(attributes));
        dropTrailsDocument(resources->manager(), cWaveTrails::kFileName);
        return std::make_unique<cWaveTrails>();
    }
    /** Draws the trails; the dots (4 pixels wide) and the heads' alphas (8 pixels wide), left to right. */
    cDrawn draw(cWaveTrails& trails)
    {
        device->clearCalls();
        trails.draw();
        scope->renderer->flush();
        cDrawn drawn;
        for (const auto& quad : recordedQuads(device->calls())) {
            const auto [left, right] = std::minmax({quad[0].x, quad[1].x, quad[2].x, quad[3].x});
            if (right - left < 6.0f)
                ++drawn.dots;
            else
                drawn.headAlphas.push_back(quad[0].diffuse >> 24);
        }
        return drawn;
    }
};

TEST_F(WaveTrails, LengthsAreScaledOnceAndTheDefaultsToo)
{
    dropTrailsDocument(resources->manager(), cWaveTrails::kFileName);
    const cWaveTrails defaults;
    EXPECT_FALSE(defaults.isActive());
    EXPECT_FLOAT_EQ(defaults.getTrailSpeed(), 40.0f * cWaveTrails::kScaleFactor);
    EXPECT_FLOAT_EQ(defaults.getFadeDistance(), 50.0f * cWaveTrails::kScaleFactor);
    EXPECT_FLOAT_EQ(defaults.getMinAlpha(), 100.0f);
    EXPECT_FLOAT_EQ(defaults.getTrailRuns(), 5.0f);
    EXPECT_FLOAT_EQ(defaults.getSpriteStep(), 60.0f) << "scaled when drawing";
    EXPECT_TRUE(defaults.isForwardAlpha());

    const auto read = make(std::string(kLengths) + R"( delta_from_start="13" delta_from_end="26")");
    EXPECT_NEAR(read->getTrailSpeed(), 100.0f, 1e-3f);
    EXPECT_NEAR(read->getFadeDistance(), 50.0f, 1e-3f);
    EXPECT_NEAR(read->getStartMargin(), 25.0f, 1e-3f);
    EXPECT_NEAR(read->getEndMargin(), 50.0f, 1e-3f);
    EXPECT_FLOAT_EQ(read->getMinAlpha(), 55.0f);
    EXPECT_FLOAT_EQ(read->getTrailRuns(), 2.0f);
}

// After 2.55 s the head has run 255 samples: it stands at sample 205 and
// lights the dots at 160 to 250; without forward alpha only 160 to 200.
TEST_F(WaveTrails, TheHeadLightsTheDotsAroundItOrOnlyThoseBehindIt)
{
    const auto path = straightPath(600.0f);
    const int samples = static_cast<int>(path->getPointCount());
    ASSERT_GT(samples, 300);
    const int dots = (samples + 9) / 10;
    const struct {
        const char* forward;
        std::vector<std::uint32_t> alphas;
    } cases[] = {
        {"1", {75, 115, 155, 195, 235, 235, 195, 155, 115, 75}},
        {"0", {75, 115, 155, 195, 235}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.forward);
        auto trails = make(std::string(kLengths) + " forward_alpha=\"" + c.forward + "\"");
        trails->setPaths({path.get()});
        trails->update(2.55f);
        const cDrawn drawn = draw(*trails);
        EXPECT_EQ(drawn.dots, dots);
        ASSERT_EQ(drawn.headAlphas.size(), c.alphas.size());
        for (std::size_t i = 0; i < c.alphas.size(); ++i)
            EXPECT_NEAR(drawn.headAlphas[i], c.alphas[i], 1u) << i;
        EXPECT_TRUE(trails->isActive());
    }
}

TEST_F(WaveTrails, ShortPathsAndStepsBelowASampleDrawNoDotsButRunTheirTime)
{
    const auto shortPath = straightPath(40.0f);
    const auto longPath = straightPath(600.0f);
    const struct {
        const char* what;
        std::string attributes;
        const cPath* path;
    } cases[] = {
        {"margins longer than the path", std::string(kLengths) + R"( delta_from_start="52" delta_from_end="52")", shortPath.get()},
        {"a step of 0", R"(trail_speed="52" distance_to_min_alpha="26" sprite_step="0" trail_time="2")", longPath.get()},
        {"a negative step", R"(trail_speed="52" distance_to_min_alpha="26" sprite_step="-5" trail_time="2")", longPath.get()},
        {"a step below a sample", R"(trail_speed="52" distance_to_min_alpha="26" sprite_step="0.5" trail_time="2")", longPath.get()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto trails = make(c.attributes);
        trails->setPaths({const_cast<cPath*>(c.path)});
        trails->update(0.5f);
        const cDrawn drawn = draw(*trails);
        EXPECT_EQ(drawn.dots, 0);
        EXPECT_TRUE(drawn.headAlphas.empty());
        EXPECT_TRUE(trails->isActive()) << "still running";
    }
}

// A lap is twice the fade plus the path's samples; after two laps a trail
// has run out, and once every trail has, the trails go inactive.
TEST_F(WaveTrails, TrailsRunOutPathByPath)
{
    const auto shortPath = straightPath(100.0f);
    const auto longPath = straightPath(600.0f);
    const float shortLap = (100.0f + static_cast<float>(shortPath->getPointCount())) / 100.0f;
    const float longLap = (100.0f + static_cast<float>(longPath->getPointCount())) / 100.0f;
    auto trails = make(kLengths);
    trails->setPaths({shortPath.get(), longPath.get()});
    ASSERT_EQ(trails->getEntryCount(), 2u);

    trails->update(2.0f * shortLap + 0.05f);
    const int longDots = (static_cast<int>(longPath->getPointCount()) + 9) / 10;
    EXPECT_EQ(draw(*trails).dots, longDots) << "only the long path still runs";
    EXPECT_TRUE(trails->isActive());

    trails->update(2.0f * longLap - 2.0f * shortLap);
    draw(*trails);
    EXPECT_FALSE(trails->isActive());
    EXPECT_EQ(trails->getEntryCount(), 0u);
    EXPECT_EQ(draw(*trails).dots, 0);

    trails->setPaths({shortPath.get()});
    EXPECT_TRUE(trails->isActive()) << "a new wave starts them again from 0";
    EXPECT_GT(draw(*trails).dots, 0);
}

} // namespace

// The splash on fixed frame steps of 1/8 s: the first image at once and held
// until every global object exists, the fades at their speeds, what a press
// does in each state, timings carried from image to image, skipped images,
// and a splash without any image to show.
#include <string>

#include <gtest/gtest.h>

#include "gui/dialogsmanager.h"
#include "app/splash.h"
#include "gfx/sprite.h"
#include "app/resourceloader.h"
#include "resource/resource.h"
#include "resource/resourcemanager.h"
#include "shell_fixture.h"

namespace {

using namespace shelltest;

// One frame step; eight steps make a second, so every time checked below is a multiple of 1/8 s.
constexpr float kStep = 0.125f;

/** Images of the 16 x 8 test logo, told apart by their x position. */
std::string images(int count)
{
    std::string text;
    // Numbering starts at 1 so that image() can keep 0 for no sprite; images(3) yields elements at
    // x 1, 2 and 3.
    for (int i = 1; i <= count; ++i)
        text += R"(<image texture="logo.png" position=")" + std::to_string(i) + R"(,0"/>)";
    return text;
}

class SplashTest : public ShellTest {
protected:
    void useSplash(const std::string& entries, const std::string& rootAttributes = "")
    {
        // The root attributes go inside the opening tag, where they set the timings every image
        // starts from, as the timing test shows.
        resources->addFile("splash/splash.xml", "<splash " + rootAttributes + ">" + entries + "</splash>");
    }
    /** Runs the start until the splash shows; its first update then starts following the pointer. */
    void show()
    {
        ASSERT_TRUE(runUntilRunning(0));
        ASSERT_NE(g_splash, nullptr);
    }
    void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            frame(kStep);
    }
    void press()
    {
        // The pointer goes down before the frame runs, so that frame's update already sees the
        // press.
        input->down = true;
        frame(kStep);
    }
    void release()
    {
        // Likewise the release takes effect within its own frame.
        input->down = false;
        frame(kStep);
    }
    // -1 tells a missing sprite apart from any real alpha, which stays between 0 and 1.
    static float alpha() { return g_splash->getSprite() != nullptr ? g_splash->getSprite()->getAlpha() : -1.0f; }
    /** Which image shows: its x position, 0 for none. */
    static int image() { return g_splash->getSprite() != nullptr ? static_cast<int>(g_splash->getSprite()->getPosition().x) : 0; }
};

TEST_F(SplashTest, TheFirstImageIsHeldUntilEverythingExistsAndFadesOutInTwoSeconds)
{
    useSplash(images(3));
    show();
    EXPECT_EQ(image(), 1);
    EXPECT_EQ(g_splash->getState(), cSplash::kHolding) << "no fade-in for the first image";
    EXPECT_EQ(alpha(), 1.0f);
    gfxRect rect;
    // The sprite takes the texture's 16 x 8 size, and its hotspot sits at the centre, 8 and 4.
    g_splash->getSprite()->getRect(rect);
    EXPECT_EQ(rect.width, 16.0f);
    EXPECT_EQ(rect.height, 8.0f);
    EXPECT_EQ(g_splash->getSprite()->getAnchor(), 4);
    EXPECT_EQ(g_splash->getSprite()->getHotspot().x, 8);
    EXPECT_EQ(g_splash->getSprite()->getHotspot().y, 4);

    // Fifteen frames after the splash shows, creation is still under way; the sixteenth, 2 s in,
    // completes it.
    step(15);
    EXPECT_FALSE(g_splash->areScreensReady()) << "one creation step per frame";
    EXPECT_EQ(g_dialogsManager, nullptr);
    EXPECT_TRUE(time->loading) << "the creating frames are not paced";
    step();
    EXPECT_TRUE(g_splash->areScreensReady());
    EXPECT_FALSE(time->loading) << "paced again once everything exists";
    // 16 + 7 = 23 frames is 2.875 s; the 24th frame reaches the 3 s hold and starts the fade-out.
    step(7);
    EXPECT_EQ(g_splash->getState(), cSplash::kHolding) << "2.875 s of 3";
    step();
    EXPECT_EQ(g_splash->getState(), cSplash::kFadingOut);
    // Eight frames of 0.125 s at 0.5 per second take 0.5 off the alpha.
    step(8);
    EXPECT_FLOAT_EQ(alpha(), 0.5f) << "half the alpha after 1 s at 0.5 per second";
    step(8);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    EXPECT_EQ(image(), 1);
    // The alpha reached 0 exactly on the 16th fade frame; only the next frame moves on to image 2.
    step();
    EXPECT_EQ(image(), 2) << "gone after 2 s";
    EXPECT_EQ(g_splash->getState(), cSplash::kFadingIn);
    step(8);
    EXPECT_FLOAT_EQ(alpha(), 0.5f) << "later images fade in at the normal speed";
}

TEST_F(SplashTest, APressCreatesEverythingInItsFrameAndFadesOutInAThirdOfASecond)
{
    useSplash(images(3));
    show();
    step();
    EXPECT_EQ(g_dialogsManager, nullptr);
    EXPECT_TRUE(time->loading);
    // The press frame already fades at speed 3: 1 - 0.375 = 0.625.
    press();
    EXPECT_NE(g_dialogsManager, nullptr) << "every remaining object in the press's frame";
    EXPECT_TRUE(g_splash->areScreensReady());
    EXPECT_FALSE(time->loading);
    EXPECT_EQ(g_splash->getSpeed(), 3.0f);
    EXPECT_FLOAT_EQ(alpha(), 0.625f);
    release(); // fading out: the release changes nothing
    // 0.625 - 0.375 = 0.25; the following step would go below zero.
    EXPECT_FLOAT_EQ(alpha(), 0.25f);
    step();
    EXPECT_EQ(image(), 2) << "gone after 3/8 s, the first step past 1/3 s";
    EXPECT_EQ(g_splash->getSpeed(), 0.5f) << "the next image fades at the normal speed";
}

TEST_F(SplashTest, APressWhileFadingOutChangesNothing)
{
    useSplash(images(2));
    show();
    // 24 frames of holding, the last of which starts the fade, then 4 fade frames at 0.5 per
    // second: 1 - 4 x 0.0625 = 0.75.
    step(24 + 4);
    ASSERT_EQ(g_splash->getState(), cSplash::kFadingOut);
    EXPECT_FLOAT_EQ(alpha(), 0.75f);
    press();
    EXPECT_EQ(g_splash->getSpeed(), 0.5f);
    // The press frame still fades at 0.5, taking 0.0625 and not the 0.375 a quick step would.
    EXPECT_FLOAT_EQ(alpha(), 0.6875f);
}

TEST_F(SplashTest, APressWhileFadingInFadesOutFromTheAlphaReached)
{
    useSplash(images(3));
    show();
    // A press and release fade image 1 out quickly, and the next step brings image 2 in at the
    // normal speed.
    step();
    press();
    release();
    step();
    ASSERT_EQ(image(), 2);
    // Eight fade-in frames at 0.5 per second bring image 2 to 0.5.
    step(8);
    ASSERT_FLOAT_EQ(alpha(), 0.5f);
    press();
    EXPECT_EQ(g_splash->getState(), cSplash::kFadingOut);
    // The press turns the fade around in its own frame: 0.5 - 0.375 = 0.125, so the fade-out
    // starts from the alpha reached, not from 1.
    EXPECT_FLOAT_EQ(alpha(), 0.125f);
    // 0.125 - 0.375 is below zero, so one frame ends image 2.
    step();
    EXPECT_EQ(image(), 3);
}

// The release of a press counts as a change too.
TEST_F(SplashTest, APressHeldThroughAQuickFadeOutSkipsTheNextImageOnItsRelease)
{
    useSplash(images(3));
    show();
    step();
    press();
    // Two more quick frames: 0.625 drops to 0.25, then below zero, which brings image 2 in.
    step(2);
    ASSERT_EQ(image(), 2);
    step();
    EXPECT_GT(alpha(), 0.0f) << "fading in";
    // Image 2 has had only one normal fade-in frame, so the quick fade-out the release starts ends
    // within the release's own frame.
    release();
    EXPECT_EQ(image(), 3) << "the release faded it out at once";
}

TEST_F(SplashTest, TimingsCarryOverAndASpeedThatIsNotAboveZeroKeepsItsValue)
{
    // The root sets 1, 4 and 2 s; image 1's timeout of 0.5 replaces the root's and then carries on
    // to every image after it.
    useSplash(R"(<image texture="logo.png" position="1,0" timeout="0.5"/>)"
              R"(<image texture="logo.png" position="2,0" speed_normal="0" speed_hi="fast"/>)"
              R"(<image texture="logo.png" position="3,0" speed_normal="-2" speed_hi="2.5" timeout="soon"/>)"
              R"(<image texture="logo.png" position="4,0" speed_normal="0.25"/>)",
              R"(speed_normal="1.0" speed_hi="4" timeout="2")");
    show();
    const struct {
        int image;
        float normal, hi, timeout;
    } expected[] = {{1, 1.0f, 4.0f, 0.5f}, {2, 1.0f, 4.0f, 0.5f}, {3, 1.0f, 2.5f, 0.5f}, {4, 0.25f, 2.5f, 0.5f}};
    for (const auto& e : expected) {
        ASSERT_EQ(image(), e.image);
        EXPECT_EQ(g_splash->getSpeedNormal(), e.normal) << e.image;
        // No press is active, so the current speed is the image's normal speed.
        EXPECT_EQ(g_splash->getSpeed(), e.normal) << e.image;
        EXPECT_EQ(g_splash->getSpeedHi(), e.hi) << e.image;
        EXPECT_EQ(g_splash->getTimeout(), e.timeout) << e.image;
        // Called after the last image, showNextImage ends the splash.
        g_splash->showNextImage();
    }
    EXPECT_EQ(g_splash->getState(), cSplash::kDone);
}

TEST_F(SplashTest, AnImageWithoutATextureIsSkipped)
{
    useSplash(R"(<image texture="logo.png" position="1,0"/><image texture="missing.png" position="2,0"/>)"
              R"(<image position="3,0"/><image texture="logo.png" position="4,0"/>)");
    show();
    // Image 2 names a missing texture and image 3 none, so both are passed over and image 4 starts
    // fading in.
    g_splash->showNextImage();
    EXPECT_EQ(image(), 4);
    EXPECT_EQ(g_splash->getState(), cSplash::kFadingIn);
}

TEST_F(SplashTest, WithoutAnImageToShowTheSplashCreatesEverythingAndFinishes)
{
    // No file, an empty splash, a single image whose texture is missing, and an unclosed document.
    const char* const documents[] = {nullptr, "<splash/>", R"(<splash><image texture="missing.png"/></splash>)", "<splash><image"};
    for (const char* document : documents) {
        const std::string name = document != nullptr ? document : "(no file)";
        if (document != nullptr)
            useSplash("");
        // The file is removed each round, so the null entry runs with no splash file at all.
        memFiles().files.erase("splash/splash.xml");
        if (document != nullptr)
            resources->addFile("splash/splash.xml", document);
        show();
        EXPECT_EQ(g_splash->getState(), cSplash::kDone) << name;
        step();
        EXPECT_NE(g_dialogsManager, nullptr) << name << ": everything is created in the first frame";
        EXPECT_TRUE(runUntilRunning(1)) << name << ": the main menu follows";
        // restart gives the next document a fresh start.
        restart();
    }
}

} // namespace

namespace {

using namespace shelltest;

const Engine::cResource* cachedResource(Engine::cResourceManager& manager, const std::string& name)
{
    // The cast makes a name not in the cache, or a resource of another type, give null.
    return dynamic_cast<const Engine::cResource*>(manager.findResource(name));
}

// The main menu's textures are decoded while an image stands still, not after
// the splash while the player waits; the main menu then takes them from the
// cache, and the warm-up's references go once it holds its own.
TEST_F(SplashTest, WhileAnImageIsHeldTheMainMenusTexturesLoadAndTheMenuTakesThemOver)
{
    // Speed 8 makes each fade one frame long, and the 2.5 s hold outlasts the 2 s creation takes,
    // so the warm-up runs while image 1 still stands.
    useSplash(images(2), R"(speed_normal="8" timeout="2.5")");
    show();
    step(15);
    EXPECT_EQ(cachedResource(resources->manager(), "mm.png"), nullptr) << "not while the objects are made";
    step();
    ASSERT_TRUE(g_splash->areScreensReady());
    const Engine::cResource* texture = cachedResource(resources->manager(), "mm.png");
    ASSERT_NE(texture, nullptr) << "loaded in the frame everything exists";
    // The count of 1 is the warm-up's own reference, the only holder before the menu exists.
    EXPECT_EQ(texture->getRefCount(), 1);
    // Nothing is left queued, so the whole warm-up finished within that single frame.
    EXPECT_TRUE(getWarmUpPending().empty());

    ASSERT_TRUE(runUntilRunning(1));
    ASSERT_EQ(cachedResource(resources->manager(), "mm.png"), texture) << "the same texture, not decoded again";
    EXPECT_EQ(texture->getRefCount(), 1) << "the main menu's own reference only";
}

} // namespace

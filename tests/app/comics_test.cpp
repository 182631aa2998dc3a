// The comics screen: frames advance at a press (once per press) or after
// their time, the last frame or the skip button ends the story, a paused
// story stands still and starts no sound, and files without frames still
// end. Frame sounds are game sounds played on OpenAL's null output.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/comics.h"
#include "gui/pointer.h"
#include "audio/audiotest.h"
#include "game/gamesounds.h"
#include "gui/manager.h"
#include "gui/object.h"
#include "shell_fixture.h"
#include "sound/soundadapters.h"
#include "sound/soundmanager.h"
#include "ui/fade.h"

namespace {

/** Deletes the cached document of that name, so that the next request reads the file again. */
void dropDocument(Engine::cResourceManager& resources, const char* name)
{
    if (Engine::iResource* document = resources.findResource(name)) {
        resources.removeResource(document);
        delete document;
    }
}

using namespace shelltest;

const std::string kSkipButton = R"(<btnskipcomics><button><out texture="button.png" rect="0,0,40,20" position="700,550"/></button></btnskipcomics>)";

std::string comicsFile(const std::string& frames)
{
    return "<comics>" + frames + R"(<background texture="sel.png" rect="0,0,2,2" position="0,0"/>)" + kSkipButton + "</comics>";
}

/** Three frames of 3 s; the first and third start a sound, the second names none. */
const std::string kThreeFrames = R"(<frames frame_count="3" frame_duration="3">
  <frame texture="mm.png" rect="0,0,2,2" music_path="boom trailing words"/>
  <frame texture="mm.png" rect="0,0,2,2"/>
  <frame texture="mm.png" rect="0,0,2,2" music_path="ring"/>
</frames>)";

class Comics : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        resources->addFile("sounds/tone.wav", audiotest::tone(200));
        resources->addFile("sounds/soundmanager.xml", R"(<s><sounds>
          <sound name="boom" filename="sounds/tone.wav" max_count="1"/>
          <sound name="ring" filename="sounds/tone.wav" max_count="1"/>
        </sounds></s>)");
        sound = std::make_unique<Engine::cSoundManager>();
        ASSERT_TRUE(sound->isInitialized()) << "the null audio output did not open";
        Engine::registerSoundKind();
        // The game's own sounds, as the start-up makes them (which it does again when a test starts the shell).
        new cGameSoundManager();
        g_comicsPointerWasDown = false;
    }
    void TearDown() override
    {
        comics.reset();
        delete g_gameSoundManager;
        sound.reset();
        ShellTest::TearDown();
    }

    cComics& make(const std::string& frames)
    {
        resources->addFile("comics/comics.xml", comicsFile(frames));
        // Read the new text, not the document cached for the last story.
        dropDocument(resources->manager(), "comics/comics.xml");
        comics = std::make_unique<cComics>();
        return *comics;
    }
    /** One update with the pointer at (x, y), down or up. */
    void step(float dt, bool down = false, float x = 10, float y = 10)
    {
        input->down = down;
        input->position = {x, y};
        updatePointerSnapshot();
        comics->update(dt);
    }
    static std::size_t playing(const char* name) { return g_gameSoundManager->getSound(name)->getInstanceCount(); }
    bool visible(std::int32_t id) const { return comics->getGui()->getObject(id)->isVisible(); }

    std::unique_ptr<Engine::cSoundManager> sound;
    std::unique_ptr<cComics> comics;
};

TEST_F(Comics, APressShowsTheNextFrameOnceAndRestartsItsTimer)
{
    cComics& c = make(kThreeFrames);
    ASSERT_EQ(c.getFrameSounds(), (std::vector<std::string>{"boom", "", "ring"})) << "the first word of each name";
    EXPECT_TRUE(visible(2));
    EXPECT_FALSE(visible(3));
    step(1.0f);
    EXPECT_EQ(playing("boom"), 1u) << "the first frame's sound starts with its first update";
    EXPECT_FLOAT_EQ(c.getFrameTimer(), 1.0f);

    step(0.1f, true);
    EXPECT_EQ(c.getCurrentFrame(), 3);
    EXPECT_FLOAT_EQ(c.getFrameTimer(), 0.0f);
    EXPECT_FALSE(visible(2));
    EXPECT_TRUE(visible(3));
    for (int i = 0; i < 5; ++i)
        step(0.1f, true);
    EXPECT_EQ(c.getCurrentFrame(), 3) << "a held pointer advances once";
    step(0.1f, false);
    step(0.1f, true);
    EXPECT_EQ(c.getCurrentFrame(), 4) << "released and pressed again";
    EXPECT_FALSE(c.isFinished());
}

TEST_F(Comics, AFrameStaysUntilItsTimeIsExceededAndTheLastOneEndsTheStory)
{
    cComics& c = make(kThreeFrames);
    step(3.0f);
    EXPECT_EQ(c.getCurrentFrame(), 2) << "3 s of a 3 s frame: not yet";
    step(0.01f);
    EXPECT_EQ(c.getCurrentFrame(), 3);
    step(3.5f);
    EXPECT_EQ(c.getCurrentFrame(), 4);
    step(0.0f);
    EXPECT_EQ(playing("ring"), 1u) << "the new frame's sound starts at the next update";
    EXPECT_FALSE(c.isFinished());
    step(3.5f);
    EXPECT_TRUE(c.isFinished()) << "passing the last frame by time";

    cComics& byClick = make(kThreeFrames);
    for (int i = 0; i < 3; ++i) {
        step(0.1f, true);
        step(0.1f, false);
    }
    EXPECT_TRUE(byClick.isFinished()) << "passing the last frame by clicks";
}

TEST_F(Comics, TheSkipButtonEndsTheStoryOnAnyFrame)
{
    for (int frame = 0; frame < 3; ++frame) {
        cComics& c = make(kThreeFrames);
        for (int i = 0; i < frame; ++i)
            step(3.5f);
        ASSERT_EQ(c.getCurrentFrame(), 2 + frame);
        step(0.1f, true, 710, 560);
        step(0.1f, false, 710, 560);
        EXPECT_TRUE(c.isFinished()) << frame;
    }
}

TEST_F(Comics, WhilePausedNothingAdvancesOrSounds)
{
    cComics& c = make(kThreeFrames);
    c.setPaused(true);
    step(10.0f, true);
    step(10.0f, false);
    EXPECT_EQ(c.getCurrentFrame(), 2);
    EXPECT_FLOAT_EQ(c.getFrameTimer(), 0.0f);
    EXPECT_EQ(playing("boom"), 0u);
    c.setPaused(false);
    step(0.1f);
    EXPECT_EQ(playing("boom"), 1u);
}

// A story without frames, or with fewer pictures than it counts, shows what
// it has and still ends at a click, at the timer or at the skip button.
TEST_F(Comics, FilesWithoutFramesStillEnd)
{
    const struct {
        const char* what;
        std::string frames;
        float wait;
    } cases[] = {
        {"no frames element", "", 3.1f},
        {"a count of zero", R"(<frames frame_count="0" frame_duration="1"><f texture="mm.png" rect="0,0,2,2"/></frames>)", 1.1f},
        {"a negative count", R"(<frames frame_count="-4" frame_duration="1"/>)", 1.1f},
        {"no count", R"(<frames frame_duration="1"><f texture="mm.png" rect="0,0,2,2" music_path="boom"/></frames>)", 1.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cComics& byTime = make(c.frames);
        EXPECT_TRUE(byTime.getFrameSounds().empty());
        step(c.wait - 0.2f);
        EXPECT_FALSE(byTime.isFinished());
        step(0.2f);
        EXPECT_TRUE(byTime.isFinished());
        EXPECT_EQ(playing("boom"), 0u);

        cComics& byClick = make(c.frames);
        step(0.1f, true);
        EXPECT_TRUE(byClick.isFinished());
    }

    cComics& longer = make(R"(<frames frame_count="1000000000"><f texture="mm.png" rect="0,0,2,2" music_path="ring"/></frames>)");
    EXPECT_EQ(longer.getFrameSounds().size(), 1u) << "a name only for the frame the file holds";
    EXPECT_FLOAT_EQ(longer.getFrameDuration(), 3.0f) << "no duration: 3 s";
    step(3.5f);
    step(3.5f);
    EXPECT_EQ(longer.getCurrentFrame(), 4) << "frames past the pictures show only the background";
    step(0.1f, true, 710, 560);
    step(0.1f, false, 710, 560);
    EXPECT_TRUE(longer.isFinished());
}

TEST_F(Comics, TheStoryLeadsFromTheFadeIntoTheMission)
{
    make(kThreeFrames);
    comics.reset();
    start();
    g_loadState = 3;
    fadeOut(0.25f, 0.9f);
    frame();
    ASSERT_TRUE(runUntilRunning(6));
    ASSERT_NE(g_comics, nullptr);
    EXPECT_EQ(g_comics->getCurrentFrame(), 2);
    click(10, 10);
    EXPECT_EQ(g_comics->getCurrentFrame(), 3) << "a click shows the next frame";
    click(710, 560);
    EXPECT_TRUE(runUntilRunning(3)) << "skip: the mission";
    EXPECT_EQ(g_comics, nullptr);
}

} // namespace

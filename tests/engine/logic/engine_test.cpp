/*
 * Builds the whole engine around a data folder and a per-user folder created on disk, and checks
 * its lifetime rules. These cover the order in which services are created and deleted, the refusal
 * of a second engine, data and settings read at start and saved at the end, and the main loop
 * calling the game's init, update and shutdown callbacks. They also cover how window messages
 * switch full screen and reach the game. A service observer logs each creation and deletion into
 * g_events, and SetUp resets every global the callbacks write before each test.
 */
#include "logic/mainengine.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "achievements.h"
#include "close_request_stub.h"
#include "desktop.h"
#include "logic.h"
#include "constants.h"
#include "engine/graphics/imagefixtures.h"
#include "filemanager.h"
#include "graphics.h"
#include "image.h"
#include "logic/mainwindow.h"
#include "logic/services.h"
#include "logic/windowicon.h"
#include "net/inapppurchase.h"
#include "pfxparticles/PfxInterfaces.h"
#include "platform/system.h"
#include "platform/vkeys.h"
#include "platform/window.h"
#include "reports.h"
#include "resource/resourcemanager.h"
#include "settings.h"
#include "sound/soundmanager.h"
#include "stringmanager.h"
#include "timer.h"
#include "trace.h"

namespace {

// Service creations and deletions in order, recorded as "+name" and "-name".
std::vector<std::string> g_events;
// Counts the frames the update handler has run; its address also serves as the callbacks' context.
int g_frames = 0;
// Set by initGame when it receives &g_frames as its context.
bool g_initCalled = false;
// Set by shutdownGame when the logic service still exists as it runs.
bool g_shutdownSawLogic = false;

void recordService(const char* name, bool created)
{
    g_events.push_back(std::string(created ? "+" : "-") + name);
}

// Installs an update handler that checks each step is positive and posts quit on the third frame,
// so runMainLoop ends after three frames.
bool initGame(void* context)
{
    g_initCalled = context == &g_frames;
    Engine::iLogic::s_instance->setUpdateHandler([](float step) {
        EXPECT_GT(step, 0.0f);
        if (++g_frames == 3)
            Engine::postQuit();
    });
    return true;
}

bool shutdownGame(void*)
{
    g_shutdownSawLogic = Engine::iLogic::s_instance != nullptr;
    // runMainLoop hands back this false result.
    return false;
}

EngineStartParams testParams()
{
    // Empty first argument, no window, both callbacks and g_frames as context; m_single_instance
    // is off so the tests can build one engine after another.
    EngineStartParams params("", nullptr, &initGame, &shutdownGame, &g_frames, nullptr);
    params.m_single_instance = false;
    return params;
}

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    // Creates any missing folders first, and the stream truncates so each write replaces the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The engine reads its data folder beside the executable and writes into the
// per-user folder: both are made here, the latter under a fresh temporary folder.
class EngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The data folder lies beside the test executable.
        const fs::path data = fs::path(Platform::executablePath()).parent_path() / "data";
        writeConstants("");
        writeFile(data / "sys/strings.xml", "<Strings><s><text>Play</text><translation>Go</translation></s></Strings>");
        writeIcon(kIcon);
        // mkdtemp replaces the X's with a unique name and creates the folder, and pointing
        // XDG_DATA_HOME there puts the engine's user files under it.
        char pattern[] = "/tmp/brax-engine-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        s_userRoot = pattern;
        setenv("XDG_DATA_HOME", pattern, 1);
    }
    static void TearDownTestSuite()
    {
        std::error_code ec;
        fs::remove_all(s_userRoot, ec);
    }

    void SetUp() override
    {
        g_events.clear();
        g_frames = 0;
        g_initCalled = false;
        g_shutdownSawLogic = false;
        resetCloseRequests();
        // A destroyed window leaves its quit message behind, as on any desktop.
        Platform::Message leftover;
        // Drains leftover messages so a quit posted by an earlier engine's window cannot end this
        // test's loop.
        while (Platform::peekMessage(leftover)) {
        }
        Engine::setServiceObserver(&recordService);
    }
    void TearDown() override { Engine::setServiceObserver(nullptr); }

    // User files land under the app_directory named in the constants, BraxEngineTest.
    static fs::path userFile(const std::string& name) { return s_userRoot / "BraxEngineTest" / name; }
    /** The data set's constants, with `more` elements added. */
    static void writeConstants(const std::string& more)
    {
        // The settings test reads MinFps 20 back from the timer.
        writeFile(fs::path(Platform::executablePath()).parent_path() / "data" / "sys/constants.xml",
                  R"(<constants><game app_directory="BraxEngineTest" window_title="Engine test"/>)"
                  R"(<Time MinFps="20" MaxFps="120"/>)" + more + "</constants>");
    }
    static fs::path iconPath() { return fs::path(Platform::executablePath()).parent_path() / "data" / Engine::kWindowIconFile; }
    static void writeIcon(const fixtures::Bytes& bytes)
    {
        writeFile(iconPath(), std::string(bytes.begin(), bytes.end()));
    }

    // 2 x 2 RGBA: red, half-transparent green; blue, clear.
    static inline const fixtures::Bytes kIcon =
        fixtures::makePng(2, 2, fixtures::kRgba, {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 0, 0, 0, 0});

    static inline fs::path s_userRoot;
};

/** A PNG's signature and header alone: the size declared, no pixel data. */
fixtures::Bytes pngHeaderOnly(uint32_t width, uint32_t height)
{
    // The eight-byte PNG signature.
    fixtures::Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    fixtures::Bytes header;
    fixtures::appendBe32(header, width);
    fixtures::appendBe32(header, height);
    // Bit depth 8 and colour type kRgba, then compression, filter and interlace methods 0, which
    // completes the IHDR fields.
    header.insert(header.end(), {8, fixtures::kRgba, 0, 0, 0});
    fixtures::appendChunk(png, "IHDR", header);
    // There is no IDAT chunk, so a decoder finds no pixels and only IHDR gives the 8192 x 8192
    // size.
    fixtures::appendChunk(png, "IEND", {});
    return png;
}

TEST_F(EngineTest, ServicesAreCreatedAndDeletedInTheirOrder)
{
    EngineStartParams params = testParams();
    {
        Engine::cEngine engine(params);
        EXPECT_EQ(Engine::iEngine::s_instance, &engine);
        EXPECT_NE(Engine::iFileManager::s_instance, nullptr);
        EXPECT_NE(Engine::iResourceManager::s_instance, nullptr);
        EXPECT_NE(Engine::iConstants::s_instance, nullptr);
        EXPECT_NE(Engine::iSettings::s_instance, nullptr);
        EXPECT_NE(Engine::iTime::s_instance, nullptr);
        EXPECT_NE(Engine::cSoundManager::s_instance, nullptr);
        EXPECT_NE(Engine::iLogic::s_instance, nullptr);
        EXPECT_NE(Engine::iStringManager::s_instance, nullptr);
        EXPECT_NE(Engine::getInAppPurchaseService(), nullptr);
        EXPECT_EQ(PfxParticles::GetPfxImageDecoder(), &Engine::decodeEmbeddedImage);
        ASSERT_NE(engine.getWindowHandle(), nullptr);
        // The constructor writes its window handle back into params.
        EXPECT_EQ(params.m_window, engine.getWindowHandle()); // written back into the record
        EXPECT_EQ(engine.getClassName(), L"braxwell_engine_object_tests");
        EXPECT_EQ(g_events, (std::vector<std::string>{"+file manager", "+resource manager", "+constants", "+settings",
                                                      "+main window", "+renderer", "+input", "+timer",
                                                      "+sound manager", "+logic", "+strings", "+purchase service",
                                                      "+achievements system", "+report system"}));
        g_events.clear();
    }
    // Deletion is not the reverse of creation: the logic goes first, and the main window goes
    // last, after the purchase, achievements and report services.
    EXPECT_EQ(g_events, (std::vector<std::string>{"-logic", "-strings", "-sound manager", "-timer", "-input",
                                                  "-renderer", "-settings", "-constants", "-resource manager",
                                                  "-file manager", "-purchase service", "-achievements system",
                                                  "-report system", "-main window"}));
    EXPECT_EQ(Engine::iEngine::s_instance, nullptr);
    EXPECT_EQ(Engine::iFileManager::s_instance, nullptr);
    EXPECT_EQ(Engine::iResourceManager::s_instance, nullptr);
    EXPECT_EQ(Engine::iConstants::s_instance, nullptr);
    EXPECT_EQ(Engine::iSettings::s_instance, nullptr);
    EXPECT_EQ(Engine::iTime::s_instance, nullptr);
    EXPECT_EQ(Engine::iGraphics::s_instance, nullptr);
    EXPECT_EQ(Engine::cSoundManager::s_instance, nullptr);
    EXPECT_EQ(Engine::iLogic::s_instance, nullptr);
    EXPECT_EQ(Engine::iStringManager::s_instance, nullptr);
    EXPECT_EQ(Engine::getInAppPurchaseService(), nullptr);
    EXPECT_EQ(Engine::getAchievementsSystem(), nullptr);
    EXPECT_EQ(Engine::getReportSystem(), nullptr);
    // Every static instance and the image decoder are cleared again.
    EXPECT_EQ(PfxParticles::GetPfxImageDecoder(), nullptr);
}

TEST_F(EngineTest, ServicesReadTheirDataAndTheSettingsAreSavedAtTheEnd)
{
    EngineStartParams params = testParams();
    // m_no_sound leaves the sound manager unmade, as the next check confirms.
    params.m_no_sound = true;
    {
        Engine::cEngine engine(params);
        EXPECT_EQ(Engine::cSoundManager::s_instance, nullptr);
        EXPECT_EQ(Engine::iTime::s_instance->getMinFps(), 20.0f);
        EXPECT_EQ(Engine::iStringManager::s_instance->getString(L"Play"), L"Go");
        Engine::iSettings::s_instance->setInt("graphics", "width", 1024);
    }
    // The width set in the first engine was saved at its end and is read by the second engine.
    EXPECT_TRUE(fs::exists(userFile("sys/settings.xml")));
    params.m_window = nullptr; // the first engine wrote its (now destroyed) window back into the record
    Engine::cEngine engine(params);
    int32_t width = 0;
    EXPECT_TRUE(Engine::iSettings::s_instance->getInt("graphics", "width", width));
    EXPECT_EQ(width, 1024);
}

// Chatter reaches stderr only when the user's settings ask for it; the
// frames then write it in one piece each.
TEST_F(EngineTest, TheDeveloperSectionSwitchesTheChatterOn)
{
    EngineStartParams params = testParams();
    params.m_no_sound = true;
    for (const bool on : {true, false}) {
        // Only trace="1" switches the chatter on; another developer attribute on its own leaves it
        // off.
        const std::string section = on ? R"(<developer trace="1"/>)" : R"(<developer level_editor="1"/>)";
        writeFile(userFile("sys/settings.xml"), "<main>" + section + "</main>");
        params.m_window = nullptr;
        Engine::cEngine engine(params);
        EXPECT_EQ(Engine::isTraceChatter(), on);
        Engine::flushTrace(); // the start-up's own chatter
        testing::internal::CaptureStderr();
        Engine::trace(" --- chatter of a frame %d", on ? 1 : 0);
        const std::string before = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        Engine::iLogic::s_instance->update();
        const std::string after = testing::internal::GetCapturedStderr();
        EXPECT_EQ(before, "") << "held until the frame ends";
        // With chatter on, the frame writes the held line in one piece with a newline; with it
        // off, nothing reaches stderr.
        EXPECT_EQ(after, on ? " --- chatter of a frame 1\n" : "");
    }
}

// The main window carries the data set's icon. An icon that is missing or
// that does not read costs the window only its icon: the engine starts and
// one warning says why.
TEST_F(EngineTest, TheMainWindowCarriesTheIconOfTheDataSet)
{
    std::vector<std::string> lines;
    // Captures every trace line into lines through the context pointer.
    Engine::setTraceListener([](const std::string& line, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(line); },
                             &lines);
    const auto warnings = [&lines] {
        std::vector<std::string> found;
        for (const std::string& line : lines)
            if (line.find("(WW) The window's icon") != std::string::npos)
                found.push_back(line);
        return found;
    };
    // One pixel wider than kMaxWindowIconSide, so it decodes but is refused for its size.
    const auto bigPng = fixtures::makePng(Platform::kMaxWindowIconSide + 1, 1, fixtures::kRgba,
                                          fixtures::fill(Platform::kMaxWindowIconSide + 1, 1, {1, 2, 3, 255}));
    const struct {
        const char* what;
        std::optional<fixtures::Bytes> file;
        const char* reason;
    } cases[] = {
        {"the data set's icon", kIcon, nullptr},
        {"no icon file", std::nullopt, ": missing;"},
        {"not an image", fixtures::Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}, ": not an image the texture loader reads"},
        {"cut short", fixtures::Bytes(kIcon.begin(), kIcon.begin() + kIcon.size() / 2), ": Error"},
        {"larger than an icon", bigPng, "larger than an icon's 256 a side"},
        // Its pixels could not be decoded at all: only its header gives the size.
        {"a header far larger than an icon", pngHeaderOnly(8192, 8192), "an image of 8192 x 8192 pixels, larger than an icon's"},
    };
    EngineStartParams params = testParams();
    params.m_no_sound = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // Each case starts from no icon file, writes its own, and lets a fresh engine read it.
        fs::remove(iconPath(), ec);
        if (c.file)
            writeIcon(*c.file);
        lines.clear();
        params.m_window = nullptr;
        Engine::cEngine engine(params);
        ASSERT_NE(engine.getWindowHandle(), nullptr) << "the window is made all the same";
        Platform::WindowIcon icon;
        const bool carried = Platform::getWindowIcon(engine.getWindowHandle(), icon);
        if (c.reason == nullptr) {
            ASSERT_TRUE(carried);
            EXPECT_EQ(icon.width, 2);
            EXPECT_EQ(icon.height, 2);
            // RGBA pixels come back as ARGB words: red 255,0,0,255 gives 0xFFFF0000, green with
            // alpha 128 gives 0x8000FF00, and the fully clear pixel gives 0.
            EXPECT_EQ(icon.argb, (std::vector<uint32_t>{0xFFFF0000u, 0x8000FF00u, 0xFF0000FFu, 0x00000000u}));
            EXPECT_TRUE(warnings().empty());
        } else {
            EXPECT_FALSE(carried);
            const std::vector<std::string> found = warnings();
            ASSERT_EQ(found.size(), 1u);
            EXPECT_NE(found[0].find(c.reason), std::string::npos) << found[0];
        }
    }
    Engine::setTraceListener(nullptr, nullptr);
    // Puts the data set's icon back for the tests that follow.
    writeIcon(kIcon);
}

// The maximise box switches a window to full screen, unless only windows
// are allowed or full screen is on already; Alt+Enter with only windows
// allowed can only leave full screen. Each switch is stored in the settings
// and asked of the renderer, which makes it at its next restore.
TEST_F(EngineTest, TheMaximiseBoxAndAltEnterKeepToOnlyWindowed)
{
    Platform::Message maximise;
    maximise.type = Platform::MessageType::SysCommand;
    maximise.param = Platform::sysMaximise;
    Platform::Message altEnter;
    altEnter.type = Platform::MessageType::SysKeyDown;
    altEnter.param = Platform::vkReturn;
    const struct {
        const char* what;
        const Platform::Message& message;
        bool onlyWindowed;
        bool fullscreen;
        bool fullscreenAfter;
        bool updateAsked;
    } cases[] = {
        {"maximise from a window", maximise, false, false, true, true},
        {"maximise with only windows", maximise, true, false, false, false},
        {"maximise in full screen", maximise, false, true, true, false},
        {"Alt+Enter in a window", altEnter, false, false, true, true},
        {"Alt+Enter in a window with only windows", altEnter, true, false, false, false},
        {"Alt+Enter in full screen with only windows", altEnter, true, true, false, true},
    };
    struct cRestore {
        ~cRestore()
        {
            // A destructor runs even when an ASSERT ends the test early, so the constants and
            // settings are always restored for the other tests.
            writeConstants("");
            std::error_code ec;
            fs::remove(userFile("sys/settings.xml"), ec);
        }
    } restore;
    EngineStartParams params = testParams();
    params.m_no_sound = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeConstants(c.onlyWindowed ? R"(<graphics only_windowed="1"/>)" : "");
        writeFile(userFile("sys/settings.xml"), std::string(R"(<main><graphics fullscreen=")") + (c.fullscreen ? "1" : "0") + R"("/></main>)");
        params.m_window = nullptr;
        Engine::cEngine engine(params);
        Engine::iGraphics* graphics = Engine::iGraphics::s_instance;
        ASSERT_EQ(graphics->isFullscreen(), c.fullscreen);
        ASSERT_FALSE(graphics->isWindowUpdateRequested());
        Engine::mainWindowProc(engine.getWindowHandle(), c.message);
        // Starts opposite the expected value so that a getBool which writes nothing cannot pass.
        bool fullscreen = !c.fullscreenAfter;
        EXPECT_TRUE(Engine::iSettings::s_instance->getBool("graphics", "fullscreen", fullscreen));
        EXPECT_EQ(fullscreen, c.fullscreenAfter);
        // A switch asks the renderer for a window update, while a refused switch or a maximise
        // already in full screen asks nothing.
        EXPECT_EQ(graphics->isWindowUpdateRequested(), c.updateAsked);
    }
}

TEST_F(EngineTest, SecondEngineIsRefused)
{
    EngineStartParams params = testParams();
    Engine::cEngine engine(params);
    EngineStartParams second = testParams();
    try {
        Engine::cEngine other(second);
        FAIL() << "no exception";
    } catch (const char* text) {
        EXPECT_STREQ(text, "Object already exist.");
    }
    EXPECT_EQ(Engine::iEngine::s_instance, &engine);
    // The refused engine writes no window back into its record.
    EXPECT_EQ(second.m_window, nullptr);
}

TEST_F(EngineTest, RunCallsInitRunsFramesUntilQuitThenShutdown)
{
    EngineStartParams params = testParams();
    Engine::cEngine engine(params);
    // runMainLoop ran init, three frames until postQuit, then shutdown, and returns shutdown's
    // false.
    EXPECT_FALSE(engine.runMainLoop()); // the shutdown callback's result
    EXPECT_TRUE(g_initCalled);
    EXPECT_EQ(g_frames, 3);
    EXPECT_TRUE(g_shutdownSawLogic);
}

TEST_F(EngineTest, LogicQuitAsksTheGameThroughTheWindow)
{
    EngineStartParams params = testParams();
    Engine::cEngine engine(params);
    Engine::iLogic::s_instance->quit();
    // quit reaches the game through the window as a single call of onCloseRequest.
    EXPECT_EQ(closeRequests(), 1);
}

TEST_F(EngineTest, StartAndShutdownWithoutCallbacksSucceed)
{
    EngineStartParams params("", nullptr, nullptr, nullptr, nullptr, nullptr);
    params.m_single_instance = false;
    Engine::cEngine engine(params);
    // With no callbacks, start and shutdown both succeed.
    EXPECT_TRUE(engine.start());
    EXPECT_TRUE(engine.shutdown());
}

} // namespace

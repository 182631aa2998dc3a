/*
 * Plays the picture story. The constructor fetches the comics file, and load builds a fresh widget
 * manager holding a skip button and one hidden image per frame. Each update starts the current
 * frame's sound once, lets the widget manager report a skip click, and moves to the next frame on
 * a new pointer press or when the frame timer passes the frame duration. g_comicsPointerWasDown
 * carries the pointer state from one update to the next, so a held press advances only one frame.
 */
#include "app/comics.h"

#include <algorithm>
#include <sstream>

#include "gui/pointer.h"
#include "game/gamesounds.h"
#include "gfx/xmlvalues.h"
#include "gui/button.h"
#include "gui/image.h"
#include "gui/manager.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

cComics* g_comics = nullptr;
bool g_comicsPointerWasDown = false;

namespace {

constexpr std::int32_t kFirstFrameId = 2;
constexpr std::int32_t kSkipId = 1;
constexpr std::int32_t kCentreAnchor = 4;

// Only the first whitespace-separated word of the music path is kept; blank text gives an empty
// name, which plays nothing.
std::string firstWord(const std::string& text)
{
    std::istringstream words(text);
    std::string word;
    words >> word;
    return word;
}

} // namespace

cComics::cComics()
{
    setLoadAllAtOnce(true);
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    const Engine::iXML* document = nullptr;
    try {
        document = resources != nullptr ? resources->getXML(kFileName) : nullptr;
    } catch (const char* error) {
        Engine::trace("(EE) %s: %s", kFileName, error != nullptr ? error : "");
    }
    if (document == nullptr) {
        // Without its file the story is an empty screen that a click ends.
        m_gui = std::make_unique<guiManager>();
        return;
    }
    load(*document);
    // The document is released only after load, which reads its nodes.
    resources->releaseResource(kFileName);
}

cComics::~cComics() = default;

void cComics::precache() { collectResources(); }

void cComics::load(const Engine::iXML& root)
{
    m_gui = std::make_unique<guiManager>();
    m_frameSounds.clear();
    m_frameCount = 0;
    m_frameDuration = kDefaultFrameDuration;
    m_currentFrame = kFirstFrameId;
    Engine::iXML* frames = nullptr;
    if (root.getChild("frames", frames) && frames != nullptr)
        loadFrames(*frames);
    m_background = std::make_unique<guiImage>(0, &root, "background");
    m_gui->addObject(new guiButton(kSkipId, &root, "btnskipcomics"));
}

void cComics::loadFrames(const Engine::iXML& frames)
{
    gfxReadInt(frames, L"frame_count", m_frameCount);
    gfxReadFloat(frames, L"frame_duration", m_frameDuration);
    // A count past the children present names frames without a picture: they get no widget and no sound name.
    const std::size_t present = std::min(static_cast<std::size_t>(std::max(m_frameCount, 0)), frames.getNamedCount());
    for (std::size_t i = 0; i < present; ++i) {
        Engine::iXML* child = nullptr;
        if (!frames.getChildAt(i, child) || child == nullptr)
            break;
        auto* image = new guiImage(kFirstFrameId + static_cast<std::int32_t>(i), *child);
        image->setAnchor(kCentreAnchor);
        image->setVisibleFlag(false);
        m_gui->addObject(image);
        std::string music;
        gfxReadString(*child, L"music_path", music);
        m_frameSounds.push_back(firstWord(music));
    }
    m_gui->setVisible(kFirstFrameId, true);
}

void cComics::startFrameSound()
{
    // Set before the checks so that a frame without a sound is not tried again on every update.
    m_soundStarted = true;
    // Maps the widget id to its sound slot: widget 3 uses index 1.
    const auto index = static_cast<std::size_t>(m_currentFrame - kFirstFrameId);
    if (index >= m_frameSounds.size() || m_frameSounds[index].empty())
        return;
    if (g_gameSoundManager != nullptr)
        g_gameSoundManager->play(m_frameSounds[index].c_str(), false);
}

bool cComics::advance()
{
    // With no frames at all the first advance ends the story too.
    if (m_currentFrame + 1 >= m_frameCount + kFirstFrameId) {
        // With 3 frames (widgets 2 to 4), an advance from widget 4 tests 5 >= 5 and ends the
        // story.
        m_finished = true;
        m_soundStarted = false;
        return false;
    }
    m_gui->setVisible(m_currentFrame, false);
    ++m_currentFrame;
    m_gui->setVisible(m_currentFrame, true);
    // Each frame gets its full duration from the moment it appears.
    m_frameTimer = 0.0f;
    m_soundStarted = false;
    return true;
}

void cComics::update(float dt)
{
    if (m_paused || m_finished)
        return;
    if (!m_soundStarted)
        startFrameSound();
    if (m_gui->update(dt) == kSkipId) {
        m_finished = true;
        return;
    }
    m_frameTimer += dt;
    // Counts only the update on which the pointer goes down; a press that is held does not keep
    // advancing.
    const bool pressed = isPointerDownUnconsumed(0) && !g_comicsPointerWasDown;
    if ((pressed || m_frameTimer > m_frameDuration) && !advance())
        return;
    g_comicsPointerWasDown = isPointerDownUnconsumed(0);
}

void cComics::draw()
{
    if (m_background)
        m_background->render();
    // Drawing does not depend on the paused flag.
    m_gui->render();
}

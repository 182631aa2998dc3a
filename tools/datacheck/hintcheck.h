#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gfx/types.h"

namespace Engine {
class cStringManager;
class iFileManager;
class iXML;
}

namespace DataCheck {

/** A window size the game is played at. */
struct sScreen {
    int width;
    int height;
};

/** The default window, the level's own size, a wide window and a wide full screen. */
inline constexpr sScreen kPlayedScreens[] = {{800, 600}, {1024, 768}, {1280, 800}, {1920, 1080}};

/** The game's screen size while it lives, and back. */
class cScreenSize final {
public:
    cScreenSize(int width, int height);
    ~cScreenSize();
    cScreenSize(const cScreenSize&) = delete;
    cScreenSize& operator=(const cScreenSize&) = delete;

private:
    int m_width;
    int m_height;
};

/** The strings the fonts translate their keys with, made for a check when the start-up's are gone. */
class cFontStrings final {
public:
    explicit cFontStrings(Engine::iFileManager& files);
    ~cFontStrings();
    cFontStrings(const cFontStrings&) = delete;
    cFontStrings& operator=(const cFontStrings&) = delete;

private:
    std::unique_ptr<Engine::cStringManager> m_strings;
};

/** The first "out" picture of a button element, however its states are grouped; null without one. */
const Engine::iXML* buttonImage(const Engine::iXML* button);

/** A named area of the screen. */
struct sScreenArea {
    std::string name;
    gfxRect box;
};

/** Whether two areas share pixels. */
bool overlaps(const gfxRect& a, const gfxRect& b);
/** Whether the inner area lies whole in the outer one. */
bool contains(const gfxRect& outer, const gfxRect& inner);
/** Whether the area lies whole in a window of that size. */
bool insideScreen(const gfxRect& box, int width, int height);

/**
 * The bubbles (each body, then its arrow) of the hints that point at the
 * mission's HUD buttons (pause and speed-up) on a window of that size,
 * placed as the tooltip places them ("common/tooltip.xml" and the buttons of
 * "game/game.xml"); none without those files.
 */
std::vector<sScreenArea> hudHintBubbles(Engine::iFileManager& files, int width, int height);

/**
 * The HUD hints' bubbles on every played window size: whole on the screen,
 * clear of the HUD's buttons and, for the pause hint, of the paused
 * caption; and the texts of the mission's lesson hints fit their bubbles
 * without shrinking.
 * One "file: element: fault" line per problem.
 */
std::vector<std::string> checkHintPlaces(Engine::iFileManager& files);

} // namespace DataCheck

/*
 * Lays out the battle HUD's menu, pause and speed-up buttons and the bubbles of the hints that
 * point at them. It reports bubbles that leave the screen or cover a button or the paused caption,
 * plus mission hints whose text would shrink. cHudLayout loads the tooltip and game layouts, and
 * place positions buttons and bubbles for the current screen size, which cScreenSize sets for its
 * lifetime and then restores. checkHintPlaces repeats the layout for each played screen size, with
 * decoded textures and translated strings in place so fonts measure as they do in the game.
 */
#include "hintcheck.h"

#include <cmath>
#include <memory>

#include "config/cstringmanager.h"
#include "decodedtextures.h"
#include "filechecker.h"
#include "filemanager.h"
#include "gfx/font.h"
#include "gfx/renderer.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "stringmanager.h"
#include "textconv.h"
#include "ui/tooltip.h"
#include "ui/tooltipback.h"
#include "xmldocument.h"

namespace DataCheck {

namespace {

using Engine::iXML;
using Engine::xmlChild;

constexpr const char* kGameFile = "game/game.xml";
// Hints are indices into the tooltip file's "tips" children.
constexpr int kPauseHint = 2;
constexpr int kSpeedUpHint = 9;
/** The hints of the mission's lessons, read while the battle waits: their texts show whole. */
constexpr int kMissionHints[] = {2, 5, 6, 9, 10};

/** Where the image stands on the screen: its anchored position, less its hotspot, its size. */
gfxRect imageArea(const gfxSprite& image, Engine::cVector2& anchored)
{
    // The anchored point is handed back through the parameter so a bubble can point at it. For
    // example, an anchored point (100, 50) with hotspot (16, 16) and a 32 x 32 scaled size gives
    // the rectangle from (84, 34) to (116, 66).
    anchored = image.getPosition();
    image.applyAnchorToPoint(anchored);
    return {anchored.x - static_cast<float>(image.getHotspot().x), anchored.y - static_cast<float>(image.getHotspot().y),
            static_cast<float>(image.getScaledWidth()), static_cast<float>(image.getScaledHeight()), false};
}

struct sHudButton {
    const char* element;
    const char* name;
    int hint;
};
// A hint of -1 means the button has no bubble; it is still laid out so that bubbles can be tested
// against it.
constexpr sHudButton kHudButtons[] = {{"btnback", "menu button", -1}, {"btnpause", "pause button", kPauseHint},
                                      {"btnspeedup", "speed-up button", kSpeedUpHint}};

/** The HUD's buttons and the bubbles of the hints that point at them, on the current screen size. */
class cHudLayout {
public:
    explicit cHudLayout(Engine::iFileManager& files) : m_files(files)
    {
        // If either file is missing the layout stays unready, and every caller then reports
        // nothing.
        if (!files.isIndexed(cToolTip::kFileName) || !files.isIndexed(kGameFile))
            return;
        m_tooltip = std::make_unique<Engine::cXML>(cToolTip::kFileName);
        m_game = std::make_unique<Engine::cXML>(kGameFile);
    }

    bool ready() const { return m_tooltip && m_game; }

    /** The buttons' areas and the hints' bubbles. */
    void place(std::vector<sScreenArea>& buttons, std::vector<sScreenArea>& bubbles) const
    {
        // One bubble object serves every hint, and placePointer repositions it before each pair of
        // areas is read.
        cToolTipBack bubble(1, m_tooltip.get(), "background");
        for (const sHudButton& entry : kHudButtons) {
            const iXML* out = buttonImage(xmlChild(m_game.get(), entry.element));
            if (out == nullptr)
                continue;
            const gfxSprite image(*out);
            Engine::cVector2 point;
            buttons.push_back({entry.name, imageArea(image, point)});
            float width = 0.0f;
            // A button without a hint, or whose hint is absent from "tips", adds only its own
            // area.
            if (entry.hint < 0 || !hintWidth(entry.hint, width))
                continue;
            bubble.placePointer(&point, width);
            gfxRect body, arrow;
            bubble.getAreas(body, arrow);
            // Each bubble adds two areas, body and arrow, under the same name, so one hint can be
            // reported twice for the same fault.
            bubbles.push_back({"hint " + std::to_string(entry.hint), body});
            bubbles.push_back({"hint " + std::to_string(entry.hint), arrow});
        }
    }

    /** The paused caption's text, its pen on its anchored position. */
    bool pausedCaption(gfxRect& box) const
    {
        const iXML* node = xmlChild(m_game.get(), "btnpausetitle");
        if (node == nullptr)
            return false;
        gfxFont font(*node);
        const std::wstring text = font.translate(gfxAttribute(*node, L"string"));
        Engine::cVector2 pen = font.getPosition();
        font.applyAnchorToPoint(pen);
        const float width = font.measureWidth(text, 0);
        // Align 0 centres the text on the pen, 2 ends it there, and anything else starts it there:
        // width 80 at pen x 400 gives a left edge of 360, 320 or 400.
        const float left = font.getAlign() == 0 ? pen.x - width / 2.0f : font.getAlign() == 2 ? pen.x - width : pen.x;
        const float height = font.getLineHeight();
        // The box starts one line height above the pen and is 1.25 line heights tall.
        box = {left, pen.y - height, width, height * 1.25f, false};
        return true;
    }

    /** Whether each mission hint's text fits its bubble's text box at full size. */
    void checkTexts(std::vector<std::string>& problems) const
    {
        // Without the bubble's text element there is nothing to measure; the middle piece is
        // optional, and without it the width is not rounded.
        const iXML* text = xmlChild(xmlChild(xmlChild(m_tooltip.get(), "background"), "background_up"), "text");
        const iXML* middle = xmlChild(xmlChild(xmlChild(m_tooltip.get(), "background"), "background_up"), "middle");
        if (text == nullptr)
            return;
        float step = 0.0f;
        if (middle != nullptr)
            step = static_cast<float>(gfxSprite(*middle).getScaledWidth());
        for (const int id : kMissionHints) {
            float width = 0.0f;
            const iXML* tip = hint(id);
            if (tip == nullptr || !hintWidth(id, width))
                continue;
            // The bubble rounds its width up to whole middle pieces.
            if (step > 0.0f)
                width = step * std::ceil(width / step);
            // A fresh font per hint, sized to the rounded width at its own height, auto-scales the
            // text, and a multiplier below 1 means the text shrank. With a 40 wide middle piece, a
            // width of 130 is tested as 160.
            gfxFont font(*text);
            font.setSize({width, font.getSize().y});
            font.setAutoScale(true);
            font.setString(gfxAttribute(*tip, L"text"));
            if (font.getMultiplier() < 1.0f)
                problems.push_back(std::string(cToolTip::kFileName) + ": hint " + std::to_string(id) +
                                   ": its text does not fit the bubble and shrinks: widen the bubble or shorten the text");
        }
    }

private:
    const iXML* hint(int id) const
    {
        iXML* tip = nullptr;
        const iXML* tips = xmlChild(m_tooltip.get(), "tips");
        // Hints are addressed by child index, so the order of the "tips" children decides which
        // hint an id names.
        return tips != nullptr && tips->getChildAt(static_cast<size_t>(id), tip) ? tip : nullptr;
    }

    bool hintWidth(int id, float& width) const
    {
        const iXML* tip = hint(id);
        // The default width applies when the tip has no "width"; a false result still means the
        // tip itself is absent.
        width = cToolTip::kDefaultHintWidth;
        if (tip == nullptr)
            return false;
        gfxReadFloat(*tip, L"width", width);
        return true;
    }

    Engine::iFileManager& m_files;
    std::unique_ptr<Engine::cXML> m_tooltip;
    std::unique_ptr<Engine::cXML> m_game;
};

} // namespace

cFontStrings::cFontStrings(Engine::iFileManager& files)
{
    if (Engine::iStringManager::s_instance == nullptr && files.isIndexed("sys/strings.xml"))
        m_strings = std::make_unique<Engine::cStringManager>("sys/strings.xml");
}

cFontStrings::~cFontStrings() = default;

const Engine::iXML* buttonImage(const Engine::iXML* button)
{
    const iXML* images = xmlChild(button, "button");
    if (const iXML* out = xmlChild(images, "out"))
        return out;
    return xmlChild(xmlChild(images, "group"), "out");
}

// Saves the global screen size and sets the given one, and the destructor restores it, so nested
// sizes unwind in reverse order.
cScreenSize::cScreenSize(int width, int height) : m_width(g_screenWidth), m_height(g_screenHeight)
{
    g_screenWidth = width;
    g_screenHeight = height;
}

cScreenSize::~cScreenSize()
{
    g_screenWidth = m_width;
    g_screenHeight = m_height;
}

bool overlaps(const gfxRect& a, const gfxRect& b)
{
    // The comparisons are strict, so rectangles that only share an edge do not overlap, and an
    // empty rectangle overlaps nothing.
    return !a.empty && !b.empty && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool contains(const gfxRect& outer, const gfxRect& inner)
{
    // Touching edges count as inside, and an empty rectangle is neither inside nor outside.
    return !outer.empty && !inner.empty && inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

bool insideScreen(const gfxRect& box, int width, int height)
{
    // Only the rectangle's coordinates count; its empty flag is not tested.
    return box.x >= 0.0f && box.y >= 0.0f && box.x + box.width <= static_cast<float>(width) && box.y + box.height <= static_cast<float>(height);
}

// The screen size is set after the layout files load and is restored when this returns; the
// buttons are placed but not returned.
std::vector<sScreenArea> hudHintBubbles(Engine::iFileManager& files, int width, int height)
{
    const cHudLayout hud(files);
    std::vector<sScreenArea> buttons, bubbles;
    if (!hud.ready())
        return bubbles;
    const cScreenSize screen(width, height);
    hud.place(buttons, bubbles);
    return bubbles;
}

std::vector<std::string> checkHintPlaces(Engine::iFileManager& files)
{
    std::vector<std::string> problems;
    // The fonts measure their texts by their textures' sizes, and translate them.
    const cDecodedTextures textures;
    const cFontStrings strings(files);
    // The files are loaded once and laid out again for every screen size.
    const cHudLayout hud(files);
    if (!hud.ready())
        return problems;
    const std::string file = cToolTip::kFileName;
    for (const sScreen& size : kPlayedScreens) {
        const cScreenSize screen(size.width, size.height);
        const std::string on = " on a " + std::to_string(size.width) + " x " + std::to_string(size.height) + " window";
        std::vector<sScreenArea> buttons, bubbles;
        hud.place(buttons, bubbles);
        gfxRect caption;
        const bool hasCaption = hud.pausedCaption(caption);
        for (const sScreenArea& bubble : bubbles) {
            if (!insideScreen(bubble.box, size.width, size.height))
                problems.push_back(file + ": " + bubble.name + ": its bubble leaves the screen" + on);
            for (const sScreenArea& button : buttons)
                if (overlaps(bubble.box, button.box))
                    problems.push_back(file + ": " + bubble.name + ": its bubble covers the " + button.name + on);
            // Only the pause hint is tested against the paused caption.
            if (hasCaption && bubble.name == "hint " + std::to_string(kPauseHint) && overlaps(bubble.box, caption))
                problems.push_back(file + ": " + bubble.name + ": its bubble covers the paused caption of " + kGameFile + on);
        }
    }
    // Text fit is checked once, outside the screen-size loop, with the original screen size
    // restored.
    hud.checkTexts(problems);
    return problems;
}

} // namespace DataCheck

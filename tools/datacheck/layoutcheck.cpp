/*
 * Checks the screen layouts at an 800 by 600 window. Main-menu button captions must stay clear of
 * their face's rim and icon, panel-dialog buttons must stay inside the panel's frame, and the
 * shop's column texts must not be hidden by a locked state's padlock or cut by its veil. One
 * cLayoutChecker gathers every "file: element: fault" line. checkScreenLayouts first sets up the
 * decoded textures, the font strings and the screen size, which stay alive while the three checks
 * run, because fonts measure and translate through them.
 */
#include "layoutcheck.h"

#include <algorithm>
#include <memory>

#include "decodedtextures.h"
#include "filemanager.h"
#include "gfx/font.h"
#include "gfx/xmlvalues.h"
#include "hintcheck.h"
#include "image.h"
#include "narrowstring.h"
#include "resource/bytereader.h"
#include "textconv.h"
#include "xmldocument.h"

namespace DataCheck {

namespace {

using Engine::iXML;
using Engine::xmlChild;

// The window every layout is judged at. centredCorner centres panels on it, and checkScreenLayouts
// sets the game's screen to it.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
/** What a caption keeps clear of its face's rounded rim. */
constexpr float kRim = 8.0f;
/** What a caption keeps clear of its face's icon. */
constexpr float kIconGap = 4.0f;
/** The menu panels' gold rim and the thin line inside it, with a little air. */
constexpr float kPanelFrame = 16.0f;
/** The alpha from which a veil's pixel is part of its padlock rather than the veil. */
constexpr int kPadlockAlpha = 200;

constexpr const char* kMainMenu = "mainmenu/mainmenu.xml";
constexpr const char* kShop = "shop_extended/shop_extended_view.xml";
constexpr const char* kPanelDialogs[] = {"mainmenu/profiles.xml", "mainmenu/profile_create.xml"};

// Plain rectangles from corner and size. The last field is left false for every area built here.
gfxRect rectOf(float x, float y, float width, float height) { return {x, y, width, height, false}; }

/** The size of a picture element's "rect". */
bool pictureSize(const iXML& node, float& width, float& height)
{
    gfxRect rect;
    if (!gfxReadRect(node, L"rect", rect))
        return false;
    width = rect.width;
    height = rect.height;
    return true;
}

/** Where a text element's text lies, its pen at origin + its position: one line of the font. */
gfxRect textArea(const iXML& node, const Engine::cVector2& origin)
{
    // The font is read from the element itself, so the caption's own font, position and alignment
    // decide its box.
    gfxFont font(node);
    const std::wstring text = font.translate(gfxAttribute(node, L"string"));
    const float width = font.measureWidth(text, 0), height = font.getLineHeight();
    const Engine::cVector2 pen = origin + font.getPosition();
    // Align 0 centres the text on the pen and 2 ends it there; any other value starts it at the
    // pen. For example, a 100-pixel text with its pen at x 200 starts at 150 when centred and at
    // 100 when right-aligned.
    const float left = font.getAlign() == 0 ? pen.x - width / 2.0f : font.getAlign() == 2 ? pen.x - width : pen.x;
    // The box's top is one line height above the pen, and it reaches a quarter line below the pen.
    return rectOf(left, pen.y - height, width, height * 1.25f);
}

class cLayoutChecker {
public:
    explicit cLayoutChecker(Engine::iFileManager& files) : m_files(files) {}

    // Only "btn" children that have an "out" picture with a size and a non-empty caption are
    // judged. Others are skipped without a report.
    void checkMenuCaptions()
    {
        if (!m_files.isIndexed(kMainMenu))
            return;
        const Engine::cXML menu(kMainMenu);
        iXML* child = nullptr;
        std::string name;
        for (std::size_t i = 0; menu.getChildAt(i, child, &name); ++i) {
            const iXML* out = buttonImage(child);
            const iXML* caption = xmlChild(child, "caption");
            float width = 0.0f, height = 0.0f;
            if (!name.starts_with("btn") || out == nullptr || caption == nullptr || gfxAttribute(*caption, L"string").empty() ||
                !pictureSize(*out, width, height))
                continue;
            // The caption is placed from the face's corner.
            const gfxRect text = textArea(*caption, {});
            // The caption must start at least kRim from the face's left edge, or kIconGap past the
            // icon's right edge when that is further. For example, an icon at x 10 that is 32 wide
            // pushes the limit to 46.
            float left = kRim;
            if (const iXML* icon = xmlChild(out, "icon")) {
                Engine::cVector2 at;
                float iconWidth = 0.0f, iconHeight = 0.0f;
                gfxReadVector(*icon, L"position", at);
                if (pictureSize(*icon, iconWidth, iconHeight))
                    left = std::max(left, at.x + iconWidth + kIconGap);
            }
            // The right limit is the face's width less the rim. A 200-pixel face lets the caption
            // end by 192.
            if (text.x < left || text.x + text.width > width - kRim)
                problem(kMainMenu, name, "its caption is " + std::to_string(static_cast<int>(text.width)) + " pixels wide: it touches the edge of its " +
                                             std::to_string(static_cast<int>(width)) + "-pixel face or its icon");
        }
    }

    void checkPanelButtons()
    {
        for (const char* file : kPanelDialogs) {
            if (!m_files.isIndexed(file))
                continue;
            const Engine::cXML dialog(file);
            const iXML* panel = xmlChild(xmlChild(&dialog, "static"), "panel");
            float width = 0.0f, height = 0.0f;
            if (panel == nullptr || !pictureSize(*panel, width, height))
                continue;
            Engine::cVector2 corner;
            gfxReadVector(*panel, L"position", corner);
            // The usable inside of the panel, inset by the frame on every side. A panel at (100,
            // 50) of 400 by 300 leaves (116, 66) with a size of 368 by 268.
            const gfxRect inside = rectOf(corner.x + kPanelFrame, corner.y + kPanelFrame, width - 2.0f * kPanelFrame, height - 2.0f * kPanelFrame);
            iXML* child = nullptr;
            std::string name;
            for (std::size_t i = 0; dialog.getChildAt(i, child, &name); ++i) {
                const iXML* out = buttonImage(child);
                float w = 0.0f, h = 0.0f;
                if (!name.starts_with("btn") || out == nullptr || !pictureSize(*out, w, h))
                    continue;
                Engine::cVector2 at;
                gfxReadVector(*out, L"position", at);
                // The whole button face, from its position to position plus size, must lie in that
                // inner rectangle. Touching any side of the frame is reported.
                if (at.x < inside.x || at.y < inside.y || at.x + w > inside.x + inside.width || at.y + h > inside.y + inside.height)
                    problem(file, name, "it lies on the panel's frame: keep it " + std::to_string(static_cast<int>(kPanelFrame)) +
                                            " pixels inside the panel");
            }
        }
    }

    void checkShopVeils()
    {
        if (!m_files.isIndexed(kShop))
            return;
        const Engine::cXML shop(kShop);
        const iXML* back = xmlChild(&shop, "shop_back");
        const iXML* tabs = xmlChild(back, "tab_control");
        const iXML* states = xmlChild(&shop, "locked_states");
        if (tabs == nullptr || states == nullptr)
            return;
        // Each column text's screen box, keyed "shop_column[type]/tag" so reports name the column
        // and the text.
        std::vector<std::pair<std::string, gfxRect>> texts;
        // Column texts are placed from the tab control's centred corner, not from each column's
        // own corner.
        const Engine::cVector2 columns = centredCorner(*tabs);
        iXML* column = nullptr;
        for (std::size_t i = 0; tabs->getChildAt(i, column); ++i) {
            const std::string type = toString(column->getAttribute(L"type"));
            iXML* child = nullptr;
            std::string name;
            for (std::size_t k = 0; column->getChildAt(k, child, &name); ++k)
                if (name == "text")
                    texts.emplace_back("shop_column[" + type + "]/" + toString(child->getAttribute(L"tag")), textArea(*child, columns));
        }
        iXML* state = nullptr;
        for (std::size_t i = 0; states->getChildAt(i, state); ++i) {
            const iXML* veil = nullptr;
            iXML* child = nullptr;
            // When several children of a state carry the "veil" tag, the last one found is used.
            for (std::size_t k = 0; state->getChildAt(k, child); ++k)
                if (toString(child->getAttribute(L"tag")) == "veil")
                    veil = child;
            gfxRect lock;
            gfxRect whole;
            // A state is skipped when it has no veil, its texture yields no solid pixels, or it
            // has no rect.
            if (veil == nullptr || !padlock(*veil, lock) || !gfxReadRect(*veil, L"rect", whole))
                continue;
            Engine::cVector2 at;
            gfxReadVector(*veil, L"position", at);
            // The padlock box comes back relative to the veil, so it is moved by the state's
            // centred corner plus the veil's position. The veil keeps its rect's size and is moved
            // to that same corner.
            const Engine::cVector2 corner = centredCorner(*state) + at;
            lock.x += corner.x;
            lock.y += corner.y;
            whole.x = corner.x;
            whole.y = corner.y;
            // Locked states are numbered from 1 in the report, in the order they are listed.
            const std::string number = std::to_string(i + 1);
            for (const auto& [where, area] : texts) {
                // A text the padlock touches is reported for that alone. The half-covered veil
                // case is checked only when the padlock misses the text.
                if (overlaps(lock, area))
                    problem(kShop, where, "the padlock of locked state " + number + " covers it");
                // A text the veil half covers reads as a cut line over the lock.
                else if (overlaps(whole, area) && !contains(whole, area))
                    problem(kShop, where, "the veil of locked state " + number + " covers only part of it");
            }
        }
    }

    // Public so checkScreenLayouts can return the gathered lines once all three checks have run.
    std::vector<std::string> m_problems;

private:
    void problem(const std::string& file, const std::string& element, const std::string& fault)
    {
        m_problems.push_back(file + ": " + element + ": " + fault);
    }

    /** The corner of a panel centred on the window (anchor 4) and moved by its position. */
    static Engine::cVector2 centredCorner(const iXML& node)
    {
        Engine::cVector2 size, at;
        gfxReadVector(node, L"size", size);
        gfxReadVector(node, L"position", at);
        // The panel is centred on the 800 by 600 window, then moved by its position. A 400 by 300
        // panel with no offset has its corner at (200, 150).
        return Engine::cVector2((static_cast<float>(kWidth) - size.x) / 2.0f, (static_cast<float>(kHeight) - size.y) / 2.0f) + at;
    }

    /** The box of the veil's solid pixels, from the veil's corner. */
    bool padlock(const iXML& veil, gfxRect& box) const
    {
        std::string texture = toString(veil.getAttribute(L"texture"));
        gfxRect rect;
        std::vector<uint8_t> bytes;
        Engine::cImage image;
        // The texture must be indexed under its lower-cased name, read whole, decoded and stored
        // as A8R8G8B8. Otherwise there is no padlock and the state is skipped.
        if (!gfxReadRect(veil, L"rect", rect) || !m_files.isIndexed(stringToLower(texture)) || !Engine::readWholeFile(texture, bytes) ||
            !Engine::decodeTextureImage(bytes.data(), bytes.size(), image) || image.format != Engine::ePixelFormat::A8R8G8B8)
            return false;
        // These start out beyond any pixel, so the first solid pixel sets all four bounds. x1
        // stays at -1 when no pixel is solid.
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        for (int y = 0; y < static_cast<int>(rect.height); ++y)
            for (int x = 0; x < static_cast<int>(rect.width); ++x) {
                const int px = static_cast<int>(rect.x) + x, py = static_cast<int>(rect.y) + y;
                // Parts of the rect that run past the image are skipped rather than read.
                if (px >= image.width || py >= image.height)
                    continue;
                // The fourth byte of each 4-byte pixel is compared with kPadlockAlpha. Fainter
                // pixels count as the veil, not the lock.
                if (image.pixels[static_cast<std::size_t>(py) * image.pitch + static_cast<std::size_t>(px) * 4 + 3] < kPadlockAlpha)
                    continue;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        if (x1 < 0)
            return false;
        // The bounds are inclusive, so solid pixels from column 10 to 29 give a box 20 wide. The
        // box is measured from the veil's corner, not the texture's.
        box = rectOf(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1));
        return true;
    }

    Engine::iFileManager& m_files;
};

} // namespace

std::vector<std::string> checkScreenLayouts(Engine::iFileManager& files)
{
    // The fonts measure by their textures' sizes and translate their keys.
    const cDecodedTextures textures;
    // The construction order matters: textures, then strings, then the screen size. All three must
    // outlive the checker's calls, and the screen size is restored when they end.
    const cFontStrings strings(files);
    const cScreenSize screen(kWidth, kHeight);
    cLayoutChecker checker(files);
    checker.checkMenuCaptions();
    checker.checkPanelButtons();
    checker.checkShopVeils();
    return checker.m_problems;
}

} // namespace DataCheck

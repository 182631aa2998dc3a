/*
 * Checks two pieces of GUI data. checkWidgetAtlas decodes the widget atlas and tests that each
 * rectangle in kPieces lies inside the image and has a pixel with nonzero alpha.
 * checkHeroSlotFrame reads the hero slot document and builds its "icon_game_frame" animation,
 * checking the texture and the frame. Both return no problems when the file manager is absent or
 * the data set lacks their data. checkHeroSlotFrame still reports its document as missing once any
 * game file is indexed.
 */
#include "widgetcheck.h"

#include <cstdint>
#include <memory>

#include "filemanager.h"
#include "gfx/animation2.h"
#include "image.h"
#include "narrowstring.h"
#include "resource/bytereader.h"
#include "textconv.h"
#include "ui/towerheroslotbase.h"
#include "xmldocument.h"

namespace DataCheck {

namespace {

constexpr const char* kAtlas = "gui/widgets.png";

// A named rectangle in atlas pixels; x and y are its top-left corner.
struct cPiece {
    const char* name;
    int32_t x, y, width, height;
};

// The rectangles tools/images/make_widgets.py draws and the widget layouts name.
constexpr cPiece kPieces[] = {
    {"button out", 0, 0, 128, 48},     {"button pressed", 0, 48, 128, 48}, {"button disabled", 0, 96, 128, 48},
    {"check box off", 128, 0, 32, 32}, {"check box on", 160, 0, 32, 32},   {"panel", 192, 0, 30, 30},
    {"spinner strip", 0, 144, 128, 32}, {"slider thumb", 224, 0, 32, 32},   {"scroll left", 256, 0, 32, 32},
    {"scroll right", 288, 0, 32, 32},  {"slider track", 224, 40, 240, 16}, {"star", 256, 256, 48, 48},
    {"coin", 304, 256, 48, 48},        {"page dots", 128, 64, 32, 16},     {"empty slot", 168, 64, 72, 72},
    {"hero frame", 248, 64, 112, 56},  {"rank icons", 368, 64, 72, 24},   {"extra slots", 144, 144, 216, 72},
};

// Scans row by row for a nonzero alpha byte, read as the fourth byte of each 4-byte pixel at y *
// pitch + x * 4 + 3. The piece must lie inside the image, which checkWidgetAtlas tests before
// calling this.
bool showsSomething(const Engine::cImage& image, const cPiece& piece)
{
    for (int32_t y = piece.y; y < piece.y + piece.height; ++y)
        for (int32_t x = piece.x; x < piece.x + piece.width; ++x)
            if (image.pixels[static_cast<size_t>(y) * image.pitch + static_cast<size_t>(x) * 4 + 3] != 0)
                return true;
    return false;
}

} // namespace

std::vector<std::string> checkWidgetAtlas()
{
    std::vector<std::string> problems;
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    if (files == nullptr || !files->isIndexed(kAtlas))
        return problems;
    std::vector<uint8_t> bytes;
    Engine::cImage image;
    // An atlas that does not read is already reported with the other textures.
    if (!Engine::readWholeFile(kAtlas, bytes) || !Engine::decodeTextureImage(bytes.data(), bytes.size(), image) ||
        image.format != Engine::ePixelFormat::A8R8G8B8)
        return problems;
    for (const cPiece& piece : kPieces) {
        const std::string where = std::string(kAtlas) + ": " + piece.name + " (" + std::to_string(piece.x) + ", " + std::to_string(piece.y) +
                                  ", " + std::to_string(piece.width) + " x " + std::to_string(piece.height) + ")";
        // For example, "extra slots" ends at 144 + 216 = 360 across and 144 + 72 = 216 down, so
        // the image must be at least 360 x 216.
        if (piece.x + piece.width > image.width || piece.y + piece.height > image.height)
            problems.push_back(where + " lies outside the " + std::to_string(image.width) + " x " + std::to_string(image.height) + " image");
        else if (!showsSomething(image, piece))
            problems.push_back(where + " is fully transparent");
    }
    return problems;
}

std::vector<std::string> checkHeroSlotFrame()
{
    std::vector<std::string> problems;
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    if (files == nullptr)
        return problems;
    std::vector<std::string> game;
    // An empty "game/" listing means a data set without game files, which is not checked.
    files->listIndexed("game/", game, true);
    if (game.empty())
        return problems;
    const std::string name = cTowerHeroSlotBase::kFileName;
    if (!files->isIndexed(name)) {
        problems.push_back(name + ": missing");
        return problems;
    }
    const Engine::cXML document(name);
    Engine::iXML* node = nullptr;
    if (!document.getChild("icon_game_frame", node) || node == nullptr) {
        problems.push_back(name + ": no \"icon_game_frame\": hero slots would show their icons without a frame");
        return problems;
    }
    std::string texture = toString(node->getAttribute(L"texture"));
    std::string key = texture;
    // The lookup uses a lower-cased copy, while the message shows the name as written.
    if (texture.empty() || !files->isIndexed(stringToLower(key)))
        problems.push_back(name + ": \"icon_game_frame\" names the missing texture \"" + texture + "\"");
    // The frame is built from the node by gfxAnimation2 itself, so its frame count and width come
    // from that parse rather than from the attributes.
    const auto frame = std::make_unique<gfxAnimation2>(*node);
    if (frame->getFrameCount() < 1 || frame->getWidth() <= 0)
        problems.push_back(name + ": \"icon_game_frame\" has no frame with a width");
    return problems;
}

} // namespace DataCheck

/*
 * Tests DataCheck::checkDataSet, which reads a data folder and returns a cReport whose problems
 * are lines of the form "path: reason" and whose skipped count covers files of no known kind. Most
 * tests build a small data set in a DataFolder from literal XML, pictures written byte by byte by
 * rawAtlas and rawGrey, and effect, bitmaps and mesh files from the writer libraries. They then
 * compare the report, often after keeping only the lines of the files under test, since other
 * rules fire on sparse fixtures too. The SeededFaults tests instead copy the repository's own data
 * into a GameDataCopy, which must pass with no problem, seed one fault through editFile and the
 * text helpers (findNth, eraseLine, keepPoints, eraseElement, replaceFirst), and look for the
 * expected line whole, as a prefix or as a suffix, as each SeededFault's eMatch says. Nearly every
 * fixture writes kConstants first, because a folder whose constants lack app_directory yields only
 * that one problem.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "datacheck.h"
#include "datafolder.h"
#include "meshfile/meshfile.h"
#include "pfxwriter/bitmapswriter.h"
#include "pfxwriter/pfxwriter.h"

namespace {

namespace fs = std::filesystem;
using datachecktest::DataFolder;
using datachecktest::readSourceFile;

// The smallest constants file the checker accepts: a game element with an app_directory. Without
// that attribute the data set reports a single line on sys/constants.xml, even when a window_title
// is present, so fixtures write this before anything else.
const std::string kConstants = R"(<?xml version="1.0"?><constants><game app_directory="CheckTest"/></constants>)";

// Builds an effect with one emitter, "puff", whose one layer, "sparks", draws shape id 1, and
// whose one shape is the one passed in. The caller only chooses where the shape's pictures come
// from: embedded frames (framed) or an outside bitmaps file (fromBitmaps).
PfxWriter::Effect effectWith(PfxWriter::Shape shape)
{
    // The name and id are overwritten so the layer's shapeId always finds the shape, and so the
    // shape's name matches the "spark" bitmap that sparkSheet stores.
    shape.name = "spark";
    shape.id = 1;
    PfxWriter::Layer layer;
    layer.name = "sparks";
    // Layer and shape are linked only by this id, which must stay equal to the id set on the shape
    // above.
    layer.shapeId = 1;
    PfxWriter::Emitter emitter;
    emitter.name = "puff";
    emitter.layers.push_back(layer);
    PfxWriter::Effect effect;
    effect.shapes.push_back(shape);
    effect.emitters.push_back(emitter);
    return effect;
}

// A shape with one embedded frame holding the given image bytes; the two 1.0f fields are passed as
// they stand. Given the cut half of the logo, the effect written from it is the one blamed as
// effects/cutframe.pfx.
PfxWriter::Shape framed(const std::vector<uint8_t>& image)
{
    PfxWriter::Shape shape;
    shape.frames.push_back({image, 1.0f, 1.0f});
    return shape;
}

// A shape that draws from an outside bitmaps file, named by its path inside the data set. The
// checker opens that file, so a name with no file behind it is reported against the effect, as in
// "fx/other.pfx: bitmaps file fx/none.bmf: cannot be opened".
PfxWriter::Shape fromBitmaps(const std::string& file)
{
    PfxWriter::Shape shape;
    shape.bitmapsFile = file;
    return shape;
}

// Encodes a one-triangle mesh: three vertices, vertex 1 moved along the first axis and vertex 2
// along the second, and the index list 0, 1, 2. The full bytes are a sound mesh file; the same
// bytes less their last six are the broken models/cut.mesh.
std::vector<uint8_t> triangleMesh()
{
    meshfile::Mesh mesh;
    mesh.vertices.resize(3);
    mesh.vertices[1].position[0] = 1.0f;
    mesh.vertices[2].position[1] = 1.0f;
    mesh.indices = {0, 1, 2};
    return meshfile::encodeMesh(mesh);
}

/** A one-frame bitmaps file holding the shape "spark" of effectWith. */
std::vector<uint8_t> sparkSheet()
{
    // A 2 x 2 sheet of four 0xFFFFFFFF pixels holding one bitmap named "spark" with the single
    // frame rectangle {0, 0, 1, 1}. The name is what lets the "spark" shape of effectWith find its
    // picture in this file.
    PfxWriter::BitmapsFile sheet;
    sheet.width = sheet.height = 2;
    sheet.pixels.assign(4, 0xFFFFFFFF);
    PfxWriter::addBitmap(sheet, "spark", {{0.0f, 0.0f, 1.0f, 1.0f}});
    // Whole, these bytes are a sound .bmf; less their last three they become effects/cut.bmf,
    // which the first test expects blamed.
    return PfxWriter::writeBitmapsFile(sheet);
}

// The names of the files the report blames, in report order.
std::vector<std::string> blamed(const DataCheck::cReport& report)
{
    // Keeps the part of each line before its first ": ", the path the line blames:
    // "effects/cut.bmf: truncated" gives "effects/cut.bmf". A line without ": " is kept whole,
    // since substr up to npos takes the rest of the string.
    std::vector<std::string> names;
    for (const std::string& line : report.problems)
        names.push_back(line.substr(0, line.find(": ")));
    return names;
}

// One data set mixing sound files of every kind with one broken file of each kind, and an atlas
// list naming a missing texture. Each broken file must be blamed once and sound ones never. The
// expected order shows per-file lines sorted by path (effects/ before models/ before textures/)
// and the two atlases.xml lines after all of them, though "atlases.xml" would sort first.
TEST(DataCheck, ReportsEachBrokenFileAndPassesTheSoundOnes)
{
    // readSourceFile reads from the source tree. The size floor makes sure half the logo is a real
    // PNG start cut short, not a few header bytes.
    const std::vector<uint8_t> logo = readSourceFile("data/textures/logo.png");
    ASSERT_GT(logo.size(), 64u);
    // The first half of the PNG: a header that looks right and data that stops early. It is used
    // both as textures/cut.png and as the frame of effects/cutframe.pfx.
    const std::vector<uint8_t> cutLogo(logo.begin(), logo.begin() + std::ptrdiff_t(logo.size() / 2));
    std::vector<uint8_t> goodEffect = PfxWriter::write(effectWith(framed(logo)));
    // The sound effect's bytes with one zero byte appended; effects/tailed.pfx is expected blamed,
    // so bytes past the end of an otherwise valid effect count as a fault.
    std::vector<uint8_t> tailedEffect = goodEffect;
    tailedEffect.push_back(0);
    const std::vector<uint8_t> mesh = triangleMesh();

    DataFolder folder;
    // Written first so the data set can be indexed at all; see
    // AFolderWithoutConstantsCannotBeIndexed.
    folder.write("sys/constants.xml", kConstants);
    folder.write("sys/strings.xml", R"(<Strings><s><text>OK</text><translation>OK</translation></s></Strings>)");
    // The same logo is named by the first entry of atlases.xml, which is therefore not reported.
    folder.write("textures/logo.png", logo);
    folder.write("models/tri.mesh", mesh);
    folder.write("effects/good.pfx", goodEffect);
    folder.write("effects/sparks.bmf", sparkSheet());
    // The atlas effect draws from effects/sparks.bmf, written just above, so it passes;
    // effects/lost.pfx below names a .bmf that is never written.
    folder.write("effects/atlas.pfx", PfxWriter::write(effectWith(fromBitmaps("effects/sparks.bmf"))));
    // Not a kind of game data file: it is expected to be the only file counted in report.skipped
    // and to appear in no problem line.
    folder.write("notes.txt", std::string("not game data"));
    // Two entries: one names the existing logo; the other names a texture and a map that were
    // never written, and accounts for the two atlases.xml lines expected at the end of the report.
    folder.write("atlases.xml", R"(<atlases><a Path="textures/logo.png"/><a Path="textures/gone.png" Map="textures/gone.xml"/></atlases>)");
    // The broken ones.
    folder.write("screens/broken.xml", std::string("<screen><button></screen>"));
    // One broken file per kind follows; screens/broken.xml just above holds a button element that
    // is never closed.
    folder.write("textures/cut.png", cutLogo);
    // The length 16 is passed because the literal holds NUL bytes: without it the string would end
    // at the first \0 after "RIFF\x10". What remains is a RIFF/WAVE header that stops right after
    // the "fmt " tag, with no chunk body.
    folder.write("sounds/noise.wav", std::string("RIFF\x10\0\0\0WAVEfmt ", 16));
    // The encoded triangle less its last six bytes, so the mesh file stops short of its end.
    folder.write("models/cut.mesh", std::vector<uint8_t>(mesh.begin(), mesh.begin() + std::ptrdiff_t(mesh.size() - 6)));
    folder.write("effects/tailed.pfx", tailedEffect);
    // Names a bitmaps file that no write creates; the effect itself is well formed.
    folder.write("effects/lost.pfx", PfxWriter::write(effectWith(fromBitmaps("effects/lost.bmf"))));
    folder.write("effects/cutframe.pfx", PfxWriter::write(effectWith(framed(cutLogo))));
    const std::vector<uint8_t> sheet = sparkSheet();
    // The sound bitmaps file less its last three bytes.
    folder.write("effects/cut.bmf", std::vector<uint8_t>(sheet.begin(), sheet.end() - 3));

    // checkDataSet takes the folder's root as a path string and reads every file under it.
    const DataCheck::cReport report = DataCheck::checkDataSet(folder.base());

    // The blamed paths in report order; printing the problems makes a failure readable without
    // rerunning.
    EXPECT_EQ(blamed(report), (std::vector<std::string>{
                                  "effects/cut.bmf", "effects/cutframe.pfx", "effects/lost.pfx", "effects/tailed.pfx", "models/cut.mesh",
                                  "screens/broken.xml", "sounds/noise.wav", "textures/cut.png",
                                  "atlases.xml", "atlases.xml"}))
        << ::testing::PrintToString(report.problems);
    // Only notes.txt is of no known kind.
    EXPECT_EQ(report.skipped, 1u); // notes.txt
    // Every line must carry a reason after the path and its ": ", not a bare file name.
    for (const std::string& line : report.problems)
        EXPECT_GT(line.size(), line.find(": ") + 2) << "a problem without a reason: " << line;
}

// The difficulty, score-range and world-record checks go through the game state's own loading.
// With four score ranges, no complexity file and no world in game_configs.xml, four such lines are
// expected; with easy and hard factors, five ranges and world 0 they all go away.
TEST(DataCheck, TheGameStateFilesLoadThroughTheGameState)
{
    DataFolder folder;
    folder.write("sys/constants.xml", kConstants);
    folder.write("game/mission_score_ranges.xml", std::string(R"(<r><a value_max="0"/><a value_max="1"/><a value_max="2"/><a value_max="3"/></r>)"));
    folder.write("game/game_configs.xml", std::string("<c><worlds/></c>"));
    // The layout rules report on these files too; only the game state's own findings count here.
    const auto gameStateLines = [&] {
        // The whole data set is checked again on each call, so the lambda reflects the files as
        // they stand after the rewrites below.
        std::vector<std::string> lines = DataCheck::checkDataSet(folder.base()).problems;
        // Keeps only lines naming difficulty factors, score ranges or a world record; the layout
        // rules also report on these sparse game files.
        std::erase_if(lines, [](const std::string& line) {
            return line.find("difficulty factors") == std::string::npos && line.find("score ranges") == std::string::npos &&
                   line.find("world record") == std::string::npos;
        });
        return lines;
    };
    EXPECT_EQ(gameStateLines().size(), 4u) << ::testing::PrintToString(gameStateLines());

    // Writing a path again replaces its file; after these three writes the game state finds
    // nothing to report.
    folder.write("game/complexity.xml", std::string(R"(<c><easy factor_health="1"/><hard factor_health="2"/></c>)"));
    // Five bare ranges are accepted where four with value_max were not: the seeded "four score
    // ranges" fault shows the rule as "4 ranges, 5 needed".
    folder.write("game/mission_score_ranges.xml", std::string("<r><a/><a/><a/><a/><a/></r>"));
    // A single world entry, number 0, is enough for the world-record check.
    folder.write("game/game_configs.xml", std::string(R"(<c><worlds><w world_number="0"/></worlds></c>)"));
    EXPECT_TRUE(gameStateLines().empty()) << ::testing::PrintToString(gameStateLines());
}

// Entries of particles.xml must name effects that exist in the data set and hold an emitter, each
// needs a name and a filename, and particlesSimplified/particles.xml needs an entry for every
// named effect of the main list. Effects are also checked as files, listed or not.
TEST(DataCheck, EffectListEntriesMustNameEffectsThatPlayAndTheSimplifiedListEveryName)
{
    // A default Effect has no emitter; written out it is a readable file with nothing to play.
    PfxWriter::Effect noEmitter;
    DataFolder folder;
    folder.write("sys/constants.xml", kConstants);
    folder.write("fx/good.pfx", PfxWriter::write(effectWith(fromBitmaps("fx/sparks.bmf"))));
    folder.write("fx/sparks.bmf", sparkSheet());
    folder.write("fx/silent.pfx", PfxWriter::write(noEmitter));
    // other.pfx is in no list but is still checked as a file; its missing bitmaps file gives the
    // first expected line, ahead of every list line.
    folder.write("fx/other.pfx", PfxWriter::write(effectWith(fromBitmaps("fx/none.bmf"))));
    // Entries are numbered from 1 in the report: entry 2 names a file never written, entry 3 the
    // emitterless effect, and entry 4 lacks a name, so its name is printed as an empty quoted
    // string.
    folder.write("particles/particles.xml", std::string(R"(<effects><particles>)"
                                                        R"(<effect name="good" filename="fx/good.pfx"/>)"
                                                        R"(<effect name="gone" filename="fx/gone.pfx"/>)"
                                                        R"(<effect name="silent" filename="fx/silent.pfx"/>)"
                                                        R"(<effect filename="fx/good.pfx"/>)"
                                                        R"(</particles></effects>)"));
    // The simplified list needs the name, not the same file: "silent" pointing at good.pfx passes,
    // only "gone" lacks an entry, and the nameless entry 4 is asked for nowhere.
    folder.write("particlesSimplified/particles.xml", std::string(R"(<effects><particles>)"
                                                                 R"(<effect name="good" filename="fx/good.pfx"/>)"
                                                                 R"(<effect name="silent" filename="fx/good.pfx"/>)"
                                                                 R"(</particles></effects>)"));
    const DataCheck::cReport report = DataCheck::checkDataSet(folder.base());
    // The exact report: the file line first, then the main list's entries in order, then the
    // simplified list.
    EXPECT_EQ(report.problems, (std::vector<std::string>{
                                   "fx/other.pfx: bitmaps file fx/none.bmf: cannot be opened",
                                   "particles/particles.xml: entry 2 (\"gone\"): fx/gone.pfx: not in the data set",
                                   "particles/particles.xml: entry 3 (\"silent\"): fx/silent.pfx: holds no emitter to play",
                                   "particles/particles.xml: entry 4 (\"\"): needs \"name\" and \"filename\"",
                                   "particlesSimplified/particles.xml: no entry for \"gone\"",
                               }));
}

// A window_title does not stand in for app_directory: exactly one problem is expected, on
// sys/constants.xml.
TEST(DataCheck, AppDirectoryIsRequiredEvenWhenTheTitleWouldDo)
{
    DataFolder folder;
    folder.write("sys/constants.xml", std::string(R"(<constants><game window_title="CheckTest"/></constants>)"));
    const DataCheck::cReport report = DataCheck::checkDataSet(folder.base());
    ASSERT_EQ(report.problems.size(), 1u);
    // rfind with position 0 can match only at the start, so this asks that the line begin with the
    // constants path.
    EXPECT_EQ(report.problems[0].rfind("sys/constants.xml: ", 0), 0u) << report.problems[0];
}

// A constants file cut mid-tag gives one line, its parse error, and that line must not be the
// app_directory complaint.
TEST(DataCheck, ACutConstantsFileGetsItsParseError)
{
    DataFolder folder;
    folder.write("sys/constants.xml", std::string(R"(<constants><graphics width="800"/><ga)"));
    const DataCheck::cReport report = DataCheck::checkDataSet(folder.base());
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0].rfind("sys/constants.xml: ", 0), 0u) << report.problems[0];
    // The parse error replaces, rather than joins, the missing-attribute line.
    EXPECT_EQ(report.problems[0].find("app_directory"), std::string::npos) << report.problems[0];
}

/** The raw texture format (read whatever the file is called): opaque white but where `clear` says. */
std::vector<uint8_t> rawAtlas(uint16_t width, uint16_t height, const std::function<bool(int, int)>& clear)
{
    // Eight header bytes, "RAW" and a zero, then width and height as 16-bit little-endian values:
    // a width of 512 is stored as 0x00, 0x02. Pixels follow row by row, four bytes each: white,
    // with alpha 0 where clear(x, y) holds and 0xFF elsewhere. The checker reads this format
    // whatever the file's name, so it is written under .png and .raw names alike.
    std::vector<uint8_t> bytes{'R', 'A', 'W', 0, uint8_t(width & 0xFF), uint8_t(width >> 8), uint8_t(height & 0xFF), uint8_t(height >> 8)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (uint8_t b : {uint8_t(0xFF), uint8_t(0xFF), uint8_t(0xFF), uint8_t(clear(x, y) ? 0 : 0xFF)})
                bytes.push_back(b);
    return bytes;
}

/** An opaque grey picture, its brightness by pixel. */
std::vector<uint8_t> rawGrey(uint16_t width, uint16_t height, const std::function<int(int, int)>& shade)
{
    // Same header; each pixel is shade(x, y) in all three colour bytes with alpha 0xFF, so the
    // picture is opaque grey.
    std::vector<uint8_t> bytes{'R', 'A', 'W', 0, uint8_t(width & 0xFF), uint8_t(width >> 8), uint8_t(height & 0xFF), uint8_t(height >> 8)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The clamp keeps a shade outside 0..255 from wrapping when cast to a byte.
            const auto v = static_cast<uint8_t>(std::clamp(shade(x, y), 0, 255));
            for (uint8_t b : {v, v, v, uint8_t(0xFF)})
                bytes.push_back(b);
        }
    return bytes;
}

// A flat square of one grey, framed by a dark rim and a light bevel, is reported on a battlefield
// texture; a face with grain, a round shape of the same rings, and the same square in a texture
// under textures/ are not.
TEST(DataCheck, FlatPlaceholderSquaresOnTheBattlefieldAreReported)
{
    // Grainy ground; at (40, 40) a 48-pixel square of a dark rim, a light bevel and a flat face.
    const auto ground = [](int x, int y) { return 110 + ((x * 7 + y * 13) % 5) * 6 - 12; };
    // The ground ranges from 98 to 122: (7x + 13y) % 5 is 0..4, times 6, plus 98. bevelled draws a
    // square spanning 40 to 87 on both axes, 48 pixels; border is the distance to the square's
    // nearest edge and is negative outside it, where the ground shows.
    const auto bevelled = [&](int x, int y, int face) {
        const int border = std::min({x - 40, y - 40, 87 - x, 87 - y});
        if (border < 0)
            return ground(x, y);
        // Borders 0 to 2 are the rim (128), 3 to 5 the bevel (170), 6 and up the face. The
        // expected "42 x 42 at (43, 43)" is everything inside the rim: border 3 first holds at x =
        // 43 and last at x = 84 (87 - 84 = 3), which spans 42 pixels.
        return border < 3 ? 128 : border < 6 ? 170 : face;
    };
    DataFolder folder;
    folder.write("sys/constants.xml", kConstants);
    // A face of one shade, 161: the only file expected to be reported.
    folder.write("game/textures/placeholder.raw", rawGrey(128, 128, [&](int x, int y) { return bevelled(x, y, 161); }));
    // The face varies from 140 to 188 in steps of 8, so it is not flat.
    folder.write("game/textures/painted.raw", rawGrey(128, 128, [&](int x, int y) { return bevelled(x, y, 140 + ((x * 11 + y * 5) % 7) * 8); }));
    folder.write("game/textures/disc.raw", rawGrey(128, 128, [&](int x, int y) {
        // Distance from (64, 64), truncated to whole pixels, so the same rim, bevel and flat face
        // are drawn as rings: a round shape, not a square.
        const int r = static_cast<int>(std::hypot(x - 64.0, y - 64.0));
        return r > 24 ? ground(x, y) : r > 21 ? 128 : r > 18 ? 170 : 161;
    }));
    // The placeholder picture again, under textures/ rather than game/textures/: not reported.
    folder.write("textures/checkbox.raw", rawGrey(128, 128, [&](int x, int y) { return bevelled(x, y, 161); }));

    const DataCheck::cReport report = DataCheck::checkDataSet(folder.base());
    // Other rules may report on these textures too, so only lines mentioning a placeholder are
    // compared.
    std::vector<std::string> placeholders;
    for (const std::string& line : report.problems)
        if (line.find("placeholder") != std::string::npos)
            placeholders.push_back(line);
    EXPECT_EQ(placeholders, (std::vector<std::string>{"game/textures/placeholder.raw: a flat placeholder square of 42 x 42 at (43, 43): "
                                                      "draw it or leave it out"}))
        << "a painted face, a round shape and the interface's own squares are no placeholders";
}

// Each piece the widgets cut from gui/widgets.png must lie inside the image and not be fully
// transparent. The repository's atlas passes; an opaque 512 x 512 atlas with one clear 30 x 30
// patch at (192, 0) fails on the panel alone; an opaque 256 x 128 atlas fails on each piece that
// ends past an edge, such as "button disabled" at y 96 with height 48 (96 + 48 = 144 > 128) or
// "slider track" (224 + 240 = 464 > 256).
TEST(DataCheck, TheWidgetAtlasHoldsEveryPieceTheWidgetsCut)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> atlas;
        std::vector<std::string> problems;
    } cases[] = {
        {"the repository's atlas", readSourceFile("data/gui/widgets.png"), {}},
        {"a blank panel", rawAtlas(512, 512, [](int x, int y) { return x >= 192 && x < 222 && y < 30; }),
         {"gui/widgets.png: panel (192, 0, 30 x 30) is fully transparent"}},
        {"too small", rawAtlas(256, 128, [](int, int) { return false; }),
         {"gui/widgets.png: button disabled (0, 96, 128 x 48) lies outside the 256 x 128 image",
          "gui/widgets.png: spinner strip (0, 144, 128 x 32) lies outside the 256 x 128 image",
          "gui/widgets.png: scroll left (256, 0, 32 x 32) lies outside the 256 x 128 image",
          "gui/widgets.png: scroll right (288, 0, 32 x 32) lies outside the 256 x 128 image",
          "gui/widgets.png: slider track (224, 40, 240 x 16) lies outside the 256 x 128 image",
          "gui/widgets.png: star (256, 256, 48 x 48) lies outside the 256 x 128 image",
          "gui/widgets.png: coin (304, 256, 48 x 48) lies outside the 256 x 128 image",
          "gui/widgets.png: empty slot (168, 64, 72 x 72) lies outside the 256 x 128 image",
          "gui/widgets.png: hero frame (248, 64, 112 x 56) lies outside the 256 x 128 image",
          "gui/widgets.png: rank icons (368, 64, 72 x 24) lies outside the 256 x 128 image",
          "gui/widgets.png: extra slots (144, 144, 216 x 72) lies outside the 256 x 128 image"}},
    };
    for (const Case& c : cases) {
        // Names the case in any failure message from the checks below.
        SCOPED_TRACE(c.name);
        // A fresh folder per case, so no case sees another's atlas.
        DataFolder folder;
        folder.write("sys/constants.xml", kConstants);
        folder.write("gui/widgets.png", c.atlas);
        EXPECT_EQ(DataCheck::checkDataSet(folder.base()).problems, c.problems);
    }
}

// tower_hero_slot_base.xml must exist, hold an icon_game_frame, name a texture that exists and
// give a frame with a width; a folder with no game files gets no hero slot check at all.
TEST(DataCheck, TheHeroSlotsFrameMustLoad)
{
    // The slot layout's path, also the prefix that picks this file's lines out of the report.
    const std::string file = "game/slots/tower_hero_slot_base.xml";
    const std::string where = file + ": ";
    struct Case {
        const char* name;
        // nullptr marks the case in which the slot file is not written at all.
        const char* layout;
        std::vector<std::string> problems;
    } const cases[] = {
        {"a sound frame", R"(<s><icon_game_frame texture="gui/frame.raw" rect="0,0,8,8" frames="2"/></s>)", {}},
        {"no file", nullptr, {where + "missing"}},
        {"no frame", "<s><other/></s>", {where + "no \"icon_game_frame\": hero slots would show their icons without a frame"}},
        {"a missing texture and no width", R"(<s><icon_game_frame texture="gui/gone.raw"/></s>)",
         {where + "\"icon_game_frame\" names the missing texture \"gui/gone.raw\"", where + "\"icon_game_frame\" has no frame with a width"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder folder;
        folder.write("sys/constants.xml", kConstants);
        // A 16 x 8 opaque texture for the sound case, which cuts it with an 8 x 8 rect and two
        // frames.
        folder.write("gui/frame.raw", rawAtlas(16, 8, [](int, int) { return false; }));
        // Even an empty towers table makes this a folder with game files; engineOnly below has
        // none and gets no slot check.
        folder.write("game/towers.xml", std::string("<towers/>"));
        if (c.layout != nullptr)
            folder.write(file, std::string(c.layout));
        // A copy, so it can be filtered to the slot file's lines.
        std::vector<std::string> problems = DataCheck::checkDataSet(folder.base()).problems;
        // Only the slot file's lines matter here; a folder with game files also answers for the game's other rules.
        std::erase_if(problems, [&](const std::string& line) { return !line.starts_with(file); });
        EXPECT_EQ(problems, c.problems);
    }
    // A data set without game files has no hero slots to check.
    DataFolder engineOnly;
    engineOnly.write("sys/constants.xml", kConstants);
    // With only constants there is no problem at all, so the absent slot file is not reported.
    EXPECT_TRUE(DataCheck::checkDataSet(engineOnly.base()).problems.empty());
}

// Without sys/constants.xml the checker reports only that app_directory is not defined, and
// nothing about atlases.xml: no other file is checked.
TEST(DataCheck, AFolderWithoutConstantsCannotBeIndexed)
{
    DataFolder folder;
    folder.write("atlases.xml", std::string("<atlases/>"));
    const DataCheck::cReport report = DataCheck::checkDataSet(folder.base());
    ASSERT_EQ(report.problems.size(), 1u);
    // The line is compared whole, wording and final full stop included.
    EXPECT_EQ(report.problems[0], "sys/constants.xml: app_directory not defined.");
}

// One mission with a sound road, a satellite beside it and a bridge that only
// the satellite reaches, and every kind of path fault; a second mission
// without a background, and a world whose level file is missing.
const std::string kWorlds = R"(<root><worlds>
  <world world_number="0" path="levels/Level_0.xml"/>
  <world world_number="1" path="levels/level_0.xml"/>
  <world world_number="2" path="levels/gone.xml"/>
</worlds></root>)";

// Path 1 has four points 150 apart on y = 0, path 2 two points, path 3 three copies of one point.
// Satellites 10 and 11 follow path 1 at y = 40 and y = 80, satellite 12 follows path 2. Bridge 1
// lies 10 units from path 1; bridge 2, at y = 60, is 60 units from path 1 but 20 from satellite
// 10; bridge 3, at y = 500, is near nothing. mission_b has no background at all.
const std::string kLevel = R"(<root>
<mission_a lives="20" money_finish="3,2,1,0" supplies_start="0,0,0,0,0,0" enemies_count_by_type="1,0,0,0"><background>
  <pathes>
    <path id="1"><p point="0,0"/><p point="150,0"/><p point="300,0"/><p point="450,0"/></path>
    <path id="2"><p point="0,200"/><p point="100,200"/></path>
    <path id="3"><p point="9,9"/><p point="9,9"/><p point="9,9"/></path>
  </pathes>
  <satellite_pathes>
    <path id="10" satellite_of="1"><p point="0,40"/><p point="150,40"/><p point="300,40"/></path>
    <path id="11" satellite_of="1"><p point="0,80"/><p point="300,80"/></path>
    <path id="12" satellite_of="2"><p point="0,240"/><p point="150,240"/><p point="300,240"/></path>
  </satellite_pathes>
  <bridges>
    <bridge enter_pos="50,10" exit_pos="120,10"/>
    <bridge enter_pos="50,60" exit_pos="120,60"/>
    <bridge enter_pos="50,500" exit_pos="120,500"/>
  </bridges>
</background></mission_a>
<mission_b lives="5" money_finish="3,2,1,0" supplies_start="0,0,0,0,0,0" enemies_count_by_type="1,0,0,0"/>
</root>)";

// Paths are built from their base points and each fault is reported with its mission. World 2 of
// kWorlds names a level file that is not there; world 1's path differs from world 0's only in
// case, and none of the kept lines concerns it.
TEST(DataCheck, LevelPathsAreBuiltAndTheirFaultsReported)
{
    DataFolder folder;
    folder.write("sys/constants.xml", kConstants);
    folder.write("sys/strings.xml", R"(<Strings><s><text>OK</text><translation>OK</translation></s></Strings>)");
    folder.write("game/worlds.xml", kWorlds);
    folder.write("levels/Level_0.xml", kLevel);

    // Not const, so the unrelated lines can be erased.
    DataCheck::cReport report = DataCheck::checkDataSet(folder.base());
    // The fixture has no difficulty, score or configuration files: only the level lines matter here.
    std::erase_if(report.problems, [](const std::string& line) {
        // Keeps the level lines and the worlds file's missing-level line; the absent difficulty,
        // score and configuration files report as well.
        return !line.starts_with("levels/") && !line.starts_with("game/worlds.xml: level file");
    });

    // Missions count from 0 and carry their element name.
    const std::string level = "levels/Level_0.xml: mission 0 (mission_a): ";
    // Path 2's two points and path 3's three equal points both give too few samples; satellite 12
    // names path 2 and is reported as belonging to no path; only bridge 3 lies more than 50 units
    // from every path and satellite.
    EXPECT_EQ(report.problems, (std::vector<std::string>{
                                   level + "path 2 has fewer than two samples (2 base points)",
                                   level + "path 3 has fewer than two samples (5 base points)",
                                   level + "satellite 11 has fewer than two samples (2 base points)",
                                   level + "satellite 12 belongs to no path (satellite_of 2)",
                                   level + "bridge 2 (enter 50,500, exit 120,500) lies on no path: both ends must be within 50 units of one",
                                   "game/worlds.xml: level file levels/gone.xml is missing",
                               }));
}

// The game rules over copies of the repository's own data/, each with one fault.

class GameDataCopy {
public:
    // Copies the repository's data folder, recursively, into a "data" subfolder of the temporary
    // folder. The source root comes from BRAX_SOURCE_DIR, or the working directory when it is
    // unset. fs::copy throws when the copy fails, which fails the test constructing the copy.
    GameDataCopy()
    {
        const char* root = std::getenv("BRAX_SOURCE_DIR");
        fs::copy(fs::path(root != nullptr ? root : ".") / "data", fs::path(m_folder.base()) / "data",
                 fs::copy_options::recursive);
    }
    // The path of a data file inside the copy, under its "data" subfolder.
    fs::path file(const std::string& name) const { return fs::path(m_folder.base()) / "data" / name; }
    // Reads the whole file as bytes; binary mode keeps line ends as stored, so writing the edited
    // text back changes nothing but the edit.
    std::string read(const std::string& name) const
    {
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Writes through the DataFolder with the name as given.
    void write(const std::string& name, const std::string& text) const { m_folder.write(name, text); }
    std::string base() const { return m_folder.base(); }

private:
    // Owns the temporary folder that holds the copy, for as long as this object lives.
    DataFolder m_folder;
};

// Where the n-th (from 1) occurrence of `what` starts; npos when there are fewer.
size_t findNth(const std::string& text, const std::string& what, int n)
{
    // Starts at npos so that at + 1 wraps to 0 and the first search begins at the start. Each
    // later search starts one past the last hit, so overlapping hits count: for "aaa" and "aa", n
    // = 2 finds position 1. With n of 0 the result is npos.
    size_t at = std::string::npos;
    for (int i = 0; i < n; ++i)
        if ((at = text.find(what, at + 1)) == std::string::npos)
            break;
    return at;
}

// Erases the first line holding `what`.
void eraseLine(std::string& text, const std::string& what)
{
    const size_t at = text.find(what);
    // ASSERT_* returns from the enclosing void function, which is why these helpers return
    // nothing; on a miss the text is left unchanged.
    ASSERT_NE(at, std::string::npos) << what;
    // The line's start: one past the previous newline, or 0 when there is none, since npos + 1
    // wraps to 0.
    const size_t start = text.rfind('\n', at) + 1;
    // Erases through the line's own newline, so no blank line is left behind.
    text.erase(start, text.find('\n', at) + 1 - start);
}

// Keeps the first `keep` points of the n-th path opening with `open`.
void keepPoints(std::string& text, const std::string& open, int n, int keep)
{
    // The n-th opening of the path, counted by findNth; the edit covers the text from there to its
    // "</path>".
    const size_t at = findNth(text, open, n);
    ASSERT_NE(at, std::string::npos) << open;
    const size_t end = text.find("</path>", at);
    std::istringstream lines(text.substr(at, end - at));
    std::string kept, line;
    // Lines without "<point " are kept as they are. keep counts down only on point lines, because
    // || stops at a true left side: with keep 3 the first three point lines pass (3, 2, 1 are
    // above 0) and every later one fails.
    while (std::getline(lines, line))
        if (line.find("<point ") == std::string::npos || keep-- > 0)
            kept += line + "\n";
    // Each kept line gets back the newline getline dropped.
    text.replace(at, end - at, kept);
}

// Erases the n-th element opening with `open`, up to its `close`, whole lines.
void eraseElement(std::string& text, const std::string& open, const std::string& close, int n)
{
    // Runs from the start of the line holding the n-th opening to the end of the line holding the
    // first close after it, so whole lines go and the file's other lines keep their indentation.
    const size_t at = findNth(text, open, n);
    ASSERT_NE(at, std::string::npos) << open;
    const size_t end = text.find(close, at);
    ASSERT_NE(end, std::string::npos) << close;
    const size_t start = text.rfind('\n', at) + 1;
    text.erase(start, text.find('\n', end) + 1 - start);
}

// Replaces only the first occurrence; a seed aiming at a later one uses a longer, unique from
// text.
void replaceFirst(std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// How a seeded fault's expected text must stand in a problem line.
enum class eMatch { kWhole, kStart, kEnd };

// One seeded fault: title names the test, seed edits a fresh copy, expected is the text looked for
// among the problem lines, and match says how it must stand in a line.
struct SeededFault {
    const char* title;
    std::function<void(const GameDataCopy&)> seed;
    const char* expected;
    // Whole-line matching by default; firstHourFaults and kindLauncherAndKillEffectFaults switch
    // their whole lists to prefix and suffix matching.
    eMatch match = eMatch::kWhole;
};

// Reads the file from the copy, lets edit change it, and writes it back. An ASSERT failing inside
// edit's helpers returns only from that helper: the test is marked failed and the text is still
// written.
void editFile(const GameDataCopy& data, const std::string& name, const std::function<void(std::string&)>& edit)
{
    std::string text = data.read(name);
    edit(text);
    data.write(name, text);
}

// The unedited copy must report nothing. Every seeded test depends on this, since it only looks
// for its expected line among whatever the report holds.
TEST(DataCheckGameRules, TheRepositoryDataPasses)
{
    GameDataCopy data;
    const DataCheck::cReport report = DataCheck::checkDataSet(data.base());
    EXPECT_TRUE(report.problems.empty()) << ::testing::PrintToString(report.problems);
}

// Each rule's fault, reported with its file, element and rule: the whole line.
std::vector<SeededFault> gameRuleFaults()
{
    // Faults of the game rules, each expected as a whole line naming the file, the element path
    // and the rule.
    return {
        {"a path of three points",
         [](const GameDataCopy& d) {
             // The third "<path id=\"1\">" of world 1's level keeps three of its points, one fewer
             // than the four a path needs.
             editFile(d, "game/levels/world_1.xml",
                      [](std::string& t) { keepPoints(t, "<path id=\"1\">", 3, 3); });
         },
         "game/levels/world_1.xml: mission[2]/background/pathes/path[1]: 3 base points, at least 4 needed"},
        {"a mask one byte short",
         [](const GameDataCopy& d) {
             // Drops the mask's last byte: 191 bytes where 16 x 12 = 192 are needed.
             std::string mask = d.read("game/levels/world_0.mask");
             mask.pop_back();
             d.write("game/levels/world_0.mask", mask);
         },
         "game/levels/world_0.xml: mission[0]/background: mask \"game/levels/world_0.mask\" holds 191 bytes, "
         "192 (16 x 12) needed"},
        {"a wave naming a missing unit",
         [](const GameDataCopy& d) {
             // Only the first scout_bike entry is renamed, the one in wave[1], and "ghost" is no
             // unit of world 0.
             editFile(d, "game/levels/world_0.xml",
                      [](std::string& t) { replaceFirst(t, "enemy_id=\"scout_bike\"", "enemy_id=\"ghost\""); });
         },
         "game/levels/world_0.xml: mission[0]/waves/wave[1]/enemies/enemy[1]: enemy_id \"ghost\" is no unit of world 0"},
        {"three tower roots",
         [](const GameDataCopy& d) {
             // Removing the second tower_d takes one of world[1]'s four tower roots.
             editFile(d, "game/towers_hierarchy.xml",
                      [](std::string& t) { eraseElement(t, "<tower_d ", "</tower_d>", 2); });
         },
         "game/towers_hierarchy.xml: worlds/world[1]/towers: 3 tower roots, 4 needed"},
        {"a configured world missing from the worlds file",
         [](const GameDataCopy& d) {
             // World 1 stays configured in game_configs.xml but loses its entry in worlds.xml.
             editFile(d, "game/worlds.xml",
                      [](std::string& t) { eraseElement(t, "<world world_number=\"1\"", "</world>", 1); });
         },
         "game/worlds.xml: worlds: no entry for configured world 1"},
        {"a missing level file",
         [](const GameDataCopy& d) { fs::remove(d.file("game/levels/world_1.xml")); },
         "game/worlds.xml: worlds/world[1]: level file \"game/levels/world_1.xml\" is missing"},
        {"four score ranges",
         [](const GameDataCopy& d) {
             // Removing the first range line leaves four of the five needed.
             editFile(d, "game/mission_score_ranges.xml", [](std::string& t) { eraseLine(t, "<range "); });
         },
         "game/mission_score_ranges.xml: root: 4 ranges, 5 needed"},
        {"no hard difficulty",
         [](const GameDataCopy& d) {
             // Only the first line opening a "hard" element goes, and with it the whole hard
             // difficulty.
             editFile(d, "game/complexity.xml", [](std::string& t) { eraseLine(t, "<hard "); });
         },
         "game/complexity.xml: root: no \"hard\" element"},
        {"a mission without waves",
         [](const GameDataCopy& d) {
             // The first mission loses its waves element, so it has no wave with an entry.
             editFile(d, "game/levels/world_0.xml",
                      [](std::string& t) { eraseElement(t, "<waves>", "</waves>", 1); });
         },
         "game/levels/world_0.xml: mission[0]: no wave with an entry"},
        {"placements without a template",
         [](const GameDataCopy& d) {
             // world 1's object placements stay while their objectslist template goes.
             editFile(d, "game/levels/world_1.xml",
                      [](std::string& t) { eraseElement(t, "<objectslist>", "</objectslist>", 1); });
         },
         "game/levels/world_1.xml: mission[0]/background/objects: placements without an \"objectslist\" template"},
        {"a bullet without a kind child",
         [](const GameDataCopy& d) {
             editFile(d, "game/bullets.xml", [](std::string& t) {
                 eraseElement(t, "<tank_shell ", "</tank_shell>", 1);
                 // tank_shell comes back as an empty element: it still exists but has no kind
                 // child, and the unit firing it is the one blamed.
                 replaceFirst(t, "</bullets>", "  <tank_shell power=\"22\"/>\n</bullets>");
             });
         },
         "game/units/world_0.xml: units/light_tank/cannons/cannon: bullet_name \"tank_shell\" is no description with a "
         "kind child in game/bullets.xml"},
        {"a negative count",
         [](const GameDataCopy& d) {
             // A negative count on the first wave's enemy entry.
             editFile(d, "game/levels/world_0.xml", [](std::string& t) { replaceFirst(t, "count=\"6\"", "count=\"-2\""); });
         },
         "game/levels/world_0.xml: mission[0]/waves/wave[0]/enemies/enemy: count -2 is below 0"},
        {"a starting purse in words",
         [](const GameDataCopy& d) {
             // A word where the starting money must be a whole number.
             editFile(d, "game/levels/world_0.xml", [](std::string& t) { replaceFirst(t, "money_start=\"160\"", "money_start=\"lots\""); });
         },
         "game/levels/world_0.xml: mission[0]: money_start \"lots\" does not read as a whole number"},
        {"a spawn interval with a unit",
         [](const GameDataCopy& d) {
             // A unit suffix makes the interval no number.
             editFile(d, "game/levels/world_0.xml", [](std::string& t) { replaceFirst(t, "delta_time=\"2\"", "delta_time=\"2s\""); });
         },
         "game/levels/world_0.xml: mission[0]/waves/wave[0]/enemies/enemy: delta_time \"2s\" does not read as a number"},
        {"entries of two element names",
         [](const GameDataCopy& d) {
             // One enemy of wave[1] is renamed to "unit", so that list mixes two element names.
             editFile(d, "game/levels/world_0.xml",
                      [](std::string& t) { replaceFirst(t, "<enemy enemy_id=\"scout_bike\"", "<unit enemy_id=\"scout_bike\""); });
         },
         "game/levels/world_0.xml: mission[0]/waves/wave[1]/enemies: items named \"enemy\" and \"unit\": a list uses one "
         "element name"},
        {"waves of two element names",
         [](const GameDataCopy& d) {
             editFile(d, "game/levels/world_0.xml", [](std::string& t) {
                 // Only the first wave's opening and closing tags are renamed, leaving "wave" and
                 // "wave_a" side by side in one list.
                 replaceFirst(t, "<wave>", "<wave_a>");
                 replaceFirst(t, "</wave>", "</wave_a>");
             });
         },
         "game/levels/world_0.xml: mission[0]/waves: items named \"wave\" and \"wave_a\": a list uses one element name"},
        {"an endless base hit",
         [](const GameDataCopy& d) {
             editFile(d, "particles/particles.xml", [](std::string& t) {
                 // loop="-1" makes box_hit play for ever, while the mission waits for it to end.
                 replaceFirst(t, "filename=\"particles/box_hit.pfx\"", "filename=\"particles/box_hit.pfx\" loop=\"-1\"");
             });
         },
         "particles/particles.xml: effect \"box_hit\" loops for ever, but the mission waits for it to end"},
        {"no base explosion on slow machines",
         [](const GameDataCopy& d) {
             // Drops the line naming box_exploding from the list used on slow machines.
             editFile(d, "particlesSimplified/particles.xml", [](std::string& t) { eraseLine(t, "name=\"box_exploding\""); });
         },
         "particlesSimplified/particles.xml: no effect \"box_exploding\""},
        {"a tower icon that is no perk",
         [](const GameDataCopy& d) {
             // The perk is renamed in perks.xml, so tower_b's icon_name in the hierarchy names no
             // perk any more.
             editFile(d, "common/perks.xml",
                      [](std::string& t) { replaceFirst(t, "name=\"perk_radar_post\"", "name=\"perk_radar\""); });
         },
         "game/towers_hierarchy.xml: worlds/world[0]/towers/tower_b: icon_name \"perk_radar_post\" is no perk of "
         "world 0 in common/perks.xml"},
        {"a wreck without a picture",
         [](const GameDataCopy& d) {
             // wreck_car is no picture of game/dissolvings.xml.
             editFile(d, "game/units/world_0.xml",
                      [](std::string& t) { replaceFirst(t, "wreck_name=\"wreck_bike\"", "wreck_name=\"wreck_car\""); });
         },
         "game/units/world_0.xml: units/scout_bike: wreck_name \"wreck_car\" is no picture of game/dissolvings.xml"},
        {"a shoot period of 0",
         [](const GameDataCopy& d) {
             // A shoot_period of 0 is added to the unit found by its internal_id, light_tank.
             editFile(d, "game/units/world_1.xml",
                      [](std::string& t) { replaceFirst(t, "internal_id=\"2\"", "internal_id=\"2\" shoot_period=\"0\""); });
         },
         "game/units/world_1.xml: units/light_tank: shoot_period must be a whole number of 1 or more"},
        {"a body without a size",
         [](const GameDataCopy& d) {
             // The rifleman's base sprite gets a width of 0.
             editFile(d, "game/units/world_0.xml",
                      [](std::string& t) { replaceFirst(t, "rect=\"0,0,26,20\"", "rect=\"0,0,0,20\""); });
         },
         "game/units/world_0.xml: units/rifleman: the \"base\" sprite needs a rect wider and taller than 0"},
        {"a picture that never fades",
         [](const GameDataCopy& d) {
             // A fade timeout of 0 on the first picture carrying timeout 6.
             editFile(d, "game/dissolvings.xml", [](std::string& t) { replaceFirst(t, "timeout=\"6\"", "timeout=\"0\""); });
         },
         "game/dissolvings.xml: wreck_soldier: timeout must be above 0"},
        {"no room for pictures",
         [](const GameDataCopy& d) {
             // No picture may be kept on the field at once.
             editFile(d, "game/dissolvings.xml", [](std::string& t) { replaceFirst(t, "max_count=\"80\"", "max_count=\"0\""); });
         },
         "game/dissolvings.xml: root: max_count must be a whole number of 1 or more"},
        {"a looping hit effect",
         [](const GameDataCopy& d) {
             editFile(d, "particles/particles.xml", [](std::string& t) {
                 // hit_air made to loop, though it is started as an effect that must end.
                 replaceFirst(t, "name=\"hit_air\" filename=\"particles/sparks.pfx\"",
                              "name=\"hit_air\" filename=\"particles/sparks.pfx\" loop=\"-1\"");
             });
         },
         "particles/particles.xml: particles: effect \"hit_air\" plays for ever, but it is started as an effect that must end"},
        {"a parts effect missing from the simplified list",
         [](const GameDataCopy& d) {
             // The units start parts_soldier_additional, which the simplified list no longer
             // holds.
             editFile(d, "particlesSimplified/particles.xml", [](std::string& t) { eraseLine(t, "name=\"parts_soldier_additional\""); });
         },
         "particlesSimplified/particles.xml: particles: no effect \"parts_soldier_additional\", which the units start"},
        {"a tank that pushes with nothing",
         [](const GameDataCopy& d) {
             // A pressure of 0 on the heavy tank.
             editFile(d, "game/units/world_0.xml", [](std::string& t) { replaceFirst(t, "pressure=\"2\"", "pressure=\"0\""); });
         },
         "game/units/world_0.xml: units/heavy_tank: pressure must be above 0"},
        {"a crossroad without a radius",
         [](const GameDataCopy& d) {
             // The first crossroad's radius becomes 0; it is reported with its position, 593,407.
             editFile(d, "game/levels/world_0.xml", [](std::string& t) { replaceFirst(t, "radius=\"36\"", "radius=\"0\""); });
         },
         "game/levels/world_0.xml: mission 0 (mission): crossroad 0 (at 593,407): radius must be above 0"},
        {"a path point that is one number",
         [](const GameDataCopy& d) {
             // The point loses its second coordinate.
             editFile(d, "game/levels/world_0.xml", [](std::string& t) { replaceFirst(t, "point=\"-70,236\"", "point=\"-70\""); });
         },
         "game/levels/world_0.xml: mission 0 (mission): pathes path 0: a point does not read as two numbers"},
        {"a crossroad off the roads",
         [](const GameDataCopy& d) {
             // Moves the crossroad to 20,700, where no road with satellite paths enters.
             editFile(d, "game/levels/world_0.xml", [](std::string& t) { replaceFirst(t, "position=\"593,407\"", "position=\"20,700\""); });
         },
         "game/levels/world_0.xml: mission 0 (mission): crossroad 0 (at 20,700) is entered by no road with satellite paths: "
         "it stops nobody"},
        {"a looped sound that is never kept",
         [](const GameDataCopy& d) {
             editFile(d, "sounds/soundmanager.xml", [](std::string& t) {
                 // Drops max_count="1" from the looped sound, leaving it none.
                 replaceFirst(t, "hedgehog_scrape_loop.wav\" max_count=\"1\"", "hedgehog_scrape_loop.wav\"");
             });
         },
         "sounds/soundmanager.xml: sounds: looped sound \"unit_hedgehog_putting\" needs a max_count of 1 or more, or it never stops"},
        {"no sound for a lost life",
         [](const GameDataCopy& d) {
             // No "lost_life" sound remains for the units to play.
             editFile(d, "sounds/soundmanager.xml", [](std::string& t) { eraseLine(t, "name=\"lost_life\""); });
         },
         "sounds/soundmanager.xml: sounds: no sound \"lost_life\", which the units play"},
        {"a platform no cell takes",
         [](const GameDataCopy& d) {
             editFile(d, "game/towers.xml", [](std::string& t) {
                 // A platform size of 3, where only 1 or 2 fit a cell of the build mask.
                 replaceFirst(t, "rect=\"266,0,58,58\" hotspot=\"29,29\" platform_size=\"2\"",
                              "rect=\"266,0,58,58\" hotspot=\"29,29\" platform_size=\"3\"");
             });
         },
         "game/towers.xml: worlds/world[0]/towers/tower_c/field_gun/platform: platform_size \"3\" is not 1 or 2: no cell of the "
         "build mask would take the tower"},
        {"a fire stage missing from the simplified list",
         [](const GameDataCopy& d) {
             // The second fire stage's effect leaves the simplified list.
             editFile(d, "particlesSimplified/particles.xml", [](std::string& t) { eraseLine(t, "name=\"tower_burn_medium\""); });
         },
         "game/towers.xml: worlds/world[0]/burn/stage[1]: effect \"tower_burn_medium\" is not in particlesSimplified/particles.xml"},
        {"towers without fire stages",
         [](const GameDataCopy& d) {
             // The towers file loses its burn element and every fire stage with it.
             editFile(d, "game/towers.xml", [](std::string& t) { eraseElement(t, "<burn>", "</burn>", 1); });
         },
         "game/towers.xml: worlds/world[0]/burn: no \"burn\" element with fire stages"},
        {"a looping tower hit",
         [](const GameDataCopy& d) {
             editFile(d, "particles/particles.xml", [](std::string& t) {
                 // hit_tower made to loop for ever.
                 replaceFirst(t, "name=\"hit_tower\" filename=\"particles/sparks.pfx\"",
                              "name=\"hit_tower\" filename=\"particles/sparks.pfx\" loop=\"-1\"");
             });
         },
         "particles/particles.xml: particles: effect \"hit_tower\" plays for ever, but it is started as an effect that must end"},
        {"no sound for a built tower",
         [](const GameDataCopy& d) {
             // No "build_tower" sound remains for the towers to play.
             editFile(d, "sounds/soundmanager.xml", [](std::string& t) { eraseLine(t, "name=\"build_tower\""); });
         },
         "sounds/soundmanager.xml: sounds: no sound \"build_tower\", which the towers play"},
        {"a shell that never lands",
         [](const GameDataCopy& d) {
             // The middle of the three speeds becomes 0.
             editFile(d, "game/bullets.xml", [](std::string& t) { replaceFirst(t, "speed=\"600,600,600\"", "speed=\"600,0,600\""); });
         },
         "game/bullets.xml: field_shell: speed \"600,0,600\" needs 3 values above 0"},
        {"a fall-off above the whole power",
         [](const GameDataCopy& d) {
             editFile(d, "game/bullets.xml", [](std::string& t) {
                 // A range_power_loss of 1.5 is added ahead of the rocket's range attribute.
                 replaceFirst(t, "<rocket range=", "<rocket range_power_loss=\"1.5\" range=");
             });
         },
         "game/bullets.xml: rocket: range_power_loss \"1.5\" is not within 0 to 1"},
        {"a shell sound that is not there",
         [](const GameDataCopy& d) {
             // With shot_rifle gone, sniper_round's sound names nothing in soundmanager.xml.
             editFile(d, "sounds/soundmanager.xml", [](std::string& t) { eraseLine(t, "name=\"shot_rifle\""); });
         },
         "game/bullets.xml: sniper_round/sound: sound \"shot_rifle\" is not in sounds/soundmanager.xml"},
        {"a muzzle flash missing from the simplified list",
         [](const GameDataCopy& d) {
             // The mortar's muzzle flash leaves the simplified list.
             editFile(d, "particlesSimplified/particles.xml", [](std::string& t) { eraseLine(t, "name=\"muzzle_mortar\""); });
         },
         "game/towers.xml: worlds/world[0]/towers/tower_d/mortar_pit/guns/gun: fire_name \"muzzle_mortar\" is not in "
         "particlesSimplified/particles.xml"},
        {"no critical hit effect",
         [](const GameDataCopy& d) {
             // The bullets start hit_soldier_critical, which the main list no longer holds.
             editFile(d, "particles/particles.xml", [](std::string& t) { eraseLine(t, "name=\"hit_soldier_critical\""); });
         },
         "particles/particles.xml: particles: no effect \"hit_soldier_critical\", which the bullets start"},
        {"a control tower without interceptors",
         [](const GameDataCopy& d) {
             // The control tower's entry is removed from interceptors.xml.
             editFile(d, "game/interceptors.xml",
                      [](std::string& t) { eraseElement(t, "<airfield_control ", "</airfield_control>", 1); });
         },
         "game/interceptors.xml: worlds/world[0]: no entry for control tower \"airfield_control\": it would keep no "
         "interceptors"},
        {"an interceptor that cannot fall",
         [](const GameDataCopy& d) {
             // The middle falling speed of three becomes 0.
             editFile(d, "game/interceptors.xml",
                      [](std::string& t) { replaceFirst(t, "falling_speed=\"100,100,100\"", "falling_speed=\"100,0,100\""); });
         },
         "game/interceptors.xml: worlds/world[0]/radar_post/interceptor: falling_speed \"100,0,100\" needs 3 values above 0"},
        {"an interceptor growing as it falls",
         [](const GameDataCopy& d) {
             // scale_min 2 exceeds the interceptor's scale_max of 1.
             editFile(d, "game/interceptors.xml", [](std::string& t) { replaceFirst(t, "scale_min=\"0.45\"", "scale_min=\"2\""); });
         },
         "game/interceptors.xml: worlds/world[0]/radar_post/interceptor: scale_min \"2\" and scale_max \"1\" need 0 < "
         "scale_min <= scale_max"},
        {"a squadron past the cap",
         [](const GameDataCopy& d) {
             // 90 planes at level 3, above the cap of 8.
             editFile(d, "game/towers_hierarchy.xml", [](std::string& t) { replaceFirst(t, "planes=\"1,2,2\"", "planes=\"1,2,90\""); });
         },
         "game/towers_hierarchy.xml: worlds/world[0]/towers/tower_b: planes \"1,2,90\" needs 3 whole numbers from 1 to 8"},
        {"a gun tower that never fires",
         [](const GameDataCopy& d) {
             editFile(d, "game/towers_hierarchy.xml", [](std::string& t) {
                 // The second attack speed becomes 0 on a tower with a gun.
                 replaceFirst(t, "attack_speed=\"0.8,0.9,1\"", "attack_speed=\"0.8,0,1\"");
             });
         },
         "game/towers_hierarchy.xml: worlds/world[0]/towers/tower_a/branch_1: attack_speed of a tower with a gun \"0.8,0,1\" needs 3 "
         "values above 0"},
        {"an engineer throwing an unknown kind",
         [](const GameDataCopy& d) {
             // "spikes" is none of the three throwable types.
             editFile(d, "game/towers.xml", [](std::string& t) { replaceFirst(t, "type=\"hedgehog\"", "type=\"spikes\""); });
         },
         "game/towers.xml: worlds/world[1]/towers/tower_a/field_engineer: type \"spikes\" is not \"hedgehog\", "
         "\"barb_wire\" or \"barb_wire_hedgehog\": it throws nothing"},
        {"a throw frame past the figure's frames",
         [](const GameDataCopy& d) {
             // A throw frame of 6 on a figure of 6 frames: it is not below the count.
             editFile(d, "game/towers.xml", [](std::string& t) { replaceFirst(t, "throw_frame=\"3\"", "throw_frame=\"6\""); });
         },
         "game/towers.xml: worlds/world[1]/towers/tower_a/field_engineer/animation: throw_frame \"6\" is not below its 6 "
         "frames: the construction would stay in the engineer's hands"},
        {"an upgrade lowering the stock",
         [](const GameDataCopy& d) {
             editFile(d, "game/towers.xml", [](std::string& t) {
                 // 3 then 2: the stock drops at level 1.
                 replaceFirst(t, "max_constructions=\"2,2,3\"", "max_constructions=\"3,2,3\"");
             });
         },
         "game/towers.xml: worlds/world[1]/towers/tower_a/field_engineer: max_constructions \"3,2,3\" drops at level 1: an "
         "upgrade would take stock away"},
        {"wire speeding troopers up and a hedgehog living no distance",
         [](const GameDataCopy& d) {
             editFile(d, "game/towers.xml", [](std::string& t) {
                 replaceFirst(t, "slow_coof=\"0.55,0.5,0.45\"", "slow_coof=\"1.5,0.5,0.45\"");
                 // Two faults in one seed; only the slow_coof line is looked for.
                 replaceFirst(t, "living_distance=\"60,70,80\"", "living_distance=\"0.5,70,80\"");
             });
         },
         "game/towers.xml: worlds/world[1]/towers/tower_a/wire_engineer/construction: slow_coof \"1.5,0.5,0.45\" "
         "needs numbers within 0 to 1"},
        {"a landing dust that never ends",
         [](const GameDataCopy& d) {
             editFile(d, "particles/particles.xml", [](std::string& t) {
                 // The landing dust made to loop for ever.
                 replaceFirst(t, "particles/construction_dust.pfx\"", "particles/construction_dust.pfx\" loop=\"-1\"");
             });
         },
         "particles/particles.xml: particles: effect \"construction_dust\" plays for ever, but a construction starts it as "
         "an effect that must end"},
        {"an engineers' mission without a stop point",
         [](const GameDataCopy& d) {
             // Removes the first extra_tower_places of world 1's level, which its engineers need
             // as a stop point.
             editFile(d, "game/levels/world_1.xml",
                      [](std::string& t) { eraseElement(t, "<extra_tower_places>", "</extra_tower_places>", 1); });
         },
         "game/levels/world_1.xml: mission[0]: no extra tower place: the engineers of world 1 need one as the stop point "
         "short of the base"},
        {"an aircraft without its shadow",
         [](const GameDataCopy& d) { editFile(d, "game/units/world_0.xml", [](std::string& t) { eraseLine(t, "<aircraft altitude"); }); },
         "game/units/world_0.xml: units/fighter: an aircraft needs an \"aircraft\" element: without it no shadow is drawn"},
        {"an aircraft carrying troops",
         [](const GameDataCopy& d) {
             // A troop_carrier element is inserted ahead of the fighter's aircraft element.
             editFile(d, "game/units/world_1.xml",
                      [](std::string& t) { replaceFirst(t, "<aircraft altitude", "<troop_carrier count=\"0\"/><aircraft altitude"); });
         },
         "game/units/world_1.xml: units/fighter: an aircraft carries no \"troop_carrier\": it would unload while falling"},
        {"a fall that never speeds up",
         [](const GameDataCopy& d) {
             // The leading space matches only an attribute named exactly falling_speed, not one
             // whose name merely ends in it.
             editFile(d, "game/units/world_0.xml", [](std::string& t) { replaceFirst(t, " falling_speed=\"1.2\"", " falling_speed=\"0\""); });
         },
         "game/units/world_0.xml: units/fighter: falling_speed \"0\" must be above 0"},
        {"a falling aircraft that grows",
         [](const GameDataCopy& d) {
             // scale_min 1.5 exceeds the falling aircraft's scale_max of 1.
             editFile(d, "game/units/world_0.xml",
                      [](std::string& t) { replaceFirst(t, "scale_min=\"0.5\"", "scale_min=\"1.5\""); });
         },
         "game/units/world_0.xml: units/fighter: scale_min \"1.5\" and scale_max \"1\" need 0 < scale_min <= scale_max"},
        {"a fall turning on no circle",
         [](const GameDataCopy& d) {
             // "80,0" has length 80; "0,0" has length 0.
             editFile(d, "game/units/world_0.xml",
                      [](std::string& t) { replaceFirst(t, "approach_radius=\"80,0\"", "approach_radius=\"0,0\""); });
         },
         "game/units/world_0.xml: units/bomber: approach_radius \"0,0\" needs a length above 0"},
        {"a lock-on that never ends",
         [](const GameDataCopy& d) {
             editFile(d, "particles/particles.xml", [](std::string& t) {
                 // The lock-on effect made to loop for ever.
                 replaceFirst(t, "name=\"aircraft_lock_on\" filename=\"particles/sparks.pfx\"",
                              "name=\"aircraft_lock_on\" filename=\"particles/sparks.pfx\" loop=\"-1\"");
             });
         },
         "particles/particles.xml: particles: effect \"aircraft_lock_on\" plays for ever, but it is started as an effect that "
         "must end"},
    };
}

// What a player meets on the first hour: medals shown as stored, one hero
// deck in every layout, nothing described that no game shows, and a towers
// bar that takes a shallow pull.
std::vector<SeededFault> firstHourFaults()
{
    // Faults whose lines go on with detail past the expected text, so the loop below turns every
    // one into a prefix match.
    std::vector<SeededFault> faults = {
        {"a first medal tier one life short",
         [](const GameDataCopy& d) {
             // The lowest tier's value_min goes from 0 to 1 with value_max 9 kept; the checker
             // then finds a 9-lives result that the result panel and the profile treat
             // differently.
             editFile(d, "game/mission_score_ranges.xml",
                      [](std::string& t) { replaceFirst(t, R"(value_min="0" value_max="9")", R"(value_min="1" value_max="9")"); });
         },
         "game/mission_score_ranges.xml: with 9 lives left the result panel shows bronze but the profile stores no medal"},
        {"a shop deck of eight slots",
         [](const GameDataCopy& d) {
             editFile(d, "shop_extended/shop_extended_view.xml", [](std::string& t) {
                 // The shop's hero deck now has 8 slots while the towers bar keeps 7; both
                 // descriptions, with their price steps, are printed in the line.
                 replaceFirst(t, R"(slots_total="7" slots_in_use="3")", R"(slots_total="8" slots_in_use="3")");
             });
         },
         "game/towers_bar_v1.xml: worlds/0: the towers bar's hero slots (7 slots, 3 from the start, extra slots at 40 stars 60 "
         "stars 80 stars 100 stars) and the shop's hero deck (8 slots, 3 from the start, extra slots at 40 stars 60 stars 80 "
         "stars 100 stars) differ"},
        {"a bar slot priced in coins",
         [](const GameDataCopy& d) {
             editFile(d, "game/towers_bar_v1.xml", [](std::string& t) {
                 // The second extra slot changes from 60 stars to 150 coins, which shows in the
                 // bar's description; the expected text stops where the shop's description begins.
                 replaceFirst(t, R"(<slot price_stars="60" price_coins="0"/>)", R"(<slot price_stars="0" price_coins="150"/>)");
             });
         },
         "game/towers_bar_v1.xml: worlds/0: the towers bar's hero slots (7 slots, 3 from the start, extra slots at 40 stars 150 "
         "coins 80 stars 100 stars) and the shop's hero deck"},
        {"a flame no unit fires",
         [](const GameDataCopy& d) {
             // enemy_flame is replaced in both units files, so no unit fires it any more.
             for (const char* units : {"game/units/world_0.xml", "game/units/world_1.xml"})
                 editFile(d, units, [](std::string& t) {
                     replaceFirst(t, R"(bullet_name="enemy_flame")", R"(bullet_name="heavy_tank_shell")");
                 });
         },
         "game/bullets.xml: enemy_flame: no unit, tower or interceptor a player meets fires it"},
        {"a tower no upgrade tree holds",
         [](const GameDataCopy& d) {
             // sniper_post's place in the upgrade tree goes to twin_mg_nest, leaving sniper_post
             // in no tree of world 0.
             editFile(d, "game/towers_hierarchy.xml",
                      [](std::string& t) { replaceFirst(t, R"(tower_name="sniper_post")", R"(tower_name="twin_mg_nest")"); });
         },
         "game/towers.xml: worlds/world[0]/towers/tower_a/sniper_post: no upgrade tree of world 0 holds it: no player can build it"},
        {"a world cut to its first mission",
         [](const GameDataCopy& d) {
             // With world 0 cut to one mission, heavy_tank is sent by no remaining mission.
             editFile(d, "game/game_configs.xml",
                      [](std::string& t) { replaceFirst(t, R"(world_number="0" mission_count="4")", R"(world_number="0" mission_count="1")"); });
         },
         "game/units/world_0.xml: units/heavy_tank: no mission of world 0 sends it, nor does a unit carry it: no player meets it"},
        {"a steep drag sector",
         [](const GameDataCopy& d) {
             // A sector of 45 to 135 degrees instead of 20 to 160; the line names a pull 30
             // degrees off the horizontal.
             editFile(d, "game/towers_bar_v1.xml",
                      [](std::string& t) { replaceFirst(t, R"(sector_start="20" sector_end="160")", R"(sector_start="45" sector_end="135")"); });
         },
         "game/towers_bar_v1.xml: vertical_horizontal_drag_and_drop_base: the sector 45 to 135 degrees lets a pull 30 degrees "
         "off the horizontal slide the bar instead of taking the tower"},
    };
    // Every fault of this list is matched as a line start.
    for (SeededFault& fault : faults)
        fault.match = eMatch::kStart;
    return faults;
}

// The bullet kinds, the rocket launcher, what kills leave and the dead units' obstacles.
std::vector<SeededFault> kindLauncherAndKillEffectFaults()
{
    // Faults matched by their line's end, since their lines begin with text the expected strings
    // leave out; the enemy firing buckshot is expected by its reason alone.
    std::vector<SeededFault> faults = {
        {"an even salvo",
         [](const GameDataCopy& d) {
             // 4 is even, and a salvo needs odd counts.
             editFile(d, "game/towers.xml", [](std::string& t) { replaceFirst(t, "shells=\"3,5,5\"", "shells=\"3,4,5\""); });
         },
         "game/towers.xml: worlds/world[0]/towers/tower_c/rocket_battery/guns/gun: shells \"3,4,5\" needs odd whole "
         "numbers of at least 1"},
        {"a rocket shell of no speed",
         [](const GameDataCopy& d) {
             editFile(d, "game/bullets.xml", [](std::string& t) {
                 // The rocket shell's first range becomes 0.
                 replaceFirst(t, "<rocket range=\"30,32,34\"", "<rocket range=\"0,32,34\"");
             });
         },
         "game/bullets.xml: rocket: range of a rocket shell \"0,32,34\" needs 3 values above 0"},
        {"a fireball of minus one effects",
         [](const GameDataCopy& d) {
             // The first count="3" of bullets.xml becomes -1; it is reported on the fireball.
             editFile(d, "game/bullets.xml", [](std::string& t) { replaceFirst(t, "count=\"3\"", "count=\"-1\""); });
         },
         "game/bullets.xml: enemy_fireball/fireball: count \"-1\" needs a whole number from 1 to 16"},
        {"a fireball whose effect loops",
         [](const GameDataCopy& d) {
             editFile(d, "particles/particles.xml", [](std::string& t) {
                 // fireball_fire made to loop, so a fireball using it would never end.
                 replaceFirst(t, "name=\"fireball_fire\" filename=\"particles/flame.pfx\"",
                              "name=\"fireball_fire\" filename=\"particles/flame.pfx\" loop=\"-1\"");
             });
         },
         "particles/particles.xml: particles: effect \"fireball_fire\" loops for ever: the fireball using it would never end"},
        {"a cone wider than a half turn",
         [](const GameDataCopy& d) {
             // 190 degrees is past the 180 a cone may open.
             editFile(d, "game/bullets.xml", [](std::string& t) { replaceFirst(t, "shoot_angle=\"16,18,20\"", "shoot_angle=\"16,190,20\""); });
         },
         "game/bullets.xml: buckshot: shoot_angle \"16,190,20\" needs degrees from 0 to 180"},
        {"a piercing share above one",
         [](const GameDataCopy& d) {
             // The three shares become the single 1.5, above the 0 to 1 a share must keep.
             editFile(d, "game/bullets.xml", [](std::string& t) { replaceFirst(t, "piercing=\"0.5,0.55,0.6\"", "piercing=\"1.5\""); });
         },
         "game/bullets.xml: rail_slug: piercing \"1.5\" needs shares from 0 to 1"},
        {"a chance above one",
         [](const GameDataCopy& d) {
             editFile(d, "game/towers_hierarchy.xml", [](std::string& t) {
                 // The second chance becomes 1.5.
                 replaceFirst(t, "wire_chance=\"0.1,0.15,0.2\"", "wire_chance=\"0.1,1.5,0.2\"");
             });
         },
         "game/towers_hierarchy.xml: worlds/world[0]/towers/tower_d/branch_0/branch_0: wire_chance \"0.1,1.5,0.2\" needs "
         "chances from 0 to 1"},
        {"a class list of seven",
         [](const GameDataCopy& d) {
             editFile(d, "game/towers_hierarchy.xml", [](std::string& t) {
                 // Seven values where eight, one per unit class, are needed, and one of them is 2.
                 replaceFirst(t, "wire_chance_unit_id=\"1,0,0,0,0,0,0,0\"", "wire_chance_unit_id=\"1,0,0,0,0,0,2\"");
             });
         },
         "game/towers_hierarchy.xml: worlds/world[0]/towers/tower_d/branch_0/branch_0: wire_chance_unit_id "
         "\"1,0,0,0,0,0,2\" needs eight values of 0 or 1, one per unit class"},
        {"an enemy firing buckshot",
         [](const GameDataCopy& d) {
             // An enemy now fires buckshot, a round for towers only.
             editFile(d, "game/units/world_0.xml", [](std::string& t) { replaceFirst(t, "bullet_name=\"rifle_round\"", "bullet_name=\"buckshot\""); });
         },
         "bullet_name \"buckshot\" is a shotgun or piercing round, which only towers fire"},
        {"no hedgehog template",
         [](const GameDataCopy& d) {
             // Without level_4 there is no template for the hedgehog dead units leave.
             editFile(d, "game/towers_world_0.xml", [](std::string& t) { eraseElement(t, "<level_4>", "</level_4>", 1); });
         },
         "game/towers_world_0.xml: common/towers/tower_a/level_4: no template: dead units never leave hedgehog"},
    };
    // Every fault of this list is matched as a line end.
    for (SeededFault& fault : faults)
        fault.match = eMatch::kEnd;
    return faults;
}

// The screens' layouts and the lessons' hints: what covers what, and what a window cuts.
std::vector<SeededFault> screenAndHintFaults()
{
    // Makes a seed that sets one hint's bubble width in common/tooltip.xml. The hint is found by
    // the start of its tip element, text then width in that order, and the characters between
    // width's opening quote and the next quote are replaced: for hint_2 and "288", width="..."
    // becomes width="288".
    const auto setHintWidth = [](const char* hint, const char* width) {
        // hint and width are string literals of static storage, so copying the pointers into the
        // seed keeps them valid when the seed runs later.
        return [hint, width](const GameDataCopy& d) {
            editFile(d, "common/tooltip.xml", [&](std::string& t) {
                const std::string tip = std::string("<tip text=\"") + hint + "\" width=\"";
                const size_t at = t.find(tip);
                ASSERT_NE(at, std::string::npos) << tip;
                // The length replaced runs from just after the opening quote up to, not including,
                // the closing quote.
                t.replace(at + tip.size(), t.find('"', at + tip.size()) - at - tip.size(), width);
            });
        };
    };
    // Each line names what covers what on an 800 x 600 window, or what the window's edge cuts.
    return {
        {"a start view list without its slider",
         [](const GameDataCopy& d) { editFile(d, "game/mission_goals_view.xml", [](std::string& t) { eraseElement(t, "<slider>", "</slider>", 1); }); },
         "game/mission_goals_view.xml: heroes_deck/worlds/0/list: no \"slider\""},
        {"no hint for the anti-tank pause",
         [](const GameDataCopy& d) { editFile(d, "common/tooltip.xml", [](std::string& t) { eraseElement(t, "<tip text=\"hint_10\"", "/>", 1); }); },
         "common/tooltip.xml: tips: no hint 10, which the lessons show"},
        {"a pause hint over the next wave's row", setHintWidth("hint_2", "288"),
         "game/levels/world_0.xml: mission 0: wave 2: its preview row lies under the bubble of common/tooltip.xml hint 2 on a 800 x 600 window"},
        {"a speed-up hint over a top entry", setHintWidth("hint_9", "288"),
         "game/levels/world_0.xml: mission 1: path 1: its entry marker lies under the bubble of common/tooltip.xml hint 9 on a 800 x 600 window"},
        {"the paused caption under the pause hint",
         [](const GameDataCopy& d) {
             // Moves the paused caption from y -115 to -150 under anchor 4, into hint 2's bubble.
             editFile(d, "game/game.xml", [](std::string& t) { replaceFirst(t, R"(anchor="4" position="0,-115")", R"(anchor="4" position="0,-150")"); });
         },
         "common/tooltip.xml: hint 2: its bubble covers the paused caption of game/game.xml on a 800 x 600 window"},
        {"a speed-up hint that shrinks its text",
         [](const GameDataCopy& d) {
             editFile(d, "sys/strings.xml", [](std::string& t) {
                 // A longer text for hint 9, too long for its bubble.
                 replaceFirst(t, "Speed up while the defence holds.", "Speed the game up here when the defence holds.");
             });
         },
         "common/tooltip.xml: hint 9: its text does not fit the bubble and shrinks: widen the bubble or shorten the text"},
        {"a main menu caption at its face's edge",
         [](const GameDataCopy& d) {
             // The button face shrinks from 192 to 150 pixels wide while its caption stays 125.
             editFile(d, "mainmenu/mainmenu.xml", [](std::string& t) { replaceFirst(t, R"(rect="0,304,192,48")", R"(rect="0,304,150,48")"); });
         },
         "mainmenu/mainmenu.xml: btnmoregames: its caption is 125 pixels wide: it touches the edge of its 150-pixel face or its icon"},
        {"a player button on the panel's frame",
         [](const GameDataCopy& d) {
             // Moving btnnew from x 38 to 12 puts it within the 16 pixels of the panel's frame.
             editFile(d, "mainmenu/profiles.xml", [](std::string& t) { replaceFirst(t, R"(rect="402,0,108,44" position="38,306")", R"(rect="402,0,108,44" position="12,306")"); });
         },
         "mainmenu/profiles.xml: btnnew: it lies on the panel's frame: keep it 16 pixels inside the panel"},
        {"a shop text under a locked column's padlock",
         [](const GameDataCopy& d) {
             // The base upgrades line moves down from y 238 to 266, under the padlock.
             editFile(d, "shop_extended/shop_extended_view.xml", [](std::string& t) { replaceFirst(t, R"(position="190,238")", R"(position="190,266")"); });
         },
         "shop_extended/shop_extended_view.xml: shop_column[base_upgrades]/line2: the padlock of locked state 1 covers it"},
        {"a shop heading the locked column's veil cuts",
         [](const GameDataCopy& d) {
             // The collections heading moves up from y 150 to 130, half out of the veil.
             editFile(d, "shop_extended/shop_extended_view.xml", [](std::string& t) { replaceFirst(t, R"(position="80,150")", R"(position="80,130")"); });
         },
         "shop_extended/shop_extended_view.xml: shop_column[collections]/heading: the veil of locked state 1 covers only part of it"},
        {"an entry arrow at the window's edge",
         [](const GameDataCopy& d) {
             // Entry arrows kept 28 pixels from the window's edge instead of 36.
             editFile(d, "game/main_wave_marker.xml", [](std::string& t) { replaceFirst(t, R"(pointer_borders="36,36,36,36")", R"(pointer_borders="28,28,28,28")"); });
         },
         "game/levels/world_0.xml: mission 0: path 0: its entry arrow is cut by the window's edge on a 800 x 600 window"},
    };
}

// One test per fault, each over its own copy of the data set: the checker
// reads the whole set every time, so ctest runs them in shards side by side.
class SeededFaults : public ::testing::TestWithParam<SeededFault> {};

// One test per fault on its own copy of the data set: seed, run the whole check, and pass if any
// line matches the expected text the fault's way.
TEST_P(SeededFaults, AreReported)
{
    const SeededFault& fault = GetParam();
    GameDataCopy data;
    fault.seed(data);
    const DataCheck::cReport report = DataCheck::checkDataSet(data.base());
    const std::string expected = fault.expected;
    const bool found = std::any_of(report.problems.begin(), report.problems.end(), [&](const std::string& line) {
        // kStart and kEnd return from the switch; kWhole breaks out to the exact comparison below
        // it.
        switch (fault.match) {
        case eMatch::kStart: return line.starts_with(expected);
        case eMatch::kEnd: return line.ends_with(expected);
        case eMatch::kWhole: break;
        }
        return line == expected;
    });
    // On failure the title and every problem line are printed.
    EXPECT_TRUE(found) << fault.title << ": " << ::testing::PrintToString(report.problems);
}

// The fault's title as a test name: letters and digits, the rest underscores.
std::string faultName(const ::testing::TestParamInfo<SeededFault>& info)
{
    // The title turned into a gtest name: "no hint for the anti-tank pause" gives
    // "no_hint_for_the_anti_tank_pause". Titles must stay distinct after this, since gtest rejects
    // two equal names in one instantiation.
    std::string name = info.param.title;
    // isalnum is given the character as unsigned char, since a negative char value is undefined
    // for it.
    for (char& c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) == 0)
            c = '_';
    return name;
}

// The four lists share the one AreReported test; the first argument prefixes each test's full
// name.
INSTANTIATE_TEST_SUITE_P(GameRules, SeededFaults, ::testing::ValuesIn(gameRuleFaults()), faultName);
INSTANTIATE_TEST_SUITE_P(ScreensAndHints, SeededFaults, ::testing::ValuesIn(screenAndHintFaults()), faultName);
INSTANTIATE_TEST_SUITE_P(FirstHour, SeededFaults, ::testing::ValuesIn(firstHourFaults()), faultName);
INSTANTIATE_TEST_SUITE_P(KindLauncherAndKillEffect, SeededFaults, ::testing::ValuesIn(kindLauncherAndKillEffectFaults()),
                         faultName);

// Every configured world and mission through the game's level loader: its
// warnings with file and mission, and the data rules it accepts silently.
TEST(DataCheck, WorldsAndMissionsLoadThroughTheLevelLoader)
{
    DataFolder folder;
    folder.write("sys/constants.xml", kConstants);
    folder.write("sys/strings.xml", R"(<Strings><s><text>OK</text><translation>OK</translation></s></Strings>)");
    // Worlds 3 and 5 are configured, so both go through the level loader.
    folder.write("game/game_configs.xml", R"(<c><worlds><world world_number="3"/><world world_number="5"/></worlds></c>)");
    // World 3 has a level file but no title, world 5 a title but a missing level file. world_size
    // 1024 x 768 and cell_size 64 agree with the 16 x 12 mask the loader expects (1024 / 64 = 16,
    // 768 / 64 = 12).
    folder.write("game/worlds.xml", R"(<r world_size="1024,768"><cell rect="0,0,66,66" cell_size="64"/><worlds>
      <world world_number="3" path="levels/a.xml"/>
      <world world_number="5" path="levels/gone.xml"><title string="Five"/></world></worlds></r>)");
    // 191 bytes, one short of 16 x 12.
    folder.write("levels/a.mask", std::string(191, '\1'));
    // Mission 0 has the short mask and a three-point path; mission 1 has neither mask nor paths.
    folder.write("levels/a.xml", R"(<level>
      <m lives="3" money_finish="3,2,1,0" supplies_start="0,0,0,0,0,0" enemies_count_by_type="1,0,0,0"><background mask="levels/a.mask"><background rect="0,0,1024,768"/>
        <pathes><path id="1"><p point="0,0"/><p point="300,0"/><p point="600,0"/></path></pathes>
        <extra_tower_places><p position="5,5"/></extra_tower_places></background></m>
      <m lives="3" money_finish="3,2,1,0" supplies_start="0,0,0,0,0,0" enemies_count_by_type="1,0,0,0"><background><background rect="0,0,1024,768"/></background></m>
    </level>)");
    // Two burn stages: "fire" is in particles.xml, "smoke" is not, and no simplified list exists.
    folder.write("game/game.xml", R"(<g><burn_box><s threshold="0.5" effect="fire"/><s threshold="0.2" effect="smoke"/></burn_box></g>)");
    folder.write("particles/particles.xml", R"(<e><particles><effect name="fire" filename="particles/x.pfx"/></particles></e>)");

    DataCheck::cReport report = DataCheck::checkDataSet(folder.base());
    // Keeps level a's mission lines, the worlds file's world lines and the game.xml lines.
    std::erase_if(report.problems, [](const std::string& line) {
        return !line.starts_with("levels/a.xml: mission") && !line.starts_with("game/worlds.xml: world ")
               && !line.starts_with("game/game.xml");
    });
    // Lines marked (WW) and (EE) are the loader's own warnings and errors, prefixed with the file
    // and the world or mission; the path and burn-box lines come from the checker's rules.
    EXPECT_EQ(report.problems, (std::vector<std::string>{
                                   "game/worlds.xml: world 3: (WW) World title not set.",
                                   "levels/a.xml: mission 0: (WW) Mask 'levels/a.mask' holds 191 bytes, 16 x 12 expected.",
                                   "levels/a.xml: mission 0: path 1 has 3 base points, at least 4 needed",
                                   "levels/a.xml: mission 1: (WW) Obsolete attribute, see task #10948 for details!",
                                   "game/worlds.xml: world 5: File 'levels/gone.xml' not found.",
                                   "game/worlds.xml: world 5: (EE) levels/gone.xml: Cannot open file. Filename: levels/gone.xml",
                                   "game/game.xml: burn_box: effect \"smoke\" is not in particles/particles.xml",
                                   "game/game.xml: burn_box: the effect list particlesSimplified/particles.xml is missing",
                               }));
}

// The notification pop-ups, the hint bubbles, the progress bar and the fade effect are checked as
// their readers use them.
TEST(DataCheck, TheOverlayLayoutsAreCheckedAsTheirReadersUseThem)
{
    DataFolder folder;
    folder.write("sys/constants.xml", kConstants);
    // A real picture, so the pieces that name gui/white.png load.
    folder.write("gui/white.png", readSourceFile("data/gui/white.png"));
    // Every item present but one, a slide that goes nowhere and a zero-wide middle.
    std::string items;
    // Every pop-up item the checker asks for, each with a pop_up child;
    // NOTIFICATION_RECIEVE_X_COINS is added after the loop without one.
    for (const char* name : {"HeroOfStalingrad", "HeroOfOperationCrusader", "HeroOfOperationOverlord", "GreatHeroOfStalingrad",
                                    "GreatHeroOfOperationCrusader", "GreatHeroOfOperationOverlord", "BurnBabyBurn", "LineEmUp", "SkyShield",
                                    "InfantryRush", "UnbeatableTeam", "HoldTheLine", "MoneyCant", "ThatsUs", "HonorableDefender",
                                    "GreatBattleOfStalingrad", "GreatOperationCrusader", "GreatOperationOverlord", "TotalSupremacy",
                                    "AmongFriends", "TweetyBird", "FrontLineBulletin", "SparrowMail", "Messenger", "StaunchDefender",
                                    "VictoryRush", "START_EFECTIVE_DEFENSE_ACTION", "NOTIFICATION_START_BONUS_ACTION", "NOTIFICATION_BUY_STARS",
                                    "NOTIFICATION_BUY_COINS", "NOTIFICATION_START_BEGINNERS_PACK", "NOTIFICATION_BUY_BEGINNERS_PACK",
                                    "NOTIFICATION_RECIEVE_X_STARS"})
        items += std::string("<item name=\"") + name + "\"><pop_up/></item>";
    // speed "0 0" has no downward y; start and target are both at y 10, so target is not below
    // start; the middle piece is 0 wide.
    folder.write("common/notifications.xml", R"(<n speed="0 0" start="0 10" target="0 10"><background><middle rect="0 0 0 20"/></background><items>)" +
                                                 items + "<item name=\"NOTIFICATION_RECIEVE_X_COINS\"/></items></n>");
    // One valid middle piece, used for three of the four background sets; background_el is left
    // empty.
    const std::string set = R"(<middle texture="gui/white.png" rect="0 0 8 8"/>)";
    // Hint 0 is complete, hint 1 lacks text, hint 2 lacks width; hints are numbered from 0 in the
    // report.
    folder.write("common/tooltip.xml", "<t><background><background_up>" + set + "</background_up><background_dn>" + set +
                                           "</background_dn><background_el/><background_ri>" + set + "</background_ri></background>" +
                                           R"(<tips><tip text="a" width="10"/><tip width="10"/><tip text="c"/></tips></t>)");
    // gui/bar.png is never written.
    folder.write("progressbar/progressbar.xml", R"(<p><progress texture="gui/bar.png"/></p>)");

    const DataCheck::cReport report = DataCheck::checkDataSet(folder.base());
    // common/fadeeffect.xml is asked for even though nothing here writes or names it.
    EXPECT_EQ(report.problems, (std::vector<std::string>{
                                   "common/notifications.xml: \"speed\" must move down (y above 0), or no pop-up slides in",
                                   "common/notifications.xml: \"target\" must lie below \"start\" (a larger y), or no pop-up slides in",
                                   "common/notifications.xml: \"background\" has no \"middle\" piece wider than 0",
                                   "common/notifications.xml: no item with a \"pop_up\" for NOTIFICATION_RECIEVE_X_COINS",
                                   "common/tooltip.xml: \"background_el\" has no \"middle\" piece wider than 0",
                                   "common/tooltip.xml: hint 1 has no \"text\"",
                                   "common/tooltip.xml: hint 2 has no \"width\" above 0",
                                   "progressbar/progressbar.xml: names the missing file gui/bar.png",
                                   "common/fadeeffect.xml: missing",
                               }))
        << ::testing::PrintToString(report.problems);
}

TEST(DataCheck, TheTutorialPointersAndTheirHintsAreChecked)
{
    DataFolder folder;
    folder.write("sys/constants.xml", kConstants);
    folder.write("help/pointer.png", readSourceFile("data/help/pointer.png"));
    // A pointer that cannot press, one whose texture is missing, values out of range, a hint without its text.
    folder.write("help/tutorial.xml", R"(<t><tower_deployment speed="0" timeout="-1" slot="-1">
        <pointer texture="help/pointer.png" rect="0,0,64,64" frames="1" mode="0"/></tower_deployment>
        <towers_management speed="-2"><pointer texture="help/hand.png" frames="4" mode="1"/></towers_management></t>)");
    // Hints hint_0 to hint_6, each 10 wide.
    std::string tips;
    for (int i = 0; i < 7; ++i)
        tips += "<tip text=\"hint_" + std::to_string(i) + "\" width=\"10\"/>";
    folder.write("common/tooltip.xml", "<t><tips>" + tips + "</tips></t>");
    // Strings for every hint but hint_5.
    std::string strings;
    for (int i = 0; i < 7; ++i)
        if (i != 5)
            strings += "<s><text>hint_" + std::to_string(i) + "</text><translation>x</translation></s>";
    folder.write("sys/strings.xml", "<Strings>" + strings + "</Strings>");

    const DataCheck::cReport report = DataCheck::checkDataSet(folder.base());
    // Keeps help/ lines and any line mentioning a hint.
    std::vector<std::string> tutorial;
    for (const std::string& line : report.problems)
        if (line.rfind("help/", 0) == 0 || line.find("hint") != std::string::npos)
            tutorial.push_back(line);
    // tower_deployment has speed 0, timeout -1, slot -1 and a one-frame pointer in mode 0;
    // towers_management has speed -2 and a missing hand texture. The lessons also ask for hints 7,
    // 9 and 10, past the seven tips written.
    EXPECT_EQ(tutorial, (std::vector<std::string>{
                            "help/tutorial.xml: tower_deployment: \"speed\" must be above 0, or the pointer never arrives",
                            "help/tutorial.xml: tower_deployment: \"timeout\" must not be negative",
                            "help/tutorial.xml: tower_deployment: \"slot\" counts the path's points from 1 (0: the default target)",
                            "help/tutorial.xml: tower_deployment/pointer: needs at least two \"frames\" to press (mode 1) and let go (mode 3)",
                            "help/tutorial.xml: tower_deployment/pointer: \"mode\" must be 1 (play once forward); the lesson turns it to 3 to let go",
                            "help/tutorial.xml: towers_management: \"speed\" must be above 0, or the pointer never arrives",
                            "help/tutorial.xml: towers_management/pointer: names the missing texture \"help/hand.png\"",
                            "common/tooltip.xml: hint 5: its text hint_5 is not in sys/strings.xml",
                            "common/tooltip.xml: tips: no hint 7, which the lessons show",
                            "common/tooltip.xml: tips: no hint 9, which the lessons show",
                            "common/tooltip.xml: tips: no hint 10, which the lessons show",
                        }))
        << ::testing::PrintToString(report.problems);
}

TEST(DataCheck, EventDataIsCheckedAsTheEventManagerReadsIt)
{
    DataFolder folder;
    folder.write("sys/constants.xml", kConstants);
    // SkyShield passes; SKY_SHIELD, Nobody and HonorableDefender are each reported differently. Of
    // the free-money offers, daily passes, rateme is refused and hidden is faulty only in the
    // bank; share_with_friends has hours -2 and names "gone", which has no bank entry.
    folder.write("game/default_events.xml", R"(<d>
  <achievements><a name="SkyShield"/><a name="SKY_SHIELD"/><a name="Nobody"/><a name="HonorableDefender"/></achievements>
  <free_money><o name="daily"/><o name="rateme"/><o name="hidden"/></free_money>
  <share_with_friends hours="-2"><o name="daily"/><o name="gone"/></share_with_friends>
</d>)");
    // daily is sound; hidden has a negative coldown, an amount "x" and reward_type "gems";
    // rateme's coldown "soon" is reported just as a negative one is.
    folder.write("bank/free_page.xml", R"(<f><free_actions>
  <daily amount="5" coldown="24" reward_type="coins"/>
  <hidden amount="x" coldown="-1" reward_type="gems"/>
  <rateme coldown="soon"/>
</free_actions></f>)");

    // A "game/" folder without the game's tables has problems of its own.
    std::vector<std::string> problems;
    // Keeps the events file's and the bank's lines; the sparse game/ folder has problems of its
    // own.
    for (const std::string& line : DataCheck::checkDataSet(folder.base()).problems)
        if (line.rfind("game/default_events.xml:", 0) == 0 || line.rfind("bank/", 0) == 0)
            problems.push_back(line);
    EXPECT_EQ(problems, (std::vector<std::string>{
                                   "game/default_events.xml: achievement \"SKY_SHIELD\" is no current achievement name (a legacy one)",
                                   "game/default_events.xml: achievement \"Nobody\" is no current achievement name",
                                   "game/default_events.xml: achievement \"HonorableDefender\" is filtered out and never tracked",
                                   "game/default_events.xml: free-money offer \"rateme\" is refused by the event manager",
                                   "game/default_events.xml: \"share_with_friends\" needs \"hours\" of 0 or more",
                                   "game/default_events.xml: free-money offer \"gone\" has no entry in bank/free_page.xml \"free_actions\"",
                                   "bank/free_page.xml: \"hidden\" needs a \"coldown\" of 0 or more hours",
                                   "bank/free_page.xml: \"hidden\" has an \"amount\" that is no number",
                                   "bank/free_page.xml: \"hidden\" has the unknown \"reward_type\" \"gems\"",
                                   "bank/free_page.xml: \"rateme\" needs a \"coldown\" of 0 or more hours",
                               }))
        << ::testing::PrintToString(problems);
}

} // namespace

namespace {

TEST(DataCheck, TheShellsPrecacheMapAndDialogsAreCheckedAsTheScreensUseThem)
{
    DataFolder folder;
    folder.write("sys/constants.xml", kConstants);
    folder.write("gui/white.png", readSourceFile("data/gui/white.png"));
    // A missing section, a path outside the data set, one that is no document,
    // and a document naming a missing texture and a missing filename.
    folder.write("common/precached_pathes.xml", R"(<map>
  <main_menu><precache_dirs><d path="menu.xml"/><d path="../outside.xml"/></precache_dirs></main_menu>
  <selectionmanager><precache_dirs><d path="gui/white.png"/><d/></precache_dirs></selectionmanager>
  <game><precache_dirs/></game>
  <options/>
</map>)");
    // A document naming a missing texture and a missing filename; the image line is expected
    // before the logo line, though the logo comes first here.
    folder.write("menu.xml", R"(<m><logo texture="gui/white.png" filename="gui/gone.xml"/><back><image texture="gui/none.png"/></back></m>)");
    // A clickable button: a button element with an out image.
    const std::string button = R"(<button><out texture="gui/white.png" rect="0,0,8,8"/></button>)";
    // Has btnleft but no btnright, and its text names a font that is not there.
    folder.write("mainmenu/confirmation_exit.xml", "<d><btnleft>" + button + R"(</btnleft><static><text font="fonts/none.fnt" string="?"/></static></d>)");
    // btnleft without a button cannot be clicked.
    folder.write("common/sorrydlg.xml", "<d><btnleft/></d>");

    const DataCheck::cReport report = DataCheck::checkDataSet(folder.base());
    // main_menu's ../outside.xml leaves the data set, selectionmanager names a picture and an
    // empty path, shop_extended_view is missing, and the empty game and options sections pass.
    EXPECT_EQ(report.problems, (std::vector<std::string>{
                                   "menu.xml: image: names the missing file gui/none.png",
                                   "menu.xml: logo: names the missing file gui/gone.xml",
                                   "common/precached_pathes.xml: main_menu/d: \"path\" ../outside.xml is not an XML document of the data set",
                                   "common/precached_pathes.xml: selectionmanager/d: \"path\" gui/white.png is not an XML document of the data set",
                                   "common/precached_pathes.xml: selectionmanager/d: \"path\" is empty",
                                   "common/precached_pathes.xml: shop_extended_view: missing section",
                                   "mainmenu/confirmation_exit.xml: btnright: missing button",
                                   "mainmenu/confirmation_exit.xml: text: names the missing file fonts/none.fnt",
                                   "common/sorrydlg.xml: btnleft: no \"button\" with an \"out\" image: it cannot be clicked",
                               }))
        << ::testing::PrintToString(report.problems);
}

TEST(DataCheck, TheSplashSoundsTexturesRegistryAndIconAreCheckedAsTheStartUpReadsThem)
{
    DataFolder folder;
    folder.write("sys/constants.xml", kConstants);
    folder.write("gui/white.png", readSourceFile("data/gui/white.png"));
    folder.write("sounds/click.wav", readSourceFile("data/sounds/click.wav"));
    // Not a WAV; its own file line is filtered out below, while the soundmanager line naming it
    // stays.
    folder.write("sounds/text.wav", std::string("not a wave"));
    folder.write("fonts/f.fnt", readSourceFile("data/fonts/sans_20.fnt"));
    // speed_normal 0, timeout "soon", speed_hi -1 on image 1 and a missing texture on image 2;
    // images are numbered from 1.
    folder.write("splash/splash.xml", R"(<splash speed_normal="0" timeout="soon">)"
                                      R"(<image texture="gui/white.png" speed_hi="-1"/><image texture="gui/gone.png"/></splash>)");
    // "click" plays a second file through more and is declared twice; "quiet" has no filename; the
    // fourth sound has no name and a missing file.
    folder.write("sounds/soundmanager.xml", R"(<s><sounds>
  <sound name="click" filename="sounds/click.wav"><more filename="sounds/text.wav"/></sound>
  <sound name="click" filename="sounds/click.wav"/>
  <sound name="quiet"/>
  <sound filename="sounds/gone.wav"/>
</sounds></s>)");
    // Entry "a" has a texture2 that is neither file nor atlas texture and a three-number rect2;
    // entry 2 has no name and a missing font2. rect1 "0 0 8 8 " with spaces and a trailing space
    // passes, as does "0,0,8,8".
    folder.write("textures.xml", R"(<t><e name="a" texture1="gui/white.png" texture2="gui/white@2x.png" rect1="0,0,8,8" rect2="0,0,16"/>)"
                                 R"(<e texture1="gui/white.png" font1="fonts/f.fnt" font2="fonts/g.fnt" rect1="0 0 8 8 "/></t>)");
    // The 512 x 512 widgets atlas as the window icon, above the 256 pixels a side an icon may
    // have.
    folder.write("sys/icon.png", readSourceFile("data/gui/widgets.png"));

    const DataCheck::cReport report = DataCheck::checkDataSet(folder.base());
    std::vector<std::string> lines = report.problems;
    // Drops the WAV file's own line and keeps the soundmanager's.
    std::erase_if(lines, [](const std::string& line) { return line.starts_with("sounds/text.wav: "); });
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "splash/splash.xml: the root: speed_normal \"0\" is not a speed above 0",
                         "splash/splash.xml: the root: timeout \"soon\" is not a number",
                         "splash/splash.xml: image 1 (image): speed_hi \"-1\" is not a speed above 0",
                         "splash/splash.xml: image 2 (image) has no texture that loads: the splash skips it",
                         "sounds/soundmanager.xml: click: sounds/text.wav does not read as a WAV file",
                         "sounds/soundmanager.xml: \"click\" is declared twice: the second is ignored",
                         "sounds/soundmanager.xml: quiet: no \"filename\": it never sounds",
                         "sounds/soundmanager.xml: sound 4 has no \"name\"",
                         "sounds/soundmanager.xml: sound 4: sounds/gone.wav is missing",
                         "textures.xml: a: texture2 gui/white@2x.png is neither a file nor an atlas texture",
                         "textures.xml: a: rect2 \"0,0,16\" is not four numbers",
                         "textures.xml: entry 2 has no \"name\"",
                         "textures.xml: entry 2: font2 fonts/g.fnt is missing",
                         "sys/icon.png: an image of 512 x 512 pixels, larger than an icon's 256 a side: the window shows no icon",
                     }))
        << ::testing::PrintToString(report.problems);
}

} // namespace

namespace {

TEST(DataCheck, TheSmallDialogsAreBuiltAsTheGameBuildsThem)
{
    DataFolder folder;
    folder.write("sys/constants.xml", kConstants);
    folder.write("gui/white.png", readSourceFile("data/gui/white.png"));
    // Both translations hold one %d.
    folder.write("sys/strings.xml", R"(<Strings>
  <s><text>stars_text</text><translation>You got %d stars</translation></s>
  <s><text>short_text</text><translation>Only %d</translation></s>
</Strings>)");
    // A named element holding a clickable button.
    const auto button = [](const std::string& name) { return "<" + name + R"(><button><out texture="gui/white.png" rect="0,0,8,8"/></button></)" + name + ">"; };
    // Add-stars: a right button and a text translated with one number, well.
    folder.write("common/addstarsdialog.xml", "<d>" + button("btnleft") + button("btnright") + R"(<text string="stars_text"/></d>)");
    // btnleft without an out image.
    folder.write("common/gift_msg.xml", "<d><btnleft/></d>");
    // Coins: fine. Stars: a text of one number and a buy-stars button alone. Money: no right button nor text.
    const std::string fine = "<d>" + button("btnleft") + button("btnright") + button("btnbuystars") + button("btnrightcenter") +
                             R"(<text string="%d of %d"/></d>)";
    // Sound: "%d of %d" is no string key and holds two %d.
    folder.write("game/confirmation_nocoins.xml", fine);
    // Its key translates to "Only %d", one %d where two are needed; btnbuystars comes without
    // btnrightcenter; the font is missing.
    folder.write("game/confirmation_nostars.xml", "<d>" + button("btnleft") + button("btnright") + button("btnbuystars") +
                                                      R"(<text string="short_text" font="fonts/none.fnt"/></d>)");
    // Only btnleft: no btnright and no text.
    folder.write("game/confirmation_nomoney.xml", "<d>" + button("btnleft") + "</d>");
    // Only the SMS button; btn_pay_by_CARD is reported.
    folder.write("game/payment_method.xml", "<d>" + button("btn_pay_by_SMS") + "</d>");
    std::string entries;
    // Eleven supply entries priced 5, empty, -3, 1x, then 7 to 13.
    for (const char* price : {"5", "", "-3", "1x", "7", "8", "9", "10", "11", "12", "13"})
        entries += std::string("<supply price_buy=\"") + price + "\"/>";
    // With "other" that makes 12 entries for ten types. Entries are sorted by tag, so "other" is
    // entry 0 and the supplies entries 1 to 11: entry 2 has the empty price, 3 the -3, 4 the 1x.
    folder.write("common/suppliescontrol.xml", "<s>" + entries + "<other/></s>");

    // A "game/" folder without the game's tables has problems of its own.
    std::vector<std::string> problems;
    // Keeps the lines of the dialogs under test.
    for (const std::string& line : DataCheck::checkDataSet(folder.base()).problems)
        for (const char* mine : {"common/addstarsdialog.xml:", "common/gift_msg.xml:", "game/confirmation_", "game/payment_method.xml:",
                                 "common/suppliescontrol.xml:"})
            if (line.rfind(mine, 0) == 0)
                problems.push_back(line);
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "common/addstarsdialog.xml: has a \"btnright\": a back request would press it and never close the dialog",
                            "common/gift_msg.xml: \"btnleft\" has no \"out\" image: it cannot be clicked",
                            "game/confirmation_nostars.xml: the translated \"text\" \"Only %d\" holds 1 \"%d\", not 2",
                            "game/confirmation_nostars.xml: has \"btnbuystars\" without \"btnrightcenter\": a player short of the price would get "
                            "an empty button",
                            "game/confirmation_nostars.xml: names the missing file fonts/none.fnt",
                            "game/confirmation_nomoney.xml: no \"btnright\" button",
                            "game/confirmation_nomoney.xml: no \"text\"",
                            "game/payment_method.xml: \"btn_pay_by_CARD\" has no \"out\" image: it cannot be clicked",
                            "common/suppliescontrol.xml: 12 entries; the control reads one price per supply type, ten in type order",
                            "common/suppliescontrol.xml: entry 0 has no \"price_buy\"", // "other" sorts first
                            "common/suppliescontrol.xml: entry 2 has no \"price_buy\"",
                            "common/suppliescontrol.xml: entry 3: \"price_buy\" -3 is not a whole number of 0 or more",
                            "common/suppliescontrol.xml: entry 4: \"price_buy\" 1x is not a whole number of 0 or more",
                            "common/suppliescontrol.xml: entries of more than one tag: they are read in tag order, not in type order",
                        }))
        << ::testing::PrintToString(problems);
}

} // namespace

namespace {

TEST(DataCheck, TheScreensDataIsCheckedAsTheirScreensReadIt)
{
    DataFolder folder;
    folder.write("sys/constants.xml", kConstants);
    folder.write("gui/white.png", readSourceFile("data/gui/white.png"));
    const std::string button = R"(<button><out texture="gui/white.png" rect="0,0,8,8"/></button>)";
    // The options lack their sound slider and a clickable left button, and the notice is missing.
    folder.write("options/options.xml", "<o><btnleft/><slidermusic>" + button + "</slidermusic></o>");
    // The comics count three frames but hold two, show none for a time, name an
    // unknown sound and a missing picture, and cannot be skipped.
    folder.write("sounds/soundmanager.xml", R"(<s><sounds><sound name="known" filename="gui/white.png"/></sounds></s>)");
    // frame_count 3 with two frames, a duration of 0, a second frame with the unknown sound
    // "unknown" and a missing picture, and no btnskipcomics. The first frame's "known words" draws
    // no line.
    folder.write("comics/comics.xml", R"(<c><frames frame_count="3" frame_duration="0">
      <f texture="gui/white.png" music_path="known words"/><f texture="comics/gone.png" music_path="unknown"/></frames>
      <background texture="gui/white.png"/></c>)");
    // No description element.
    folder.write("common/transactions_dlg.xml", "<d><btnleft>" + button + "</btnleft></d>");
    // buyendfail is absent and buyendcancel's string empty; both are reported as missing text.
    folder.write("common/messages.xml", R"(<m><buybeg string="a"/><buyenddone string="b"/><buyendrepear string="c"/><buyendcancel string=""/></m>)");
    // No air_sprite, and a sprite_step of 0.5, below one path sample of 0.52.
    folder.write("game/wave_trails.xml", R"(<t sprite_step="0.5"><ground_sprite texture="gui/white.png"/></t>)");
    // No btnbonusaction.
    folder.write("game/confirmation_bonus.xml", "<d><btnleft>" + button + "</btnleft></d>");

    const DataCheck::cReport report = DataCheck::checkDataSet(folder.base());
    std::vector<std::string> problems;
    for (const std::string& line : report.problems)
        for (const char* prefix : {"options/", "comics/", "common/transactions", "common/messages", "game/wave_trails", "game/confirmation_bonus"})
            if (line.starts_with(prefix))
                problems.push_back(line);
    // options/fullscreen.xml is reported missing though never written.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "options/options.xml: btnleft: no \"button\" with an \"out\" image: it cannot be clicked",
                            "options/options.xml: slidersound: missing",
                            "options/fullscreen.xml: missing",
                            "comics/comics.xml: btnskipcomics: missing",
                            "comics/comics.xml: frames: \"frame_count\" 3 is not the number of frames, 2",
                            "comics/comics.xml: frames: \"frame_duration\" must be above 0",
                            "comics/comics.xml: f: \"music_path\" unknown is no game sound of sounds/soundmanager.xml",
                            "comics/comics.xml: f: names the missing file comics/gone.png",
                            "common/transactions_dlg.xml: description: missing: the dialog would show no message",
                            "common/messages.xml: buyendfail: missing text",
                            "common/messages.xml: buyendcancel: missing text",
                            "game/wave_trails.xml: air_sprite: missing: no trail is drawn without both heads",
                            "game/wave_trails.xml: \"sprite_step\" must be at least one path sample (0.52): no dot would be drawn",
                            "game/confirmation_bonus.xml: btnbonusaction: missing",
                        }))
        << ::testing::PrintToString(report.problems);
}

TEST(DataCheck, TheMissionScreensHudCountersAndDigitsAreChecked)
{
    DataFolder folder;
    folder.write("sys/constants.xml", kConstants);
    folder.write("gui/white.png", readSourceFile("data/gui/white.png"));
    const std::string out = R"(<out texture="gui/white.png" rect="0,0,8,8"/>)";
    // The speed-up box has one face only and the pause title is missing.
    folder.write("game/game.xml", "<g><btnback><button>" + out + "</button></btnback><btnpause><button><group>" + out + "</group><group>" + out
                                      + "</group></button></btnpause><btnspeedup><button><group>" + out + "</group></button></btnspeedup></g>");
    // Money and wave counters, but no lives counter.
    folder.write("game/statistic.xml", "<s><money/><wave/></s>");
    // scale_factor 0.9, below 1.
    std::string digits = R"(<d><prefs scale_factor="0.9"/><digits>)";
    for (const char* name : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "8", "x"})
        digits += std::string(R"(<digit texture="gui/white.png" name=")") + name + "\"/>";
    // Glyphs in the atlas's top half only: a rectangle in the bottom half, or past the edge.
    folder.write("fonts/digits.raw", rawAtlas(16, 16, [](int, int y) { return y >= 8; }));
    // Rawatlas clears every row from y 8 down, so the 7 at (0, 8) is fully transparent; the 6 at x
    // 12 with width 8 ends at 20, past the 16-pixel texture.
    digits += R"(<digit texture="fonts/digits.raw" name="7" rect="0,8,8,8"/><digit texture="fonts/digits.raw" name="6" rect="12,0,8,8"/>)";
    // The 5 lies inside the opaque top half and is reported only as a duplicate.
    digits += R"(<digit texture="fonts/digits.raw" name="5" rect="8,0,8,8"/>)";
    folder.write("game/digits.xml", digits + "</digits></d>");

    const DataCheck::cReport report = DataCheck::checkDataSet(folder.base());
    std::vector<std::string> problems;
    for (const std::string& line : report.problems)
        for (const char* prefix : {"game/game.xml", "game/statistic.xml", "game/digits.xml"})
            if (line.starts_with(prefix))
                problems.push_back(line);
    // Distinct digits are 0 to 8, nine of ten, since 9 never appears.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "game/game.xml: btnpausetitle: missing",
                            "game/game.xml: btnspeedup: needs two \"group\"s with an \"out\" image: unchecked and checked",
                            "game/statistic.xml: lives: missing",
                            "game/digits.xml: prefs: \"scale_factor\" must be at least 1, or the number never stops fading in",
                            "game/digits.xml: digit: the digit 8 twice: only the first is drawn",
                            "game/digits.xml: digit: \"name\" x is no digit",
                            "game/digits.xml: digit: the digit 7 twice: only the first is drawn",
                            "game/digits.xml: digit: the digit 7's \"rect\" is fully transparent: the digit would not show",
                            "game/digits.xml: digit: the digit 6 twice: only the first is drawn",
                            "game/digits.xml: digit: the digit 6's \"rect\" lies outside its 16 x 16 texture",
                            "game/digits.xml: digit: the digit 5 twice: only the first is drawn",
                            "game/digits.xml: digits: holds 9 distinct digits of 10: a wave number would lose digits",
                        }))
        << ::testing::PrintToString(report.problems);
}

} // namespace

namespace {

TEST(DataCheck, TheMenuPanelsAreCheckedAsTheirDialogsReadThem)
{
    DataFolder folder;
    folder.write("sys/constants.xml", kConstants);
    // "confirm" translates to a text holding two %s.
    folder.write("sys/strings.xml", R"(<S><s><text>ok</text><translation>OK</translation></s>)"
                                    R"(<s><text>confirm</text><translation>Delete %s and %s?</translation></s></S>)");
    folder.write("gui/white.png", readSourceFile("data/gui/white.png"));
    const std::string button = R"(<button><out texture="gui/white.png" rect="0,0,8,8"/></button>)";
    // A named element holding a clickable button.
    const auto withButton = [&](const char* name) { return std::string("<") + name + ">" + button + "</" + name + ">"; };
    // An empty main menu; its lines are filtered out.
    folder.write("mainmenu/mainmenu.xml", "<m/>");
    // No room to type, no message, and buttons of its own.
    folder.write("mainmenu/profile_create.xml", "<d><editbox string=\"ok\"/>" + withButton("btneasy") + withButton("btnhard") + withButton("btnok") +
                                                    withButton("btnclose") + withButton("btnleft") + "</d>");
    // list has no item, and the delete confirmation's text holds two %s.
    folder.write("mainmenu/profiles.xml", "<d><list/>" + withButton("btnnew") + withButton("btndelete") + withButton("btnok") +
                                              "<delete_confirmation>" + withButton("btnleft") + withButton("btnright") +
                                              "<confirm string=\"confirm\"/></delete_confirmation></d>");
    // icons_scheme "3 0": three columns, no row.
    folder.write("mainmenu/moregames.xml", "<d>" + withButton("btnback") + R"(<game_selector icons_scheme="3 0"/></d>)");
    // authors has no height, the button is tagged "closer" rather than close, and missing_key is
    // no string.
    folder.write("mainmenu/credits.xml", R"(<d><authors size="400,0"/><button_ex tag="closer"/><text string="missing_key"/></d>)");

    // Keeps mainmenu/ lines other than mainmenu.xml's.
    std::vector<std::string> problems;
    for (const std::string& line : DataCheck::checkDataSet(folder.base()).problems)
        if (line.starts_with("mainmenu/") && !line.starts_with("mainmenu/mainmenu.xml"))
            problems.push_back(line);
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "mainmenu/profile_create.xml: editbox: no \"size\" with a width: no name can be typed",
                            "mainmenu/profile_create.xml: exists_message: missing: a taken name is refused without a word",
                            "mainmenu/profile_create.xml: btnleft: the dialog's own buttons would close it without a profile",
                            "mainmenu/profiles.xml: list: no \"item\": the profiles cannot be shown",
                            "mainmenu/profiles.xml: confirm: its text must hold exactly one %s for the player's name",
                            "mainmenu/moregames.xml: game_selector: \"icons_scheme\" must give at least one column and one row",
                            "mainmenu/credits.xml: authors: missing or no height: the credits close at once",
                            "mainmenu/credits.xml: close: missing: the credits close at once",
                            "mainmenu/credits.xml: text: \"missing_key\" is no text of sys/strings.xml",
                        }))
        << ::testing::PrintToString(problems);
}

TEST(DataCheck, TheCatalogPromotionsAndBankLayoutsAreCheckedAsTheirReadersUseThem)
{
    DataFolder folder;
    folder.write("sys/constants.xml", kConstants);
    // coins_small twice, a currency "Stars", an amount of 0, a record with no key and an amount of
    // 2.5; buyWorldMissions1 is priced "forty". Group B links "gone" to "nothing", has an entry
    // with no dst, and is declared twice.
    folder.write("common/purchases.xml", R"(<p>
  <payments>
    <a purchase_key="coins_small" default_price="0.99" currency="coins" amount="100"/>
    <a purchase_key="coins_small" currency="coins" amount="5"/>
    <a purchase_key="odd" currency="Stars" amount="0"/>
    <a currency="stars" amount="2.5"/>
    <a purchase_key="buyWorldMissions0" default_price="40" currency="coins"/>
    <a purchase_key="buyWorldMissions1" default_price="forty" currency="coins"/>
  </payments>
  <groups>
    <g group="B"><k src="pack" dst="coins_small"/><k src="gone" dst="nothing"/><k src="half"/></g>
    <g group="B"/>
  </groups>
</p>)");
    // The first bonusaction has time 0 and a min_start_delay above max_start_delay; a second
    // bonusaction follows; happy_hours names no promotion that runs; effective_defence lacks its
    // action.
    folder.write("actions/actions.xml", R"(<a>
  <p tag="bonusaction"><condition min_start_delay="9" max_start_delay="8"/><action time="0"/></p>
  <p tag="bonusaction"><condition/><action/></p>
  <p tag="happy_hours"><condition/><action/></p>
  <p tag="effective_defence"><condition/></p>
</a>)");
    // The bank lacks several elements; "unknown" leads to no payment; a from of 0 and a conversion
    // of type "gold".
    folder.write("bank/bank.xml", R"(<bank>
  <button_ex tag="buy"/><button_ex tag="free"/><button tag="close"/><animated_text tag="info_stars"/>
  <buy_page><btn_buy purchase_key="pack"/><btn_buy purchase_key="unknown"/></buy_page>
  <conversion_page><convertion_slider/><conversion type="coins_to_stars"><convertion_button from="0"/></conversion>
    <conversion type="gold"><convertion_button from="3"/></conversion></conversion_page>
  <noenable/>
</bank>)");
    // The buy-next-missions dialog has no close button.
    folder.write("game/buy_next_missions.xml", R"(<d><text tag="description"/><button tag="buy"/></d>)");
    // Worlds 0 to 2, so a buyWorldMissions payment is asked for each; 0 is sound, 1 is badly
    // priced and 2 is missing.
    folder.write("game/worlds.xml", R"(<w><worlds><a world_number="0"/><b world_number="1"/><c world_number="2"/></worlds></w>)");
    // stars_big is no payment.
    folder.write("game/beginers_pack_dialog.xml", R"(<d purchase_key="stars_big"><text tag="price"/><text tag="getStars"/><text tag="getCoins"/><button tag="ok"/><button tag="close"/></d>)");

    const DataCheck::cReport report = DataCheck::checkDataSet(folder.base());
    std::vector<std::string> bank;
    for (const std::string& line : report.problems)
        if (line.rfind("common/purchases.xml", 0) == 0 || line.rfind("actions/", 0) == 0 || line.rfind("bank/bank.xml", 0) == 0 ||
            line.rfind("game/buy_next", 0) == 0 || line.rfind("game/beginers", 0) == 0)
            bank.push_back(line);
    // Report order within each file, files in the order shown.
    EXPECT_EQ(bank, (std::vector<std::string>{
                        "common/purchases.xml: a: key \"coins_small\" again: the first record wins",
                        "common/purchases.xml: a: \"currency\" must be \"stars\" or \"coins\", not \"Stars\"",
                        "common/purchases.xml: a: \"amount\" must be a whole number of at least 1",
                        "common/purchases.xml: a: no \"purchase_key\"",
                        "common/purchases.xml: a: \"amount\" must be a whole number of at least 1",
                        "common/purchases.xml: B/k: \"dst\" nothing is no payment",
                        "common/purchases.xml: B/k: needs \"src\" and \"dst\"",
                        "common/purchases.xml: g: group \"B\" again: it replaces the first",
                        "actions/actions.xml: p: time must be a number above 0",
                        "actions/actions.xml: p: min_start_delay is above max_start_delay",
                        "actions/actions.xml: p: a second \"bonusaction\": only the first runs",
                        "actions/actions.xml: p: \"tag\" happy_hours names no promotion that runs",
                        "actions/actions.xml: p: needs \"condition\" and \"action\": it would not run",
                        "bank/bank.xml: no \"conversion\"",
                        "bank/bank.xml: no \"free_page\"",
                        "bank/bank.xml: no \"info_coins\"",
                        "bank/bank.xml: no \"number\"",
                        "bank/bank.xml: no \"number_back\"",
                        "bank/bank.xml: no \"tutorial_glow_effect\"",
                        "bank/bank.xml: buy_page: no \"buy_slider\"",
                        "bank/bank.xml: noenable: no \"ok\"",
                        "bank/bank.xml: buy_page/btn_buy: \"purchase_key\" unknown leads to no payment of common/purchases.xml",
                        "bank/bank.xml: conversion/convertion_button: \"from\" must be above 0",
                        "bank/bank.xml: conversion: \"type\" gold is no conversion: the offer is not built",
                        "game/buy_next_missions.xml: no \"close\"",
                        "common/purchases.xml: buyWorldMissions1: its price is not a positive whole number of coins",
                        "common/purchases.xml: no payment \"buyWorldMissions2\": the world's missions cannot be bought",
                        "game/beginers_pack_dialog.xml: \"purchase_key\" stars_big leads to no payment of common/purchases.xml",
                    }))
        << ::testing::PrintToString(bank);
}

namespace {

TEST(DataCheck, TheHeroSlotsLayoutPricesAndConfirmationsAreChecked)
{
    DataFolder folder;
    folder.write("sys/constants.xml", kConstants);
    // The stars caption holds %dp and %da; the short caption holds "%cu", not "%cur".
    folder.write("sys/strings.xml", R"(<Strings>
  <s><text>stars_caption</text><translation>%dp for your %da</translation></s>
  <s><text>short_caption</text><translation>You have %cu</translation></s>
</Strings>)");
    // Four price buttons, one per hero type.
    const std::string slots = "<slots><s/><s/><s/><s/></slots>";
    // World 0 is sound; world 1 has no button images, a count past its total
    // and three slots; world 2 one price entry too few, one without a price,
    // entries of two tags.
    folder.write("game/towers_bar_v1.xml", R"(<b><worlds>
  <world world_number="0"><hero><slot/><slot_additional/><slots_settings slots_total="3" slots_in_use="1">
    <additional_slots><s price_stars="5"/><s price_coins="7"/></additional_slots></slots_settings></hero>)" +
                                               slots + R"(</world>
  <world world_number="1"><hero><slots_settings slots_total="2" slots_in_use="3"/></hero><slots><s/><s/><s/></slots></world>
  <world world_number="2"><hero><slot/><slot_additional/><slots_settings slots_total="4" slots_in_use="1">
    <additional_slots><s price_stars="0" price_coins="x"/><t price_stars="3"/></additional_slots></slots_settings></hero>)" +
                                               slots + R"(</world>
</worlds></b>)");
    // Builds a confirmation layout with the given caption, with or without the buy button.
    const auto layout = [](const std::string& caption, bool buy = true) {
        return std::string("<d>") + (buy ? R"(<button_ex tag="buy_btn"/>)" : "") + R"(<button_ex tag="close_btn"/><text tag="caption" string=")" + caption + R"("/></d>)";
    };
    // Sound: one %dp and one %da.
    folder.write("game/confirmation_buy_hero_deck_slot_by_stars.xml", layout("stars_caption"));
    // No buy button, two %dp and no %da.
    folder.write("game/confirmation_buy_hero_deck_slot_by_coins.xml", layout("%dp of %dp", false));
    // "%cu" does not count as the "%cur" placeholder.
    folder.write("game/confirmation_not_enough.xml", layout("short_caption"));
    // No level_txt.
    folder.write("game/slot_availability_view.xml", R"(<d><button_ex tag="close_btn"/></d>)");

    std::vector<std::string> problems;
    for (const std::string& line : DataCheck::checkDataSet(folder.base()).problems)
        for (const char* mine : {"game/towers_bar_v1.xml: worlds/", "game/confirmation_", "game/slot_availability"})
            if (line.rfind(mine, 0) == 0)
                problems.push_back(line);
    // World 0 (three slots, one in use: two extras, two priced entries) passes. World 1 lacks both
    // slot images, has three price buttons and slots_in_use 3 past total 2. World 2 has three
    // extras but two entries, the first priced 0 stars and "x" coins, under tags s and t.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "game/towers_bar_v1.xml: worlds/world 1/hero: no \"slot\"",
                            "game/towers_bar_v1.xml: worlds/world 1/hero: no \"slot_additional\"",
                            "game/towers_bar_v1.xml: worlds/world 1: the hero types need four price buttons in \"slots\"",
                            "game/towers_bar_v1.xml: worlds/world 1/hero/slots_settings: \"slots_in_use\" 3 is not within 0 .. "
                            "\"slots_total\" 2 (at least 1)",
                            "game/towers_bar_v1.xml: worlds/world 2/hero/slots_settings: 2 \"additional_slots\" entries for 3 extra "
                            "slots: one price entry per extra slot",
                            "game/towers_bar_v1.xml: worlds/world 2/hero/slots_settings: extra slot 0 has no whole \"price_stars\" or "
                            "\"price_coins\" above 0",
                            "game/towers_bar_v1.xml: worlds/world 2/hero/slots_settings: \"additional_slots\" entries of more than one "
                            "tag: they are read in tag order, not in slot order",
                            "game/confirmation_buy_hero_deck_slot_by_coins.xml: no \"buy_btn\": the dialog could not be answered",
                            "game/confirmation_buy_hero_deck_slot_by_coins.xml: the translated \"caption\" \"%dp of %dp\" holds 2 \"%dp\", not 1",
                            "game/confirmation_buy_hero_deck_slot_by_coins.xml: the translated \"caption\" \"%dp of %dp\" holds 0 \"%da\", not 1",
                            "game/confirmation_not_enough.xml: the translated \"caption\" \"You have %cu\" holds 0 \"%cur\", not 1",
                            "game/slot_availability_view.xml: no \"level_txt\"",
                        }))
        << ::testing::PrintToString(problems);
}

} // namespace

namespace {

TEST(DataCheck, TheSelectionScreenIsCheckedAsItsSelectorsReadIt)
{
    DataFolder folder;
    folder.write("sys/constants.xml", kConstants);
    // "stars" translates with two %d, "score" also with two.
    folder.write("sys/strings.xml", R"(<S><s><text>stars</text><translation>%d of %d</translation></s>)"
                                    R"(<s><text>score</text><translation>%d and %d</translation></s></S>)");
    folder.write("gui/white.png", readSourceFile("data/gui/white.png"));
    // A clickable button.
    const std::string button = R"(<button><out texture="gui/white.png" rect="0,0,8,8"/></button>)";
    // No shop button, no icons a page, a one-number stars text, a five-frame strip, a two-number score.
    folder.write("missionselector/selectionmanager.xml",
                 "<s><btnback>" + button + R"(</btnback><world_selector icons_per_page="0"><info_stars string="%d stars"/></world_selector>)" +
                     R"(<mission_selector><mission_slider/><icons texture="gui/white.png" rect="0,0,8,8" frames="5"/>)" +
                     R"(<info_stars string="stars"/><info_score string="score"/></mission_selector></s>)");
    // World 0 has no icon and a tip_of_feast that is no string.
    folder.write("game/worlds.xml", R"(<w><worlds><world world_number="0" path="game/levels/w.xml" tip_of_feast="no_tip">)"
                                    R"(<title string="A"/><particles/></world></worlds></w>)");
    // The mission icon gives no frames, where six are needed.
    folder.write("game/levels/w.xml", R"(<l><mission><mission_icon texture="gui/white.png" rect="0,0,8,8"/></mission></l>)");
    // Only next_mission_marker exists; two effects the selection screen starts are missing.
    folder.write("particles/particles.xml", R"(<p><particles><effect name="next_mission_marker" filename="x.pfx"/></particles></p>)");

    std::vector<std::string> problems;
    for (const std::string& line : DataCheck::checkDataSet(folder.base()).problems)
        if (line.starts_with("missionselector/") || line.starts_with("game/worlds.xml: world") || line.starts_with("game/levels/w.xml: mission 0 mission_icon") ||
            line.starts_with("particles/particles.xml: mission") || line.starts_with("particles/particles.xml: next"))
            problems.push_back(line);
    // world_selector's "%d stars" holds one %d; icons_per_page 0; five frames instead of six;
    // "score" translates with two %d where one is needed.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "missionselector/selectionmanager.xml: btnshop: missing, or no \"button\" with an \"out\" image: it cannot be clicked",
                            "missionselector/selectionmanager.xml: world_selector: \"icons_per_page\" must be at least 1",
                            "missionselector/selectionmanager.xml: info_stars: its text must hold exactly 2 %d placeholders",
                            "missionselector/selectionmanager.xml: icons: must have 6 frames, one per mission state",
                            "missionselector/selectionmanager.xml: info_score: its text must hold exactly 1 %d",
                            "game/worlds.xml: world 0: no \"icon\": the world row shows it incompletely",
                            "game/worlds.xml: world 0: \"no_tip\" is no text of sys/strings.xml",
                            "game/levels/w.xml: mission 0 mission_icon: must have 6 frames, one per mission state",
                            "particles/particles.xml: mission_selector_expl: missing: the selection screen starts it",
                            "particles/particles.xml: next_mission_marker_sparcles: missing: the selection screen starts it",
                        }))
        << ::testing::PrintToString(problems);
}

} // namespace

TEST(DataCheck, TheShopAndTheRouletteAreCheckedAsTheirReadersUseThem)
{
    DataFolder folder;
    folder.write("sys/constants.xml", kConstants);
    folder.write("gui/white.png", readSourceFile("data/gui/white.png"));
    // A column of no known type and a hero column without a tab, a "move" or
    // lists, no star counter, a missing texture, and four overlays under two
    // element names.
    folder.write("shop_extended/shop_extended_view.xml", R"(<v><shop_back><close/><tab_control>
      <shop_column type="towers"><tab_button/></shop_column><shop_column type="armour"><tab_button/></shop_column>
      <shop_column type="collections"/></tab_control><image texture="shop/gone.png"/></shop_back>
      <locked_states><a/><a/><a/><b/></locked_states></v>)");
    // sectors_count 0; an arrow with min_arrow_speed 300 above max 200 and slow_coof 0.
    folder.write("shop_extended/roulette/roulette.xml", R"(<r><roulette_back/><roulette sectors_count="0"><arrows>
      <image texture="gui/white.png"/><a min_arrow_speed="300" max_arrow_speed="200" slow_coof="0"><image texture="gui/white.png"/></a>
      </arrows></roulette></r>)");
    // freeze is no chest supply; the newby chest's rashodka lacks its picture and gold is unknown.
    folder.write("shop_extended/roulette/chests_and_prizes.xml", R"(<c><chests><freeze arrows="1"/>
      <newby_chest arrows="1"><p name="stars"/><p name="rashodka"/><p name="gold"/></newby_chest></chests>
      <sprites><stars texture="gui/white.png"/></sprites></c>)");

    const DataCheck::cReport report = DataCheck::checkDataSet(folder.base());
    std::vector<std::string> problems;
    for (const std::string& line : report.problems)
        if (line.starts_with("shop_extended/"))
            problems.push_back(line);
    // The towers column with a tab button passes; collections lacks its move, lists and tab;
    // armour is no column type; four locked states under two names.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "shop_extended/shop_extended_view.xml: collections/move: no \"button_ex\" tagged \"move\"",
                            "shop_extended/shop_extended_view.xml: collections/hero_collection: missing",
                            "shop_extended/shop_extended_view.xml: collections/hero_deck: missing",
                            "shop_extended/shop_extended_view.xml: info_stars: missing",
                            "shop_extended/shop_extended_view.xml: shop_column: \"type\" 'armour' is no column type",
                            "shop_extended/shop_extended_view.xml: shop_column: 'collections' has no \"tab_button\": it cannot be chosen",
                            "shop_extended/shop_extended_view.xml: locked_states: more than three children: the shop shows only the first three",
                            "shop_extended/shop_extended_view.xml: locked_states: children under more than one element name: their order would not be the document's",
                            "shop_extended/shop_extended_view.xml: names the missing file shop/gone.png",
                            "shop_extended/roulette/roulette.xml: roulette: \"sectors_count\" must be at least 1",
                            "shop_extended/roulette/roulette.xml: a: \"min_arrow_speed\" is above \"max_arrow_speed\"",
                            "shop_extended/roulette/roulette.xml: a: \"slow_coof\" must be above 0: the arrow would stop at once",
                            "shop_extended/roulette/chests_and_prizes.xml: freeze: is no chest supply",
                            "shop_extended/roulette/chests_and_prizes.xml: newby_chest: prize 'rashodka' has no picture \"sprites/repair\"",
                            "shop_extended/roulette/chests_and_prizes.xml: newby_chest: prize 'gold' is unknown",
                        }))
        << ::testing::PrintToString(report.problems);
}

// The towers column against the towers tables: a third page for two towers, a
// level without its icon, an unknown effect and unit, a world numbered past
// its index and past the tower achievements, and a negative shop price.
TEST(DataCheck, TheShopsTowersColumnFollowsTheTowersTables)
{
    DataFolder folder;
    folder.write("sys/constants.xml", kConstants);
    // Worlds 0 and 5 are configured, so world 5 sits at index 1.
    folder.write("game/game_configs.xml", R"(<g><worlds><world world_number="0"/><world world_number="5"/></worlds></g>)");
    folder.write("game/worlds.xml", R"(<w><worlds><world world_number="0" units_path="game/units/u.xml"/></worlds></w>)");
    folder.write("game/units/u.xml", R"(<f><units><rifleman internal_id="0" kind="0"/></units></f>)");
    folder.write("particles/particles.xml", R"(<e><particles><effect name="fx" filename="particles/fx.pfx"/></particles></e>)");
    // tower_a's price_shop holds -2; tower_a, with branch b, and tower_b are world 0's two towers.
    folder.write("game/towers_hierarchy.xml", R"(<t><worlds><world world_number="0"><towers>
      <tower_a tower_name="a" icon_name="perk_a" price_shop="1,-2,3"><branch_0 tower_name="b" icon_name="perk_b" price_shop="1,2"/></tower_a>
      <tower_b tower_name="c" icon_name="perk_c" price_shop="0,1,2"/></towers></world>
      <world world_number="5"><towers><tower_a tower_name="d" icon_name="perk_d" price_shop="0,1,2"/></towers></world></worlds></t>)");
    // Each page names the icon children perk_a and perk_c but not perk_b, and the effect "nofx".
    const std::string page = R"(<page><particles stars="fx" icons="nofx"/><towers><perk_a/><perk_c/></towers></page>)";
    // Three pages for world 0; world 5 has pages, world 1 has no tab button; rifleman exists,
    // ghost does not.
    folder.write("shop_extended/shop_extended_view.xml", R"(<v><shop_back><close/><info_stars/><tab_control>
      <shop_column type="towers"><worlds><world world_number="0"><tab_button/><page_towers>
      <effective_target_icons><i enemy_id="rifleman"/><i enemy_id="ghost"/></effective_target_icons><pages>)" +
                                                         page + page + page + R"(</pages></page_towers></world>
      <world world_number="5"><tab_button/><page_towers/></world><world world_number="1"/></worlds></shop_column>
      </tab_control></shop_back></v>)");

    const DataCheck::cReport report = DataCheck::checkDataSet(folder.base());
    std::vector<std::string> problems;
    for (const std::string& line : report.problems)
        if (line.starts_with("shop_extended/") || line.find("would pay") != std::string::npos ||
            line.find("world's index") != std::string::npos)
            problems.push_back(line);
    // The shop's lines and the hierarchy's price and index lines, in report order.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "shop_extended/shop_extended_view.xml: no \"collections\" column",
                            "shop_extended/shop_extended_view.xml: shop_column: a towers world entry has no \"tab_button\": it cannot be chosen",
                            "game/towers_hierarchy.xml: a: a negative \"price_shop\" would pay the player",
                            "game/towers_hierarchy.xml: world 5: \"world_number\" must be the world's index",
                            "shop_extended/shop_extended_view.xml: world 0: more tower pages than towers",
                            "shop_extended/shop_extended_view.xml: world 0 page 0: no icon child 'perk_b': its level would draw nothing",
                            "shop_extended/shop_extended_view.xml: world 0: the effect 'nofx' is not in particles/particles.xml",
                            "shop_extended/shop_extended_view.xml: world 0: the effect 'nofx' is not in particles/particles.xml",
                            "shop_extended/shop_extended_view.xml: world 0: \"enemy_id\" 'ghost' is no unit of the world",
                            "shop_extended/shop_extended_view.xml: world 5: tower pages only for worlds 0 to 2: their achievement would be another's",
                            "shop_extended/shop_extended_view.xml: world 5: \"world_number\" must be the world's index",
                        }))
        << ::testing::PrintToString(report.problems);
}

} // namespace

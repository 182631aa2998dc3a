#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datacheck.h"
#include "meshfile/meshfile.h"
#include "pfxwriter/pfxwriter.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> readSourceFile(const std::string& relative)
{
    const char* root = std::getenv("BRAX_SOURCE_DIR");
    std::ifstream in(fs::path(root != nullptr ? root : ".") / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DataFolder {
public:
    DataFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "datacheck-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp");
        m_base = pattern;
    }
    ~DataFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_base, ignored);
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        const fs::path path = m_base / "data" / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void write(const std::string& name, const std::string& text) const { write(name, std::vector<uint8_t>(text.begin(), text.end())); }
    std::string base() const { return m_base.string(); }

private:
    fs::path m_base;
};

const std::string kConstants = R"(<?xml version="1.0"?><constants><game app_directory="CheckTest"/></constants>)";

PfxWriter::Effect effectWith(PfxWriter::Shape shape)
{
    shape.name = "spark";
    shape.id = 1;
    PfxWriter::Layer layer;
    layer.name = "sparks";
    layer.shapeId = 1;
    PfxWriter::Emitter emitter;
    emitter.name = "puff";
    emitter.layers.push_back(layer);
    PfxWriter::Effect effect;
    effect.shapes.push_back(shape);
    effect.emitters.push_back(emitter);
    return effect;
}

PfxWriter::Shape framed(const std::vector<uint8_t>& image)
{
    PfxWriter::Shape shape;
    shape.frames.push_back({image, 1.0f, 1.0f});
    return shape;
}

PfxWriter::Shape fromBitmaps(const std::string& file)
{
    PfxWriter::Shape shape;
    shape.bitmapsFile = file;
    return shape;
}

std::vector<uint8_t> triangleMesh()
{
    meshfile::Mesh mesh;
    mesh.vertices.resize(3);
    mesh.vertices[1].position[0] = 1.0f;
    mesh.vertices[2].position[1] = 1.0f;
    mesh.indices = {0, 1, 2};
    return meshfile::encodeMesh(mesh);
}

// The names of the files the report blames, in report order.
std::vector<std::string> blamed(const DataCheck::cReport& report)
{
    std::vector<std::string> names;
    for (const std::string& line : report.problems)
        names.push_back(line.substr(0, line.find(": ")));
    return names;
}

TEST(DataCheck, ReportsEachBrokenFileAndPassesTheSoundOnes)
{
    const std::vector<uint8_t> logo = readSourceFile("data/textures/logo.png");
    ASSERT_GT(logo.size(), 64u);
    const std::vector<uint8_t> cutLogo(logo.begin(), logo.begin() + std::ptrdiff_t(logo.size() / 2));
    std::vector<uint8_t> goodEffect = PfxWriter::write(effectWith(framed(logo)));
    std::vector<uint8_t> tailedEffect = goodEffect;
    tailedEffect.push_back(0);
    const std::vector<uint8_t> mesh = triangleMesh();

    DataFolder folder;
    folder.write("sys/constants.xml", kConstants);
    folder.write("sys/strings.xml", R"(<Strings><s><text>OK</text><translation>OK</translation></s></Strings>)");
    folder.write("textures/logo.png", logo);
    folder.write("models/tri.mesh", mesh);
    folder.write("effects/good.pfx", goodEffect);
    folder.write("effects/sparks.bmf", std::string("frames"));
    folder.write("effects/atlas.pfx", PfxWriter::write(effectWith(fromBitmaps("effects/sparks.bmf"))));
    folder.write("notes.txt", std::string("not game data"));
    folder.write("atlases.xml", R"(<atlases><a Path="textures/logo.png"/><a Path="textures/gone.png" Map="textures/gone.xml"/></atlases>)");
    // The broken ones.
    folder.write("screens/broken.xml", std::string("<screen><button></screen>"));
    folder.write("textures/cut.png", cutLogo);
    folder.write("sounds/noise.wav", std::string("RIFF\x10\0\0\0WAVEfmt ", 16));
    folder.write("models/cut.mesh", std::vector<uint8_t>(mesh.begin(), mesh.begin() + std::ptrdiff_t(mesh.size() - 6)));
    folder.write("effects/tailed.pfx", tailedEffect);
    folder.write("effects/lost.pfx", PfxWriter::write(effectWith(fromBitmaps("effects/lost.bmf"))));
    folder.write("effects/cutframe.pfx", PfxWriter::write(effectWith(framed(cutLogo))));

    const DataCheck::cReport report = DataCheck::checkDataSet(folder.base());

    EXPECT_EQ(blamed(report), (std::vector<std::string>{
                                  "effects/cutframe.pfx", "effects/lost.pfx", "effects/tailed.pfx", "models/cut.mesh",
                                  "screens/broken.xml", "sounds/noise.wav", "textures/cut.png",
                                  "atlases.xml", "atlases.xml"}))
        << ::testing::PrintToString(report.problems);
    EXPECT_EQ(report.skipped, 2u); // notes.txt, sparks.bmf
    for (const std::string& line : report.problems)
        EXPECT_GT(line.size(), line.find(": ") + 2) << "a problem without a reason: " << line;
}

TEST(DataCheck, TheGameStateFilesLoadThroughTheGameState)
{
    DataFolder folder;
    folder.write("sys/constants.xml", kConstants);
    folder.write("game/mission_score_ranges.xml", std::string(R"(<r><a value_max="0"/><a value_max="1"/><a value_max="2"/><a value_max="3"/></r>)"));
    folder.write("game/game_configs.xml", std::string("<c><worlds/></c>"));
    const DataCheck::cReport report = DataCheck::checkDataSet(folder.base());
    EXPECT_EQ(blamed(report), (std::vector<std::string>{"game/complexity.xml", "game/complexity.xml",
                                                        "game/mission_score_ranges.xml", "game/game_configs.xml"}))
        << ::testing::PrintToString(report.problems);

    folder.write("game/complexity.xml", std::string(R"(<c><easy factor_health="1"/><hard factor_health="2"/></c>)"));
    folder.write("game/mission_score_ranges.xml", std::string("<r><a/><a/><a/><a/><a/></r>"));
    folder.write("game/game_configs.xml", std::string(R"(<c><worlds><w world_number="0"/></worlds></c>)"));
    EXPECT_TRUE(DataCheck::checkDataSet(folder.base()).problems.empty());
}

TEST(DataCheck, AppDirectoryIsRequiredEvenWhenTheTitleWouldDo)
{
    DataFolder folder;
    folder.write("sys/constants.xml", std::string(R"(<constants><game window_title="CheckTest"/></constants>)"));
    const DataCheck::cReport report = DataCheck::checkDataSet(folder.base());
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0].rfind("sys/constants.xml: ", 0), 0u) << report.problems[0];
}

TEST(DataCheck, AFolderWithoutConstantsCannotBeIndexed)
{
    DataFolder folder;
    folder.write("atlases.xml", std::string("<atlases/>"));
    const DataCheck::cReport report = DataCheck::checkDataSet(folder.base());
    ASSERT_EQ(report.problems.size(), 1u);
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

const std::string kLevel = R"(<root>
<mission_a lives="20"><background>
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
<mission_b lives="5"/>
</root>)";

TEST(DataCheck, LevelPathsAreBuiltAndTheirFaultsReported)
{
    DataFolder folder;
    folder.write("sys/constants.xml", kConstants);
    folder.write("sys/strings.xml", R"(<Strings><s><text>OK</text><translation>OK</translation></s></Strings>)");
    folder.write("game/worlds.xml", kWorlds);
    folder.write("levels/Level_0.xml", kLevel);

    DataCheck::cReport report = DataCheck::checkDataSet(folder.base());
    // The fixture has no difficulty, score or configuration files: only the level lines matter here.
    std::erase_if(report.problems, [](const std::string& line) {
        return line.starts_with("game/") && !line.starts_with("game/worlds.xml");
    });

    const std::string level = "levels/Level_0.xml: mission 0 (mission_a): ";
    EXPECT_EQ(report.problems, (std::vector<std::string>{
                                   level + "path 2 has fewer than two samples (2 base points)",
                                   level + "path 3 has fewer than two samples (5 base points)",
                                   level + "satellite 11 has fewer than two samples (2 base points)",
                                   level + "satellite 12 belongs to no path (satellite_of 2)",
                                   level + "bridge 2 (enter 50,500, exit 120,500) lies on no path: both ends must be within 50 units of one",
                                   "game/worlds.xml: level file levels/gone.xml is missing",
                               }));
}

TEST(DataCheck, TheOverlayLayoutsAreCheckedAsTheirReadersUseThem)
{
    DataFolder folder;
    folder.write("sys/constants.xml", kConstants);
    folder.write("gui/white.png", readSourceFile("data/gui/white.png"));
    // Every item present but one, a slide that goes nowhere and a zero-wide middle.
    std::string items;
    for (const char* name : {"HeroOfStalingrad", "HeroOfOperationCrusader", "HeroOfOperationOverlord", "GreatHeroOfStalingrad",
                                    "GreatHeroOfOperationCrusader", "GreatHeroOfOperationOverlord", "BurnBabyBurn", "LineEmUp", "SkyShield",
                                    "InfantryRush", "UnbeatableTeam", "HoldTheLine", "MoneyCant", "ThatsUs", "HonorableDefender",
                                    "GreatBattleOfStalingrad", "GreatOperationCrusader", "GreatOperationOverlord", "TotalSupremacy",
                                    "AmongFriends", "TweetyBird", "FrontLineBulletin", "SparrowMail", "Messenger", "StaunchDefender",
                                    "VictoryRush", "START_EFECTIVE_DEFENSE_ACTION", "NOTIFICATION_START_BONUS_ACTION", "NOTIFICATION_BUY_STARS",
                                    "NOTIFICATION_BUY_COINS", "NOTIFICATION_START_BEGINNERS_PACK", "NOTIFICATION_BUY_BEGINNERS_PACK",
                                    "NOTIFICATION_RECIEVE_X_STARS"})
        items += std::string("<item name=\"") + name + "\"><pop_up/></item>";
    folder.write("common/notifications.xml", R"(<n speed="0 0" start="0 10" target="0 10"><background><middle rect="0 0 0 20"/></background><items>)" +
                                                 items + "<item name=\"NOTIFICATION_RECIEVE_X_COINS\"/></items></n>");
    const std::string set = R"(<middle texture="gui/white.png" rect="0 0 8 8"/>)";
    folder.write("common/tooltip.xml", "<t><background><background_up>" + set + "</background_up><background_dn>" + set +
                                           "</background_dn><background_el/><background_ri>" + set + "</background_ri></background>" +
                                           R"(<tips><tip text="a" width="10"/><tip width="10"/><tip text="c"/></tips></t>)");
    folder.write("progressbar/progressbar.xml", R"(<p><progress texture="gui/bar.png"/></p>)");

    const DataCheck::cReport report = DataCheck::checkDataSet(folder.base());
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

} // namespace

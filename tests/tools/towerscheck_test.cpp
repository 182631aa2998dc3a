// The data checker's rules for the towers tables and the perks, on small data folders.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datacheck.h"
#include "datafolder.h"

namespace {

using datachecktest::DataFolder;
using datachecktest::readSourceFile;

// Writes the two sys files these data sets carry: constants naming an app directory, and a single
// string.
void writeBase(const DataFolder& folder)
{
    folder.write("sys/constants.xml", std::string(R"(<constants><game app_directory="CheckTest"/></constants>)"));
    folder.write("sys/strings.xml", std::string(R"(<Strings><s><text>OK</text><translation>OK</translation></s></Strings>)"));
}

// What the tables' own readers report: the layout rules, which need the whole
// game data set, speak about these files too but are tested elsewhere.
std::vector<std::string> tableProblems(const std::string& base)
{
    // Runs the whole data-set check on the folder; the filter below then narrows its output.
    std::vector<std::string> lines = DataCheck::checkDataSet(base).problems;
    std::erase_if(lines, [](const std::string& line) {
        const bool ours = line.starts_with("game/towers_hierarchy.xml: ") || line.starts_with("common/perks.xml: ");
        // Lines about other files are dropped, and so is any line of these two that contains ":
        // root: ", which covers the missing-file report as well.
        return !ours || line.ends_with(": root: the file is missing") || line.find(": root: ") != std::string::npos;
    });
    return lines;
}

// Prefixes each reason with "file: ", the form the check's lines take.
std::vector<std::string> prefixed(const std::string& file, const std::vector<std::string>& reasons)
{
    std::vector<std::string> lines;
    for (const std::string& reason : reasons)
        lines.push_back(file + ": " + reason);
    return lines;
}

// One fault of each kind, and a sound node or two beside them.
const std::string kTowers = R"(<root><worlds>
  <world world_number="0"><towers sell_coefficient="0.5">
    <a tower_name="gun" sub_levels="3" price="10,20,30" slow_unit_id="0,1,1,1,1,1,1,1" hit_coefficient_0="1,1,1,1,1,1,1,1">
      <b1 tower_name="gun2" price="10,20"/>
      <b2 tower_name="gun" sub_levels="4"/>
    </a>
    <b tower_name="" slow_unit_id="0,1">
      <x tower_name="x"/><y tower_name="y"/><z tower_name="z" sub_levels="9"/>
    </b>
  </towers></world>
  <world world_number="0"><towers><a tower_name="late"/></towers></world>
  <world world_number="1"><towers><a tower_name="gun" sub_levels="x" hit_coefficient_2="1,2"/></towers></world>
</worlds></root>)";

TEST(TowersCheck, ReportsTheReadersWarningsAndTheTableRulesByElement)
{
    DataFolder folder;
    writeBase(folder);
    folder.write("game/towers_hierarchy.xml", kTowers);

    DataCheck::cReport report;
    report.problems = tableProblems(folder.base());

    // Paths number worlds by their place in the file, not by world_number: world[1] is the
    // repeated world 0 and world[2] is world 1. The reader's (WW) warning comes first, then the
    // rule messages in path order.
    EXPECT_EQ(report.problems, prefixed("game/towers_hierarchy.xml", {
                                   "worlds/world[0]/towers/b: (WW) Too many nodes in towers_hierarchy.xml",
                                   "worlds/world[0]/towers/a/b1: \"price\" holds 2 of 3 values",
                                   "worlds/world[0]/towers/a/b2: \"sub_levels\" is \"4\": a node has 1 to 3 sub-levels",
                                   "worlds/world[0]/towers/a/b2: \"tower_name\" \"gun\" is repeated in this world",
                                   "worlds/world[0]/towers/b: \"slow_unit_id\" holds 2 of 8 values",
                                   "worlds/world[0]/towers/b: no \"tower_name\"",
                                   "worlds/world[1]: world_number 0 is repeated: only its first table is used",
                                   "worlds/world[2]/towers/a: \"hit_coefficient_2\" holds 2 of 8 values",
                                   "worlds/world[2]/towers/a: \"sub_levels\" is \"x\": a node has 1 to 3 sub-levels",
                               }));
}

TEST(TowersCheck, PerksWarningsAndIconsWhoseTextureDoesNotLoad)
{
    // The size check makes sure a real PNG was read, since a wrong source root would give an empty
    // vector.
    const std::vector<uint8_t> logo = readSourceFile("data/textures/logo.png");
    ASSERT_GT(logo.size(), 64u);
    DataFolder folder;
    writeBase(folder);
    folder.write("textures/perks.png", logo);
    folder.write("common/perks.xml", std::string(R"(<root><worlds>
      <world world_number="2">
        <perk name="fire" chanse="10">
          <icon_game texture="textures/perks.png" rect="0,0,16,16" frames="2"/>
          <icon_hero texture="textures/perks.png" rect="0,0,16,16"/>
          <icon_rank texture="textures/perks.png" rect="0,0,16,16"/>
          <icon_rank_medium texture="textures/perks.png" rect="0,0,16,16"/>
          <icon_rank_big texture="textures/gone.png" rect="0,0,16,16"/>
        </perk>
        <perk name="fire"/>
      </world>
      <world world_number="2"/>
    </worlds></root>)"));

    DataCheck::cReport report;
    report.problems = tableProblems(folder.base());

    // Only icon_rank_big names textures/gone.png, which is never written, so it alone fails to
    // load; the second perk named "fire" draws the reader's warning.
    EXPECT_EQ(report.problems, prefixed("common/perks.xml", {
                                   "worlds/world[0]/perk[1]: (WW) Perk 'fire' already loaded",
                                   "worlds/world[0]/perk[0]: no \"icon_shop\"",
                                   "worlds/world[0]/perk[0]/icon_rank_big: texture \"textures/gone.png\" does not load",
                                   "worlds/world[1]: world_number 2 is repeated: only its first perks are used",
                               }));
}

TEST(TowersCheck, SoundTablesPassAndAbsentOnesAreNotRequired)
{
    DataFolder folder;
    writeBase(folder);
    // With no towers or perks file present, no problem is reported.
    EXPECT_TRUE(tableProblems(folder.base()).empty());

    folder.write("game/towers_hierarchy.xml", std::string(R"(<root><worlds><world world_number="0"><towers>
      <a tower_name="gun" icon_name="perk_gun" price="1,2,3" sub_levels="1"><up tower_name="gun2" price="4 5 6"/></a>
    </towers></world></worlds></root>)"));
    folder.write("common/perks.xml", std::string("<root><worlds/></root>"));
    DataCheck::cReport report;
    report.problems = tableProblems(folder.base());
    // On failure, PrintToString shows the problems that were reported.
    EXPECT_TRUE(report.problems.empty()) << ::testing::PrintToString(report.problems);
}

} // namespace

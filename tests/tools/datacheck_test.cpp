#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datacheck.h"
#include "meshfile/meshfile.h"
#include "pfxwriter/bitmapswriter.h"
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

/** A one-frame bitmaps file holding the shape "spark" of effectWith. */
std::vector<uint8_t> sparkSheet()
{
    PfxWriter::BitmapsFile sheet;
    sheet.width = sheet.height = 2;
    sheet.pixels.assign(4, 0xFFFFFFFF);
    PfxWriter::addBitmap(sheet, "spark", {{0.0f, 0.0f, 1.0f, 1.0f}});
    return PfxWriter::writeBitmapsFile(sheet);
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
    folder.write("effects/sparks.bmf", sparkSheet());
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
    const std::vector<uint8_t> sheet = sparkSheet();
    folder.write("effects/cut.bmf", std::vector<uint8_t>(sheet.begin(), sheet.end() - 3));

    const DataCheck::cReport report = DataCheck::checkDataSet(folder.base());

    EXPECT_EQ(blamed(report), (std::vector<std::string>{
                                  "effects/cut.bmf", "effects/cutframe.pfx", "effects/lost.pfx", "effects/tailed.pfx", "models/cut.mesh",
                                  "screens/broken.xml", "sounds/noise.wav", "textures/cut.png",
                                  "atlases.xml", "atlases.xml"}))
        << ::testing::PrintToString(report.problems);
    EXPECT_EQ(report.skipped, 1u); // notes.txt
    for (const std::string& line : report.problems)
        EXPECT_GT(line.size(), line.find(": ") + 2) << "a problem without a reason: " << line;
}

TEST(DataCheck, EffectListEntriesMustNameEffectsThatPlayAndTheSimplifiedListEveryName)
{
    PfxWriter::Effect noEmitter;
    DataFolder folder;
    folder.write("sys/constants.xml", kConstants);
    folder.write("fx/good.pfx", PfxWriter::write(effectWith(fromBitmaps("fx/sparks.bmf"))));
    folder.write("fx/sparks.bmf", sparkSheet());
    folder.write("fx/silent.pfx", PfxWriter::write(noEmitter));
    folder.write("fx/other.pfx", PfxWriter::write(effectWith(fromBitmaps("fx/none.bmf"))));
    folder.write("particles/particles.xml", std::string(R"(<effects><particles>)"
                                                        R"(<effect name="good" filename="fx/good.pfx"/>)"
                                                        R"(<effect name="gone" filename="fx/gone.pfx"/>)"
                                                        R"(<effect name="silent" filename="fx/silent.pfx"/>)"
                                                        R"(<effect filename="fx/good.pfx"/>)"
                                                        R"(</particles></effects>)"));
    folder.write("particlesSimplified/particles.xml", std::string(R"(<effects><particles>)"
                                                                 R"(<effect name="good" filename="fx/good.pfx"/>)"
                                                                 R"(<effect name="silent" filename="fx/good.pfx"/>)"
                                                                 R"(</particles></effects>)"));
    const DataCheck::cReport report = DataCheck::checkDataSet(folder.base());
    EXPECT_EQ(report.problems, (std::vector<std::string>{
                                   "fx/other.pfx: bitmaps file fx/none.bmf: cannot be opened",
                                   "particles/particles.xml: entry 2 (\"gone\"): fx/gone.pfx: not in the data set",
                                   "particles/particles.xml: entry 3 (\"silent\"): fx/silent.pfx: holds no emitter to play",
                                   "particles/particles.xml: entry 4 (\"\"): needs \"name\" and \"filename\"",
                                   "particlesSimplified/particles.xml: no entry for \"gone\"",
                               }));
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

} // namespace

// Writes the seed corpus of the effect-file fuzz target: one file per
// accepted version, an empty effect, a bitmaps-file shape and a few broken ones.
//   pfx_make_corpus <folder>
#include <cstdio>
#include <string>

#include "pfx_fixtures.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = true;
    auto save = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string error;
        if (!PfxWriter::saveFile(folder + "/" + name, bytes, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ok = false;
        }
    };
    for (uint32_t version : {0x24000u, 0x25000u, 0x26000u, 0x27000u, 0x28000u}) {
        char name[32];
        std::snprintf(name, sizeof name, "effect_%x.pfx", version);
        save(name, PfxWriter::write(PfxTest::makeEffect(version)));
    }
    save("empty.pfx", PfxWriter::write(PfxTest::makeEmptyEffect(0x28000)));

    PfxWriter::Effect atlas = PfxTest::makeEmptyEffect(0x28000);
    PfxWriter::Shape shape;
    shape.name = "sparkle";
    shape.id = 4;
    shape.bitmapsFile = "atlas.bmf";
    atlas.shapes.push_back(shape);
    PfxWriter::Emitter emitter = PfxTest::makeEmitter("glint");
    PfxWriter::Layer layer = PfxTest::makeLayer("glint");
    layer.shapeId = 4;
    emitter.layers.push_back(layer);
    atlas.emitters.push_back(emitter);
    save("atlas.pfx", PfxWriter::write(atlas));

    std::vector<uint8_t> extra = PfxWriter::write(PfxTest::makeEmptyEffect(0x25000));
    extra.push_back(0);
    save("extra_byte.pfx", extra);
    std::vector<uint8_t> cut = PfxWriter::write(PfxTest::makeEffect(0x27000));
    cut.resize(cut.size() / 2);
    save("truncated.pfx", cut);
    return ok ? 0 : 1;
}

// Writes the seed corpora of the effect-file fuzz target (one file per
// accepted version, an empty effect, a bitmaps-file shape and a few broken
// ones) and, when a second folder is given, of the TGA reader's.
//   pfx_make_corpus <pfx folder> [<tga folder>]
#include <cstdio>
#include <string>

#include "pfx_fixtures.h"
#include "tga_fixtures.h"

namespace {

// Save is any callable taking a file name and its bytes; main binds it to the second folder, so
// this function only decides names and contents.
template <typename Save>
void writeTgaCorpus(Save save)
{
    using PfxTest::TgaHeader;
    // Sets only type, pixel depth, size and descriptor; every other header field keeps the
    // TgaHeader default, which the mapped case below overrides.
    auto header = [](uint8_t type, uint8_t bits, int16_t w, int16_t h, uint8_t descriptor) {
        TgaHeader s;
        s.imageType = type;
        s.pixelBits = bits;
        s.width = w;
        s.height = h;
        s.descriptor = descriptor;
        return s;
    };
    save("true24.tga", PfxTest::makeTga(header(2, 24, 2, 2, 0), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    save("true32.tga", PfxTest::solidTga32(3, 2, 10, 20, 30, 40));
    save("high16.tga", PfxTest::makeTga(header(2, 16, 2, 1, 0x10), {0x1F, 0x7C, 0xE0, 0x03}));
    save("grey.tga", PfxTest::makeTga(header(3, 8, 2, 1, 0x20), {9, 200}));
    save("rle24.tga", PfxTest::makeTga(header(10, 24, 4, 1, 0), {0x81, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9}));
    // The only case with a colour map and an ID field: two 16-bit map entries and two ID bytes on
    // top of the helper header.
    TgaHeader mapped = header(9, 8, 3, 1, 0);
    mapped.colorMapType = 1;
    mapped.colorMapLength = 2;
    mapped.colorMapBits = 16;
    mapped.idLength = 2;
    save("mapped16rle.tga", PfxTest::makeTga(mapped, {0x00, 0x7C, 0xE0, 0x03, 0x82, 1}));
    // The header claims 8 by 8 pixels at 32 bits, 256 bytes, but only three follow.
    save("short.tga", PfxTest::makeTga(header(2, 32, 8, 8, 0), {1, 2, 3}));
    // Raw bytes with no TGA header at all.
    save("not_tga.bin", {0x89, 'P', 'N', 'G', 13, 10, 26, 10});
}

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 marks bad usage, kept apart from 1 for a failed write.
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s PFX_FOLDER [TGA_FOLDER]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = true;
    // Every failing save is reported and clears ok, but the remaining saves still run; the outcome
    // only shows in the exit code.
    auto saveIn = [&](const std::string& where, const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string error;
        if (!PfxWriter::saveFile(where + "/" + name, bytes, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ok = false;
        }
    };
    auto save = [&](const std::string& name, const std::vector<uint8_t>& bytes) { saveIn(folder, name, bytes); };
    // One full effect per accepted version, named from the hex value: 0x24000 gives
    // effect_24000.pfx.
    for (uint32_t version : {0x24000u, 0x25000u, 0x26000u, 0x27000u, 0x28000u}) {
        char name[32];
        std::snprintf(name, sizeof name, "effect_%x.pfx", version);
        save(name, PfxWriter::write(PfxTest::makeEffect(version)));
    }
    save("empty.pfx", PfxWriter::write(PfxTest::makeEmptyEffect(0x28000)));

    // The shape takes its frames from a bitmaps file rather than embedded images, and the layer's
    // shape id 4 matches it.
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

    // A valid empty effect followed by one stray byte.
    std::vector<uint8_t> extra = PfxWriter::write(PfxTest::makeEmptyEffect(0x25000));
    extra.push_back(0);
    save("extra_byte.pfx", extra);
    // Half of a full effect, so reading stops partway.
    std::vector<uint8_t> cut = PfxWriter::write(PfxTest::makeEffect(0x27000));
    cut.resize(cut.size() / 2);
    save("truncated.pfx", cut);
    // argv[2] names the TGA folder, used only when it is given.
    if (argc == 3)
        writeTgaCorpus([&](const std::string& name, const std::vector<uint8_t>& bytes) { saveIn(argv[2], name, bytes); });
    return ok ? 0 : 1;
}

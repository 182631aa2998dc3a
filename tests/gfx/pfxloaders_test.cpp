// The particle kit's file source and the bitmaps files, over an in-memory data folder.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/xml/memfiles.h"
#include "gfx/pfxbitmaps.h"
#include "gfx/pfxdevice.h"
#include "gfx/pfxfile.h"
#include "platform/gpu_recording.h"
#include "pfxwriter/bitmapswriter.h"

using PfxParticles::PfxGraphics::ITexture;

namespace {

// The in-memory file manager and cMemFile take their contents as a std::string, so the writer's
// byte vector is copied into one byte for byte.
std::string bytesOf(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

/** Two animations: "dot" with 1 frame, "fire" with 10 frames starting at frame 5 of a 12-frame table. */
PfxWriter::BitmapsFile twoAnimations()
{
    // The texture is 12 x 2 with 24 pixels, which is exactly width times height. The "short of
    // pixels" and "bytes after the pixels" cases each break that equality by one pixel.
    PfxWriter::BitmapsFile file;
    file.width = 12;
    file.height = 2;
    file.pixels.assign(24, 0xFF00FF00);
    // Frame i spans u from i/12 to (i+1)/12 and v from 0 to 0.5. Frame 7, for example, has left
    // 7/12 and right 8/12, which are the values the frame-index test reads back.
    for (int i = 0; i < 12; ++i)
        file.frames.push_back({static_cast<float>(i) / 12.0f, 0.0f, static_cast<float>(i + 1) / 12.0f, 0.5f});
    // A record is (name hash, first frame, frame count). "fire" at 5 with 7 frames covers entries
    // 5..11, the last of the 12-entry table, so raising its count to 8 runs one frame past the
    // table.
    file.records.push_back({PfxWriter::bitmapNameHash("dot"), 0, 1});
    file.records.push_back({PfxWriter::bitmapNameHash("fire"), 5, 7});
    // The reader requires records in ascending hash order, so the pair is swapped whenever the
    // hashes come out the other way. Swapping them back is the "records out of order" case.
    if (file.records[0].hash > file.records[1].hash)
        std::swap(file.records[0], file.records[1]);
    return file;
}

// Each test gets a fresh 64 x 64 recording device and an empty in-memory file manager. The files
// added to it are the ones cPfxFile and the bitmaps loader open, and files.opens counts those
// opens.
class PfxLoaders : public ::testing::Test {
protected:
    void SetUp() override { gpu = Platform::gpu::createRecordingDevice(64, 64); }

    std::unique_ptr<Platform::gpu::iRecordingDevice> gpu;
    test::cMemFileManager files;
};

TEST(PfxNameHash, EmptyIsZeroSignedBytesAndWriterAgree)
{
    // An empty name and a null pointer both hash to 0.
    EXPECT_EQ(bitmapNameHash(""), 0u);
    EXPECT_EQ(bitmapNameHash(nullptr), 0u);
    EXPECT_EQ(bitmapNameHash("a"), 0xCA2E9442u) << "the one-at-a-time hash";
    // A byte above 127 is added as its negative value.
    auto reference = [](const std::string& name, bool isSigned) {
        std::uint32_t h = 0;
        for (const char c : name) {
            h += isSigned ? static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)))
                          : static_cast<std::uint32_t>(static_cast<unsigned char>(c));
            h += h << 10;
            h ^= h >> 6;
        }
        // These final mixing steps run once, after every byte has been added.
        h += h << 3;
        h ^= h >> 11;
        h += h << 15;
        return h;
    };
    const std::string accented = "fum\xC3\xA9";
    // The last two bytes of this name are above 127, so the signed and unsigned references differ.
    // Matching only the signed one pins down the sign extension.
    EXPECT_EQ(bitmapNameHash(accented.c_str()), reference(accented, true));
    EXPECT_NE(bitmapNameHash(accented.c_str()), reference(accented, false));
    // The reader and the writer must hash each name the same way, or a record written under one
    // hash would never be found.
    for (const char* name : {"fire", "spark", "fum\xC3\xA9"})
        EXPECT_EQ(bitmapNameHash(name), PfxWriter::bitmapNameHash(name)) << name;
}

TEST_F(PfxLoaders, FileSourceCountsWhatItReadsAndTellsTheEnginesSeekPosition)
{
    files.add("fx/a.pfx", "0123456789");
    // The file was added in lower case and is opened with an upper-case directory, and the open
    // still succeeds.
    PfxParticles::cPfxFile file("FX/A.pfx");
    ASSERT_TRUE(file.isOpen());
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, 4), 4);
    EXPECT_EQ(file.Tell(), 4);
    // The origins follow 0 = start, 1 = current, 2 = end. From the current position 4, moving 2
    // gives 6.
    EXPECT_EQ(file.Seek(2, 1), 6);
    EXPECT_EQ(file.Tell(), 6) << "the position the engine answers";
    // From the end of the 10-byte file, -3 lands at 7.
    EXPECT_EQ(file.Seek(-3, 2), 7);
    // Only 3 bytes remain after position 7, so a 16-byte read returns 3 and leaves the position at
    // 10.
    EXPECT_EQ(file.Read(buffer, 16), 3);
    EXPECT_EQ(file.Tell(), 10);
    // Origin 7 is none of 0, 1 or 2 and is handled as 0, so seeking 1 returns 1.
    EXPECT_EQ(file.Seek(1, 7), 1) << "an unknown origin counts from the start";
    EXPECT_EQ(file.Write("x", 1), 0) << "data files are read-only";

    // After a failed open, Tell reports 0, Seek reports -1 and Read returns 0 bytes.
    EXPECT_FALSE(file.open("fx/missing.pfx"));
    EXPECT_EQ(file.Tell(), 0);
    EXPECT_EQ(file.Seek(0, 0), -1);
    EXPECT_EQ(file.Read(buffer, 4), 0);
}

TEST_F(PfxLoaders, ABitmapsFileIsSharedUntilItsLastRelease)
{
    PfxParticles::CGraphicsDevice_D3D8 device(gpu.get(), 16);
    files.add("fx/sheet.bmf", bytesOf(PfxWriter::writeBitmapsFile(twoAnimations())));
    PfxBitmapsFileLoader loader(&device);

    // Both loads name the same path, even though they ask for different animations. They return
    // one object and open the file once: the loader shares the sheet and counts its holders.
    auto* first = loader.LoadBitmapsFile("fx/sheet.bmf", "fire");
    auto* second = loader.LoadBitmapsFile("fx/sheet.bmf", "dot");
    EXPECT_EQ(first, second);
    EXPECT_EQ(files.opens, 1);
    std::int32_t w = 0, h = 0;
    float l = 0, t = 0, r = 0, b = 0;
    ITexture* texture = first->GetFrame("dot", 0, &w, &h, &l, &t, &r, &b);
    ASSERT_NE(texture, nullptr);

    // The reference count goes 1, 2, and back to 1 here, so the remaining holder still gets the
    // very same texture pointer.
    loader.ReleaseBitmapsFile(first);
    EXPECT_EQ(second->GetFrame("dot", 0, &w, &h, &l, &t, &r, &b), texture) << "the other holder keeps the texture";
    // Loading while the sheet is held reuses the shared object and raises the count to 2 again.
    // That is why second is released twice below, to bring the count to 0.
    EXPECT_EQ(loader.LoadBitmapsFile("fx/sheet.bmf", "fire"), second);
    loader.ReleaseBitmapsFile(second);
    loader.ReleaseBitmapsFile(second);

    // At zero holders the shared sheet is dropped, so the next load opens the file again and opens
    // becomes 2.
    auto* again = loader.LoadBitmapsFile("fx/sheet.bmf", "fire");
    EXPECT_EQ(files.opens, 2) << "after the last release the file is read anew";
    loader.ReleaseBitmapsFile(again);
}

TEST_F(PfxLoaders, FramesAreFoundByNameHashAndIndexedFromTheRecordsFirstFrame)
{
    PfxParticles::CGraphicsDevice_D3D8 device(gpu.get(), 16);
    files.add("sheet.bmf", bytesOf(PfxWriter::writeBitmapsFile(twoAnimations())));
    PfxBitmapsFileLoader loader(&device);
    // The animation name passed to the loader does not limit the sheet. GetName returns the path,
    // and every record in the file can be queried.
    auto* sheet = loader.LoadBitmapsFile("sheet.bmf", "fire");
    EXPECT_STREQ(sheet->GetName(), "sheet.bmf");
    EXPECT_EQ(sheet->GetNumFrames("fire"), 7);
    EXPECT_EQ(sheet->GetNumFrames("dot"), 1);

    std::int32_t w = -1, h = -1;
    float l = -1, t = -1, r = -1, b = -1;
    // Index 2 of "fire" is table entry 5 + 2 = 7, whose rectangle runs from 7/12 to 8/12 in u.
    EXPECT_NE(sheet->GetFrame("fire", 2, &w, &h, &l, &t, &r, &b), nullptr);
    EXPECT_FLOAT_EQ(l, 7.0f / 12.0f) << "frame 2 of a record starting at 5 is frame 7";
    EXPECT_FLOAT_EQ(r, 8.0f / 12.0f);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);

    // Unknown names (one below every hash) and indexes past the record: null, outputs untouched.
    std::uint32_t lowest = ~0u;
    for (const auto& rec : twoAnimations().records)
        lowest = std::min(lowest, rec.hash);
    std::string below;
    for (int i = 0; below.empty(); ++i)
        if (const std::string n = "n" + std::to_string(i); bitmapNameHash(n.c_str()) < lowest)
            below = n;
    EXPECT_EQ(sheet->GetNumFrames(below.c_str()), 0);
    // The outputs are reset to -1 so the checks after the failed lookups show that those calls
    // leave them unwritten.
    w = h = -1;
    l = -1;
    EXPECT_EQ(sheet->GetFrame(below.c_str(), 0, &w, &h, &l, &t, &r, &b), nullptr);
    // Index 7 is one past the 7-frame record and -1 is before it. Both fail in the same way as an
    // unknown name.
    EXPECT_EQ(sheet->GetFrame("fire", 7, &w, &h, &l, &t, &r, &b), nullptr);
    EXPECT_EQ(sheet->GetFrame("fire", -1, &w, &h, &l, &t, &r, &b), nullptr);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(l, -1.0f);
    loader.ReleaseBitmapsFile(sheet);
}

TEST_F(PfxLoaders, BadBitmapsFilesAreRefusedWithoutFramesOrTexture)
{
    using Edit = std::function<void(PfxWriter::BitmapsFile&, std::vector<std::uint8_t>&)>;
    // rewrite turns a change to the structured file into an Edit that reserializes it, so the
    // bytes are well formed apart from the one changed field. Byte-level edits skip this step and
    // damage the serialized form directly.
    auto rewrite = [](const std::function<void(PfxWriter::BitmapsFile&)>& change) -> Edit {
        return [change](PfxWriter::BitmapsFile& f, std::vector<std::uint8_t>& bytes) {
            change(f);
            bytes = PfxWriter::writeBitmapsFile(f);
        };
    };
    // Each case has a label, an edit applied to a valid file, and a substring that the refusal
    // reason written into `why` must contain.
    const struct Case {
        const char* what;
        Edit edit;
        const char* reason;
    } cases[] = {
        {"cut in its records", [](auto&, auto& bytes) { bytes.resize(20); }, "records run past"},
        {"records out of order", rewrite([](auto& f) { std::swap(f.records[0], f.records[1]); }), "ascending"},
        {"a record past the frames", rewrite([](auto& f) { f.records[1].count = 8; }), "outside the frame table"},
        {"a huge record count", [](auto&, auto& bytes) { bytes[3] = 0x7F; }, "records run past"},
        {"a frame beyond 1", rewrite([](auto& f) { f.frames[3].right = 1.5f; }), "outside the texture"},
        {"a frame not a number", rewrite([](auto& f) { f.frames[0].top = std::nanf(""); }), "outside the texture"},
        {"a side of 0", rewrite([](auto& f) { f.width = 0; f.pixels.clear(); }), "1 to 8192"},
        {"a side over 8192", rewrite([](auto& f) { f.width = 8193; f.height = 1; }), "1 to 8192"},
        {"short of pixels", rewrite([](auto& f) { f.pixels.pop_back(); }), "pixels run past"},
        {"bytes after the pixels", rewrite([](auto& f) { f.pixels.push_back(0); }), "bytes follow"},
        {"w x h x 4 wrapping 32 bits", rewrite([](auto& f) { f.width = 8192; f.height = 8192; }), "pixels run past"},
    };
    PfxParticles::CGraphicsDevice_D3D8 device(gpu.get(), 16);
    for (const Case& c : cases) {
        // Every case starts from a fresh, valid two-animation file, so one edit cannot leak into
        // the next case.
        PfxWriter::BitmapsFile f = twoAnimations();
        std::vector<std::uint8_t> bytes = PfxWriter::writeBitmapsFile(f);
        c.edit(f, bytes);
        // load is called directly on an in-memory file, bypassing the loader's shared cache, so
        // each case gets its own PfxBitmapsFile.
        test::cMemFile file(bytesOf(bytes), nullptr);
        PfxBitmapsFile sheet("bad.bmf", &device);
        std::string why;
        EXPECT_FALSE(sheet.load(&file, &why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        std::int32_t w = 0, h = 0;
        float l = 0, t = 0, r = 0, b = 0;
        // A refused sheet behaves as an empty one for every name: zero frames and no texture.
        EXPECT_EQ(sheet.GetNumFrames("fire"), 0) << c.what;
        EXPECT_EQ(sheet.GetFrame("dot", 0, &w, &h, &l, &t, &r, &b), nullptr) << c.what;
    }
}

TEST_F(PfxLoaders, AFileThatCannotBeOpenedIsAFileWithoutFrames)
{
    PfxParticles::CGraphicsDevice_D3D8 device(gpu.get(), 16);
    PfxBitmapsFileLoader loader(&device);
    // Even when the path cannot be opened, LoadBitmapsFile returns an object, one with no frames,
    // and it is released like any other.
    auto* missing = loader.LoadBitmapsFile("fx/none.bmf", "fire");
    ASSERT_NE(missing, nullptr) << "the kit relies on a file";
    EXPECT_EQ(missing->GetNumFrames("fire"), 0);
    loader.ReleaseBitmapsFile(missing);
}

} // namespace

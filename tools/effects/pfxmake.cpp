// pfxmake: builds an effect file, or a bitmaps file, from a JSON description.
//   pfxmake description.json output.pfx
//   pfxmake --bitmaps description.json output.bmf
// Image paths inside the description are relative to its folder. See README.md.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "image.h"
#include "pfxwriter/bitmapswriter.h"
#include "pfxwriter/pfxwriter.h"

namespace {

using rapidjson::Value;
namespace fs = std::filesystem;

// Every input error ends here as a std::runtime_error; main catches it, prints it after the
// description's path and exits with 1, so no output file is written.
[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what);
}

// Reads the whole file as bytes; a path that cannot be opened fails with its name.
std::vector<uint8_t> readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot open " + path.string());
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Any JSON number, integer or not, is accepted and converted to float; what names the value in the
// error text.
float number(const Value& v, const char* what)
{
    if (!v.IsNumber())
        fail(std::string(what) + ": number expected");
    return v.GetFloat();
}

// Reads one optional member into out, leaving out untouched when key is absent so the writer's own
// defaults stand. The type of out picks the JSON kind expected: bool, text, float, int32, and for
// any other integer type either a non-negative JSON integer or a text read by stoul with base 0,
// so "0x20", "040" and "32" all give 32.
template <class T>
void get(const Value& object, const char* key, T& out)
{
    if (!object.HasMember(key))
        return;
    const Value& v = object[key];
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.IsBool())
            fail(std::string(key) + ": true or false expected");
        out = v.GetBool();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.IsString())
            fail(std::string(key) + ": text expected");
        out = v.GetString();
    } else if constexpr (std::is_same_v<T, float>) {
        out = number(v, key);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        if (!v.IsInt())
            fail(std::string(key) + ": integer expected");
        out = v.GetInt();
    } else {
        if (v.IsString()) {
            out = static_cast<T>(std::stoul(v.GetString(), nullptr, 0));
        } else if (v.IsUint()) {
            out = static_cast<T>(v.GetUint());
        } else {
            fail(std::string(key) + ": unsigned integer expected");
        }
    }
}

// Like get for fixed-size float arrays: an absent key leaves out as it was, a present one must be
// an array of exactly N numbers, e.g. [1, 2] when N is 2.
template <size_t N>
void getFloats(const Value& object, const char* key, std::array<float, N>& out)
{
    if (!object.HasMember(key))
        return;
    const Value& v = object[key];
    if (!v.IsArray() || v.Size() != N)
        fail(std::string(key) + ": array of " + std::to_string(N) + " numbers expected");
    for (size_t i = 0; i < N; ++i)
        out[i] = number(v[static_cast<rapidjson::SizeType>(i)], key);
}

// A list is [[time, value], ...] or {"keys": [[time, value], ...], "smooth": true}.
PfxWriter::KeyList keyList(const Value& v, const std::string& name)
{
    // smooth is read only in the object form; the plain array form keeps the list's default.
    PfxWriter::KeyList list;
    const Value* keys = &v;
    if (v.IsObject()) {
        if (!v.HasMember("keys"))
            fail(name + ": \"keys\" expected");
        keys = &v["keys"];
        get(v, "smooth", list.smooth);
    }
    if (!keys->IsArray())
        fail(name + ": array of [time, value] expected");
    // Each key must be a two-number pair and keys keep the given order: [[0, 1], [0.5, 0]] makes
    // time 0 value 1, then time 0.5 value 0.
    for (const Value& k : keys->GetArray()) {
        if (!k.IsArray() || k.Size() != 2)
            fail(name + ": [time, value] expected");
        PfxWriter::Key key;
        key.time = number(k[0], name.c_str());
        key.value = number(k[1], name.c_str());
        list.keys.push_back(key);
    }
    return list;
}

// Fills out from the "lists" object, whose member names are the prefix followed by an index: with
// prefix 'L', "L2" sets out[2], while "E2", a bare "L" or an index of N or more fail as unknown. A
// non-numeric index such as "Lx" throws from stoul, which main reports like any other error. Lists
// not named keep their defaults.
template <size_t N>
void lists(const Value& object, char prefix, std::array<PfxWriter::KeyList, N>& out)
{
    if (!object.HasMember("lists"))
        return;
    const Value& v = object["lists"];
    if (!v.IsObject())
        fail("lists: object expected");
    for (const auto& member : v.GetObject()) {
        const std::string name = member.name.GetString();
        size_t index = N;
        if (name.size() > 1 && name[0] == prefix)
            index = std::stoul(name.substr(1));
        if (index >= N)
            fail("unknown list " + name);
        out[index] = keyList(member.value, name);
    }
}

// Declared ahead because layer and emitter call each other: a layer's "emitters" are whole
// emitters, which carry layers again.
PfxWriter::Emitter emitter(const Value& v);

PfxWriter::Layer layer(const Value& v)
{
    PfxWriter::Layer l;
    // The id is read into a uint32_t and assigned only when "shape" is present, so an absent one
    // leaves shapeId at the Layer default.
    if (v.HasMember("shape")) {
        uint32_t id = 0;
        get(v, "shape", id);
        l.shapeId = id;
    }
    get(v, "name", l.name);
    get(v, "additive", l.additive);
    get(v, "rotation_mode", l.rotationMode);
    get(v, "rotation_angle", l.rotationAngle);
    get(v, "flip_u", l.flipU);
    get(v, "flip_v", l.flipV);
    get(v, "flags", l.flags);
    if (v.HasMember("colors")) {
        for (const Value& c : v["colors"].GetArray()) {
            if (!c.IsArray() || c.Size() != 5)
                fail("colors: [time, red, green, blue, alpha] expected");
            // Each colour key is stored as [time, red, green, blue, alpha], in the order given.
            l.colors.push_back({number(c[0], "colors"), number(c[1], "colors"), number(c[2], "colors"),
                                number(c[3], "colors"), number(c[4], "colors")});
        }
    }
    get(v, "color_repeat", l.colorRepeat);
    get(v, "random_color", l.randomColor);
    lists(v, 'L', l.lists);
    get(v, "attach", l.attach);
    get(v, "newest_first", l.newestFirst);
    if (v.HasMember("emitters"))
        for (const Value& e : v["emitters"].GetArray())
            l.nested.push_back(emitter(e));
    get(v, "orientation", l.orientation);
    getFloats(v, "local_angles", l.localAngles);
    get(v, "use_alpha", l.useAlpha);
    get(v, "burst_count", l.burstCount);
    // pivot starts at zero and is copied unconditionally, so a layer without "pivot" gets 0, 0
    // rather than any Layer default.
    std::array<float, 2> pivot{};
    getFloats(v, "pivot", pivot);
    l.pivotX = pivot[0];
    l.pivotY = pivot[1];
    return l;
}

PfxWriter::Emitter emitter(const Value& v)
{
    if (!v.IsObject())
        fail("emitter: object expected");
    PfxWriter::Emitter e;
    get(v, "name", e.name);
    // Emitter lists are named with 'E', layer lists with 'L'.
    lists(v, 'E', e.lists);
    getFloats(v, "wind", e.wind);
    getFloats(v, "color", e.color);
    get(v, "uniform", e.uniform);
    get(v, "uniform_x", e.uniformX);
    get(v, "uniform_y", e.uniformY);
    get(v, "opposite", e.opposite);
    get(v, "both_sides", e.bothSides);
    get(v, "emit_shape", e.emitShape);
    get(v, "flags", e.flags);
    get(v, "spawn_mode", e.spawnMode);
    get(v, "value", e.value);
    if (v.HasMember("layers"))
        for (const Value& l : v["layers"].GetArray())
            e.layers.push_back(layer(l));
    return e;
}

PfxWriter::Shape shape(const Value& v, const fs::path& folder)
{
    PfxWriter::Shape s;
    get(v, "name", s.name);
    get(v, "id", s.id);
    // Assigned only when present; its presence is what the version check in effect looks at.
    if (v.HasMember("bitmaps_file")) {
        std::string file;
        get(v, "bitmaps_file", file);
        s.bitmapsFile = file;
    }
    if (v.HasMember("frames")) {
        for (const Value& f : v["frames"].GetArray()) {
            PfxWriter::Frame frame;
            std::string image;
            get(f, "image", image);
            // Every frame needs an image, read at once relative to the description's folder, so a
            // missing image fails before anything is written.
            if (image.empty())
                fail("frame: \"image\" expected");
            frame.image = readBytes(folder / image);
            get(f, "width", frame.width);
            get(f, "height", frame.height);
            s.frames.push_back(std::move(frame));
        }
    }
    get(v, "loops", s.loops);
    get(v, "frame_rate", s.frameRate);
    get(v, "reverse", s.reverse);
    get(v, "ping_pong", s.pingPong);
    get(v, "random_start_frame", s.randomStartFrame);
    return s;
}

PfxWriter::Effect effect(const Value& root, const fs::path& folder)
{
    if (!root.IsObject())
        fail("the description must be an object");
    PfxWriter::Effect e;
    get(root, "version", e.version);
    // The range check runs even when "version" is absent, against the Effect default.
    if (e.version < PfxWriter::kOldestVersion || e.version > PfxWriter::kNewestVersion)
        fail("version must lie between 0x24000 and 0x28000");
    if (root.HasMember("shapes"))
        for (const Value& s : root["shapes"].GetArray())
            e.shapes.push_back(shape(s, folder));
    if (root.HasMember("emitters"))
        for (const Value& em : root["emitters"].GetArray())
            e.emitters.push_back(emitter(em));
    // Checked once all shapes are read: any shape naming a bitmaps file under an older version
    // fails the whole build.
    for (const auto& s : e.shapes)
        if (s.bitmapsFile && e.version < 0x28000)
            fail("bitmaps files need version 0x28000");
    return e;
}

// A bitmaps file: "atlas" (an image) and "bitmaps", each a "name" and its
// "frames" as pixel rectangles [x, y, width, height] of the atlas.
PfxWriter::BitmapsFile bitmapsFile(const Value& root, const fs::path& folder)
{
    // Both members are required, and "bitmaps" must be an array, before any file is read.
    if (!root.IsObject() || !root.HasMember("atlas") || !root.HasMember("bitmaps") || !root["bitmaps"].IsArray())
        fail("a bitmaps description needs \"atlas\" and \"bitmaps\"");
    std::string atlas;
    get(root, "atlas", atlas);
    const std::vector<uint8_t> bytes = readBytes(folder / atlas);
    Engine::cImage image;
    // A decode failure or an image with no width or height is rejected.
    if (!Engine::decodeTextureImage(bytes.data(), bytes.size(), image) || image.width <= 0 || image.height <= 0)
        fail(atlas + ": not an image");
    PfxWriter::BitmapsFile file;
    file.width = static_cast<uint32_t>(image.width);
    file.height = static_cast<uint32_t>(image.height);
    // Pixels are stored row by row from the top, width times height values in all.
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            file.pixels.push_back(Engine::pixelArgb(image, x, y));
    const auto w = static_cast<float>(file.width), h = static_cast<float>(file.height);
    for (const Value& b : root["bitmaps"].GetArray()) {
        std::string name;
        get(b, "name", name);
        if (name.empty() || !b.HasMember("frames") || !b["frames"].IsArray())
            fail("a bitmap needs \"name\" and \"frames\"");
        std::vector<PfxWriter::BitmapFrame> frames;
        for (const Value& f : b["frames"].GetArray()) {
            if (!f.IsArray() || f.Size() != 4)
                fail(name + ": frames are [x, y, width, height]");
            const float x = number(f[0], "frames"), y = number(f[1], "frames");
            const float fw = number(f[2], "frames"), fh = number(f[3], "frames");
            // A frame must have a positive size and lie wholly inside the atlas; its edge may
            // touch the atlas border.
            if (x < 0 || y < 0 || fw <= 0 || fh <= 0 || x + fw > w || y + fh > h)
                fail(name + ": a frame lies outside the atlas");
            // Frames become fractions of the atlas size as x/w, y/h, (x+width)/w, (y+height)/h: in
            // a 256 x 128 atlas, [64, 32, 32, 32] gives 0.25, 0.25, 0.375, 0.5.
            frames.push_back({x / w, y / h, (x + fw) / w, (y + fh) / h});
        }
        // addBitmap refuses a name whose hash another bitmap already uses; the build stops rather
        // than overwrite it.
        if (!PfxWriter::addBitmap(file, name, frames))
            fail(name + ": the name's hash is taken by another bitmap");
    }
    return file;
}

} // namespace

int main(int argc, char** argv)
{
    // The bitmaps form needs exactly four arguments with --bitmaps first; any other count than
    // three, or four without that flag, prints the usage and exits with 2.
    const bool bitmaps = argc == 4 && std::string(argv[1]) == "--bitmaps";
    if (argc != 3 && !bitmaps) {
        std::fprintf(stderr, "usage: %s [--bitmaps] description.json output\n", argv[0]);
        return 2;
    }
    // The description and the output are the last two arguments in both forms.
    const char* description = argv[argc - 2];
    const char* output = argv[argc - 1];
    try {
        const fs::path input(description);
        const std::vector<uint8_t> text = readBytes(input);
        rapidjson::Document document;
        // Parsed with an explicit length, since the bytes read carry no terminating zero.
        document.Parse(reinterpret_cast<const char*>(text.data()), text.size());
        if (document.HasParseError())
            fail(std::string("JSON error at offset ") + std::to_string(document.GetErrorOffset()) + ": " +
                 rapidjson::GetParseError_En(document.GetParseError()));
        // The description's folder is the base for every image path it names.
        const std::vector<uint8_t> bytes = bitmaps ? PfxWriter::writeBitmapsFile(bitmapsFile(document, input.parent_path()))
                                                   : PfxWriter::write(effect(document, input.parent_path()));
        std::string error;
        // The file is written only after the whole effect or bitmaps file has been built; saveFile
        // supplies its own failure text.
        if (!PfxWriter::saveFile(output, bytes, &error))
            fail(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", description, e.what());
        return 1;
    }
    return 0;
}

// pfxmake: builds an effect file from a JSON description.
//   pfxmake description.json output.pfx
// Image paths inside the description are relative to its folder. See README.md.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "pfxwriter/pfxwriter.h"

namespace {

using rapidjson::Value;
namespace fs = std::filesystem;

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what);
}

std::vector<uint8_t> readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot open " + path.string());
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

float number(const Value& v, const char* what)
{
    if (!v.IsNumber())
        fail(std::string(what) + ": number expected");
    return v.GetFloat();
}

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

PfxWriter::Emitter emitter(const Value& v);

PfxWriter::Layer layer(const Value& v)
{
    PfxWriter::Layer l;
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
    if (e.version < PfxWriter::kOldestVersion || e.version > PfxWriter::kNewestVersion)
        fail("version must lie between 0x24000 and 0x28000");
    if (root.HasMember("shapes"))
        for (const Value& s : root["shapes"].GetArray())
            e.shapes.push_back(shape(s, folder));
    if (root.HasMember("emitters"))
        for (const Value& em : root["emitters"].GetArray())
            e.emitters.push_back(emitter(em));
    for (const auto& s : e.shapes)
        if (s.bitmapsFile && e.version < 0x28000)
            fail("bitmaps files need version 0x28000");
    return e;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s description.json output.pfx\n", argv[0]);
        return 2;
    }
    try {
        const fs::path input(argv[1]);
        const std::vector<uint8_t> text = readBytes(input);
        rapidjson::Document document;
        document.Parse(reinterpret_cast<const char*>(text.data()), text.size());
        if (document.HasParseError())
            fail(std::string("JSON error at offset ") + std::to_string(document.GetErrorOffset()) + ": " +
                 rapidjson::GetParseError_En(document.GetParseError()));
        const PfxWriter::Effect described = effect(document, input.parent_path());
        std::string error;
        if (!PfxWriter::saveFile(argv[2], PfxWriter::write(described), &error))
            fail(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}

/*
 * Turns an Effect description into .pfx bytes. Out collects little-endian fields and remembers the
 * file version, and writeShape, writeLayer and writeEmitter check it through atLeast to leave out
 * or rearrange fields. write goes through mesh, shapes, emitters and trailer, while layers recurse
 * into nested emitters. saveFile stores the finished bytes through a temporary file and a rename.
 */
#include "pfxwriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace PfxWriter {

// Each key gets its time and value, and its five words stay zero.
KeyList keys(std::initializer_list<std::pair<float, float>> pairs, bool smooth)
{
    KeyList list;
    list.smooth = smooth;
    for (const auto& [time, value] : pairs) {
        Key key;
        key.time = time;
        key.value = value;
        list.keys.push_back(key);
    }
    return list;
}

KeyList constant(float value)
{
    return keys({{0.0f, value}});
}

namespace {

class Out {
public:
    // The version only steers the layout through atLeast; Out never writes it itself.
    explicit Out(uint32_t version) : m_version(version) {}

    void u8(uint8_t v) { m_bytes.push_back(v); }
    void u16(uint16_t v)
    {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            u8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    // Booleans written through flag take four bytes, but writeShape writes its play flags as
    // single bytes.
    void flag(bool v) { u32(v ? 1u : 0u); }
    void bytes(const std::vector<uint8_t>& data) { m_bytes.insert(m_bytes.end(), data.begin(), data.end()); }
    // Length prefix: under 255 it is one byte; from 255 to 0xFFFD it is the marker 0xFF plus a
    // u16; beyond that it is the marker, 0xFFFF and a u32. Lengths 10, 300 and 70000 take 1, 3 and
    // 7 prefix bytes, and the characters follow with no terminator.
    void string(const std::string& s)
    {
        const size_t n = s.size();
        if (n < 0xFF) {
            u8(static_cast<uint8_t>(n));
        } else if (n <= 0xFFFD) {
            u8(0xFF);
            u16(static_cast<uint16_t>(n));
        } else {
            u8(0xFF);
            u16(0xFFFF);
            u32(static_cast<uint32_t>(n));
        }
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
    }
    // Each key takes 28 bytes (time, value, five words), and the smooth flag closes the list; an
    // empty list is a zero count followed by the flag.
    void keyList(const KeyList& list)
    {
        u32(static_cast<uint32_t>(list.keys.size()));
        for (const Key& k : list.keys) {
            f32(k.time);
            f32(k.value);
            for (uint32_t w : k.words)
                u32(w);
        }
        flag(list.smooth);
    }
    // Writes the lists in the file's order, not their index order; every index must be below N,
    // since std::array operator[] does not check it.
    template <size_t N, size_t M>
    void keyLists(const std::array<KeyList, N>& lists, const int (&order)[M])
    {
        for (int index : order)
            keyList(lists[static_cast<size_t>(index)]);
    }

    bool atLeast(uint32_t v) const { return m_version >= v; }
    std::vector<uint8_t>& result() { return m_bytes; }

private:
    uint32_t m_version;
    std::vector<uint8_t> m_bytes;
};

void writeFace(Out& out, const Face& face)
{
    for (uint32_t v : face.v)
        out.u32(v);
}

void writeMap(Out& out, const Map& map)
{
    for (uint32_t w : map.words)
        out.u32(w);
    out.u32(map.bitmapId);
}

// Writes four count-prefixed sections in a fixed order: bitmaps, materials, geometry objects,
// instances.
void writeMesh(Out& out, const Mesh& mesh)
{
    out.u32(static_cast<uint32_t>(mesh.bitmaps.size()));
    for (const MeshBitmap& b : mesh.bitmaps) {
        out.u32(b.id);
        out.string(b.name);
        out.u32(static_cast<uint32_t>(b.bytes.size()));
        out.bytes(b.bytes);
    }
    out.u32(static_cast<uint32_t>(mesh.materials.size()));
    for (const Material& m : mesh.materials) {
        out.u32(m.id);
        for (uint32_t w : m.words)
            out.u32(w);
        // Each optional map is a flag word, followed by the map only when it is present.
        out.flag(m.map1.has_value());
        if (m.map1)
            writeMap(out, *m.map1);
        out.flag(m.map2.has_value());
        if (m.map2)
            writeMap(out, *m.map2);
    }
    out.u32(static_cast<uint32_t>(mesh.objects.size()));
    for (const GeomObject& o : mesh.objects) {
        out.u32(o.type);
        out.u32(o.id);
        out.string(o.name);
        // Twelve transform floats, then three floats per vertex and later two per UV.
        for (float f : o.transform)
            out.f32(f);
        out.u32(static_cast<uint32_t>(o.vertices.size()));
        for (const auto& v : o.vertices)
            for (float f : v)
                out.f32(f);
        out.u32(static_cast<uint32_t>(o.faces.size()));
        for (const Face& f : o.faces)
            writeFace(out, f);
        out.u32(static_cast<uint32_t>(o.channels.size()));
        for (const Channel& c : o.channels) {
            out.u32(static_cast<uint32_t>(c.uv.size()));
            for (const auto& uv : c.uv) {
                out.f32(uv[0]);
                out.f32(uv[1]);
            }
            out.u32(static_cast<uint32_t>(c.faces.size()));
            for (const Face& f : c.faces)
                writeFace(out, f);
        }
        out.u32(o.materialId);
    }
    out.u32(static_cast<uint32_t>(mesh.instances.size()));
    for (const Instance& i : mesh.instances) {
        out.u32(i.id);
        out.u32(i.objectId);
        for (uint32_t w : i.words)
            out.u32(w);
    }
}

void writeFrames(Out& out, const std::vector<Frame>& frames)
{
    for (const Frame& f : frames) {
        out.u32(static_cast<uint32_t>(f.image.size()));
        out.bytes(f.image);
        out.f32(f.width);
        out.f32(f.height);
    }
}

void writeShape(Out& out, const Shape& s)
{
    // Before 0x28000 the frame count comes before the name and frames are always inline, and
    // bitmapsFile is ignored. From 0x28000 a flag word chooses between a bitmaps file name and
    // inline frames.
    if (!out.atLeast(0x28000)) {
        out.u32(static_cast<uint32_t>(s.frames.size()));
        out.string(s.name);
        out.u32(s.id);
        writeFrames(out, s.frames);
    } else {
        out.string(s.name);
        out.u32(s.id);
        out.u32(s.bitmapsFile ? 1u : 0u);
        if (s.bitmapsFile) {
            out.string(*s.bitmapsFile);
        } else {
            out.u32(static_cast<uint32_t>(s.frames.size()));
            writeFrames(out, s.frames);
        }
    }
    out.u32(s.loops);
    out.f32(s.frameRate);
    out.u8(s.reverse ? 1 : 0);
    out.u8(s.pingPong ? 1 : 0);
    // This byte is present only from 0x25000 on.
    if (out.atLeast(0x25000))
        out.u8(s.randomStartFrame ? 1 : 0);
}

// Declared ahead because layers hold nested emitters and writeLayer calls back into it.
void writeEmitter(Out& out, const Emitter& e);

void writeLayer(Out& out, const Layer& l)
{
    // An absent shape id is written as a zero flag word with no id after it.
    out.flag(l.shapeId.has_value());
    if (l.shapeId)
        out.u32(*l.shapeId);
    out.string(l.name);
    out.flag(l.additive);
    out.u32(l.rotationMode);
    out.i32(l.rotationAngle);
    out.flag(l.flipU);
    out.flag(l.flipV);
    out.u32(l.flags);
    out.u32(static_cast<uint32_t>(l.colors.size()));
    for (const ColorKey& c : l.colors) {
        out.f32(c.time);
        out.f32(c.red);
        out.f32(c.green);
        out.f32(c.blue);
        out.f32(c.alpha);
    }
    out.i32(l.colorRepeat);
    out.flag(l.randomColor);
    // Key lists are spread through the layer record in exactly this order. Lists 8, 18 and 31
    // exist only from 0x26000 and list 23 only from 0x27000, and each sits at its own place, so
    // every field after them moves with the version.
    out.keyLists(l.lists, {0, 7, 4, 6, 1, 2, 10, 16, 17, 19, 24, 20, 30, 35, 32, 33});
    if (out.atLeast(0x26000))
        out.keyLists(l.lists, {8, 18, 31});
    out.keyLists(l.lists, {9, 37, 27, 11, 22, 36, 39});
    if (out.atLeast(0x27000))
        out.keyList(l.lists[23]);
    out.f32(l.attach);
    out.flag(l.newestFirst);
    out.keyLists(l.lists, {3, 21, 38});
    // Each nested emitter is written in full inside the layer, recursively.
    out.u32(static_cast<uint32_t>(l.nested.size()));
    for (const Emitter& e : l.nested)
        writeEmitter(out, e);
    out.u32(l.orientation);
    for (float a : l.localAngles)
        out.f32(a);
    out.keyLists(l.lists, {12, 13, 14, 15, 25, 26, 40, 41, 28});
    out.u32(static_cast<uint32_t>(l.meshRefs.size()));
    for (const MeshRef& r : l.meshRefs) {
        out.u32(r.instanceId);
        out.u32(r.weight);
        out.f32(r.scale);
        out.flag(r.randomAxisAngle);
    }
    out.flag(l.useAlpha);
    out.u32(l.burstCount);
    out.keyLists(l.lists, {5, 29, 34});
    out.f32(l.pivotX);
    out.f32(l.pivotY);
}

void writeEmitter(Out& out, const Emitter& e)
{
    // Same scheme as in layers: E16 and uniformY exist only from 0x25000.
    out.keyLists(e.lists, {0, 10, 1, 3, 5, 2, 11, 12, 13, 6, 8, 14, 15});
    if (out.atLeast(0x25000))
        out.keyList(e.lists[16]);
    out.keyLists(e.lists, {9, 17});
    out.f32(e.wind[0]);
    out.f32(e.wind[1]);
    out.keyList(e.lists[7]);
    out.u32(static_cast<uint32_t>(e.layers.size()));
    for (const Layer& l : e.layers)
        writeLayer(out, l);
    out.string(e.name);
    for (float c : e.color)
        out.f32(c);
    out.flag(e.uniform);
    out.i32(e.uniformX);
    if (out.atLeast(0x25000))
        out.i32(e.uniformY);
    out.flag(e.opposite);
    out.flag(e.bothSides);
    out.u32(e.emitShape);
    out.u32(e.flags);
    out.keyLists(e.lists, {18, 19, 4});
    out.u32(e.spawnMode);
    out.f32(e.value);
}

} // namespace

std::vector<uint8_t> write(const Effect& effect)
{
    // The same version both selects the layout and is written as the second word, after fileId.
    Out out(effect.version);
    out.u32(effect.fileId);
    out.u32(effect.version);
    writeMesh(out, effect.mesh);
    out.u32(static_cast<uint32_t>(effect.shapes.size()));
    for (const Shape& s : effect.shapes)
        writeShape(out, s);
    out.u32(static_cast<uint32_t>(effect.emitters.size()));
    for (const Emitter& e : effect.emitters)
        writeEmitter(out, e);
    // Thirteen trailer words end the file.
    for (uint32_t w : effect.trailer)
        out.u32(w);
    // result returns a reference to the buffer, so the move hands it out without a copy.
    return std::move(out.result());
}

bool saveFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error)
{
    namespace fs = std::filesystem;
    const fs::path target(path);
    fs::path temporary = target;
    // The temporary sits next to the target as path + ".tmp", so the rename stays within one
    // folder.
    temporary += ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing before the check makes an error in the final flush count as a failure too.
        file.close();
        if (!file) {
            if (error)
                *error = "cannot write " + temporary.string();
            std::error_code ignored;
            // The leftover temporary is removed, and any error from that removal is dropped.
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) {
        if (error)
            *error = "cannot rename " + temporary.string() + " to " + path + ": " + ec.message();
        // ec is reused for the removal after the message has been built, so the removal cannot
        // change it; with a null error only false is returned.
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace PfxWriter

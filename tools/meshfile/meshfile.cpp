/*
 * Serialises meshes and animations into little-endian buffers through cWriter, which only appends
 * bytes. encodeMesh writes a header, the vertices in the layout the format selects, the indices
 * and, for format 4380, the bone matrices, with kMark separating the sections. encodeAnimation
 * writes tracks of matrix keys in the same way.
 */
#include "meshfile/meshfile.h"


#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "common/savefile.h"

namespace meshfile {

namespace {

constexpr std::uint32_t kMark = 0x72766F64u; // "dovr"

class cWriter {
public:
    std::vector<std::uint8_t> bytes;

    void u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void u16(std::uint16_t v)
    {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void f32(float f)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        u32(bits);
    }
    void floats(const float* f, int n)
    {
        for (int i = 0; i < n; ++i)
            f32(f[i]);
    }
    void matrix(const Matrix& m) { floats(m.data(), 16); }
};

// Position always comes first and the rest follows by format: 24 bytes per vertex for 18, 20 for
// 258, 32 for 274, and 48 for 4380 (position, weights, four bone bytes, normal, uv).
void writeVertex(cWriter& w, std::uint32_t format, const Vertex& v)
{
    w.floats(v.position, 3);
    if (format == 4380) {
        w.floats(v.weights, 3);
        for (std::uint8_t b : v.bones)
            w.bytes.push_back(b);
    }
    if (format == 18 || format == 274 || format == 4380)
        w.floats(v.normal, 3);
    if (format == 258 || format == 274 || format == 4380)
        w.floats(v.uv, 2);
}

} // namespace

std::vector<std::uint8_t> encodeMesh(const Mesh& mesh)
{
    // The format is checked before anything is written, so an unknown format leaves no partial
    // buffer.
    if (mesh.format != 18 && mesh.format != 258 && mesh.format != 274 && mesh.format != 4380)
        throw std::invalid_argument("mesh format " + std::to_string(mesh.format) + " has no vertex layout");
    cWriter w;
    w.u32(kMark);
    w.u32(mesh.format);
    w.u32(static_cast<std::uint32_t>(mesh.vertices.size()));
    w.u32(static_cast<std::uint32_t>(mesh.indices.size()));
    w.u32(kMark);
    for (const Vertex& v : mesh.vertices)
        writeVertex(w, mesh.format, v);
    w.u32(kMark);
    // Integer division drops a trailing partial triangle: 7 indices write 6.
    for (std::size_t i = 0; i < mesh.indices.size() / 3 * 3; ++i)
        w.u16(mesh.indices[i]);
    w.u32(kMark);
    // Each bone is a 64-byte matrix, and the section ends with its own mark.
    if (mesh.format == 4380) {
        w.u32(static_cast<std::uint32_t>(mesh.bones.size()));
        for (const Matrix& m : mesh.bones)
            w.matrix(m);
        w.u32(kMark);
    }
    return w.bytes;
}

std::vector<std::uint8_t> encodeAnimation(const Animation& animation)
{
    cWriter w;
    w.u32(kMark);
    w.u32(static_cast<std::uint32_t>(animation.tracks.size()));
    w.f32(animation.length);
    // Each track writes its key count and parent, then 68 bytes per key (a 16-float matrix plus
    // the time), and ends with a mark; the animation header itself has no closing mark.
    for (const Track& t : animation.tracks) {
        w.u32(static_cast<std::uint32_t>(t.keys.size()));
        w.u32(t.parent);
        for (const Key& k : t.keys) {
            w.matrix(k.matrix);
            w.f32(k.time);
        }
        w.u32(kMark);
    }
    return w.bytes;
}

bool save(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error)
{
    return toolcommon::saveFile(path, bytes, error);
}

} // namespace meshfile

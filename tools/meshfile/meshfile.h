#pragma once

// Writers of the engine's ".mesh" and ".anim" files.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace meshfile {

/** Sixteen floats, row by row; rows 0-2 are the axes, row 3 the translation. */
using Matrix = std::array<float, 16>;
constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

/** Every field a vertex can have; a mesh writes those of its format. */
struct Vertex {
    float position[3] = {};
    float weights[3] = {};
    std::uint8_t bones[4] = {};
    float normal[3] = {};
    float uv[2] = {};
};

struct Mesh {
    std::uint32_t format = 274; ///< 18, 258, 274 or 4380
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices; ///< the index count written is their number; whole triangles are written
    std::vector<Matrix> bones;          ///< format 4380 only
};

/** The file's bytes. Throws std::invalid_argument for a format that has no layout. */
std::vector<std::uint8_t> encodeMesh(const Mesh& mesh);

struct Key {
    Matrix matrix = kIdentity;
    float time = 0.0f;
};

struct Track {
    std::uint32_t parent = 0xFFFFFFFFu; ///< none
    std::vector<Key> keys;
};

struct Animation {
    float length = 1.0f;
    std::vector<Track> tracks;
};

std::vector<std::uint8_t> encodeAnimation(const Animation& animation);

/** Writes bytes to a file through a temporary file in the same folder; false with a reason on failure. */
bool save(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

} // namespace meshfile

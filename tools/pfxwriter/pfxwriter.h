#pragma once

// Builds effect files (".pfx") from a plain description, field by field in
// little-endian, for every editor version the particle kit reads
// (0x24000 to 0x28000). Fields a version lacks are left out.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace PfxWriter {

constexpr uint32_t kFileId = 0x45584650; // "PFXE"
constexpr uint32_t kOldestVersion = 0x24000;
constexpr uint32_t kNewestVersion = 0x28000;

struct Key {
    float time = 0;
    float value = 0;
    /** The record's five further words in file order. */
    std::array<uint32_t, 5> words{};
};

struct KeyList {
    std::vector<Key> keys;
    bool smooth = false;
};

/** A list of (time, value) keys. */
KeyList keys(std::initializer_list<std::pair<float, float>> pairs, bool smooth = false);
/** One key at time 0. */
KeyList constant(float value);

struct ColorKey {
    float time = 0, red = 1, green = 1, blue = 1, alpha = 1;
};

struct MeshRef {
    uint32_t instanceId = 0;
    uint32_t weight = 1;
    float scale = 1.0f;
    bool randomAxisAngle = false;
};

struct Emitter;

struct Layer {
    std::optional<uint32_t> shapeId;
    std::string name;
    bool additive = true;
    uint32_t rotationMode = 0;
    int32_t rotationAngle = 0;
    bool flipU = false;
    bool flipV = false;
    uint32_t flags = 0; ///< bit 0 burst, 1 immortal, 2 random spin sign, 4 random orbit sign, 5 not proportional
    std::vector<ColorKey> colors;
    int32_t colorRepeat = 1;
    bool randomColor = false;
    std::array<KeyList, 42> lists; ///< L0..L41
    float attach = 0;
    bool newestFirst = false;
    std::vector<Emitter> nested;
    uint32_t orientation = 1;
    std::array<float, 3> localAngles{};
    std::vector<MeshRef> meshRefs;
    bool useAlpha = true;
    uint32_t burstCount = 1;
    float pivotX = 0;
    float pivotY = 0;
};

struct Emitter {
    std::array<KeyList, 20> lists; ///< E0..E19
    std::array<float, 2> wind{};
    std::vector<Layer> layers;
    std::string name;
    std::array<float, 4> color{0.5f, 0.5f, 0.5f, 1.0f};
    bool uniform = false;
    int32_t uniformX = 1;
    int32_t uniformY = 1;
    bool opposite = false;
    bool bothSides = true;
    uint32_t emitShape = 0;
    uint32_t flags = 0; ///< bit 0 3-D, bit 1 clears the second emitter flag
    uint32_t spawnMode = 0;
    float value = 100.0f;
};

struct Frame {
    std::vector<uint8_t> image; ///< a whole image file
    float width = 1.0f;
    float height = 1.0f;
};

struct Shape {
    std::string name;
    uint32_t id = 0;
    /** Version 0x28000 only: frames come from this bitmaps file instead. */
    std::optional<std::string> bitmapsFile;
    std::vector<Frame> frames;
    uint32_t loops = 0;
    float frameRate = 0.0f;
    bool reverse = false;
    bool pingPong = false;
    bool randomStartFrame = false; ///< written from version 0x25000 on
};

struct MeshBitmap {
    uint32_t id = 0;
    std::string name;
    std::vector<uint8_t> bytes;
};

struct Map {
    std::array<uint32_t, 5> words{};
    uint32_t bitmapId = 0;
};

struct Material {
    uint32_t id = 0;
    std::array<uint32_t, 13> words{};
    std::optional<Map> map1;
    std::optional<Map> map2;
};

struct Face {
    std::array<uint32_t, 3> v{};
};

struct Channel {
    std::vector<std::array<float, 2>> uv;
    std::vector<Face> faces;
};

struct GeomObject {
    uint32_t type = 1;
    uint32_t id = 0;
    std::string name;
    std::array<float, 12> transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    std::vector<std::array<float, 3>> vertices;
    std::vector<Face> faces;
    std::vector<Channel> channels;
    uint32_t materialId = 0;
};

struct Instance {
    uint32_t id = 0;
    uint32_t objectId = 0;
    std::array<uint32_t, 3> words{};
};

struct Mesh {
    std::vector<MeshBitmap> bitmaps;
    std::vector<Material> materials;
    std::vector<GeomObject> objects;
    std::vector<Instance> instances;
};

struct Effect {
    uint32_t fileId = kFileId;
    uint32_t version = kNewestVersion;
    Mesh mesh;
    std::vector<Shape> shapes;
    std::vector<Emitter> emitters;
    std::array<uint32_t, 13> trailer{};
};

/** The file's bytes. Any version number is written as given; the layout follows it. */
std::vector<uint8_t> write(const Effect& effect);

/** Writes bytes to path through a temporary file in the same folder; false with a message on failure. */
bool saveFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);

} // namespace PfxWriter

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "matrix.h"
#include "resource/resource.h"

namespace Engine {

/**
 * A skeletal animation (kind 6, ".anim" files): one track of keyed matrices
 * per bone, each with an optional parent track, and a length over which time
 * wraps. `evaluate` turns a time and a mesh's bind poses into one matrix per
 * track, which the batch loads as the device's blend matrices.
 */
class cAnimation final : public cResource {
public:
    static constexpr uint32_t kNoParent = 0xFFFFFFFFu;

    struct Key {
        cMatrix4 matrix;
        float time = 0.0f;
    };
    struct Track {
        std::vector<Key> keys;
        uint32_t parent = kNoParent;
    };

    /**
     * Reads the file of the lower-cased name. Throws the C strings "Invalid
     * resource format" and "Unexpected end of source" for broken files, and
     * others for parents out of range or in a cycle.
     */
    explicit cAnimation(const std::string& name);
    /** The same from bytes in memory. */
    cAnimation(const std::string& name, const uint8_t* data, size_t size);
    ~cAnimation() override = default;

    int32_t getType() const override { return kResourceAnimation; }

    /**
     * Computes the current frame for a time (in the unit of the key times)
     * and the bind poses of the mesh being drawn. Does nothing without bind
     * poses or when the time equals the stored (wrapped) time.
     */
    void evaluate(float time, const std::vector<cMatrix4>* bindPoses);
    /** The evaluated matrix of a track; the index must be below getTrackCount(). */
    const cMatrix4& getCurrentFrame(uint32_t index) const;

    uint32_t getTrackCount() const { return static_cast<uint32_t>(m_tracks.size()); }
    float getLength() const { return m_length; }
    float getTime() const { return m_time; }
    const Track& getTrack(uint32_t index) const { return m_tracks.at(index); }

private:
    void read(const uint8_t* data, size_t size);
    void checkParents() const;
    cMatrix4 blendTrack(const Track& track) const;
    void resolve(uint32_t index);

    float m_time = -1.0f;
    std::vector<bool> m_done;
    std::vector<cMatrix4> m_current_frame;
    std::vector<Track> m_tracks;
    float m_length = 1.0f;
};

} // namespace Engine

#pragma once

#include <cstdint>
#include <string>

#include "game/serializable.h"

/**
 * One hero tower the player keeps between missions: its tower type (-1 for
 * an empty record), experience, how far it went up its upgrade tree, its
 * sub-level there, the branch taken at each depth and the world whose towers
 * table it belongs to.
 *
 * Text form: id, experience, depth, sub-level, flag (0 or 1) and world, each
 * followed by one space, then the levels; a record without levels ends in a
 * space. Numbers are written as a classic-locale stream writes them.
 * Stream form: int32 byte count (little-endian), then the text form.
 */
class cHeroTowerProperties : public iSerializable {
public:
    /** Longest text form that the stream form accepts. */
    static constexpr int32_t kMaxStreamText = 4096;

    explicit cHeroTowerProperties(int32_t id = -1, float experience = 0.0f, int32_t depth = 0, int32_t subLevel = 0);
    cHeroTowerProperties(const cHeroTowerProperties&) = default;
    cHeroTowerProperties& operator=(const cHeroTowerProperties&) = default;
    ~cHeroTowerProperties() override = default;

    /** Writes the stream form. */
    void save(Engine::iFile* stream) const override;
    /**
     * Reads the stream form. A length that is negative, above kMaxStreamText
     * or past the end of the stream leaves the record unchanged and moves the
     * stream to its end, so that whatever reads on sees the data run out.
     */
    void load(Engine::iFile* stream) override;

    /** -1 past the levels and for an undecided depth ('/'); otherwise the branch digit. */
    int getLevel(unsigned depth) const;
    /** Records the branch taken at that depth, padding undecided depths with '/'. */
    void setLevel(unsigned depth, unsigned char branch);

    std::string toString() const;
    /**
     * Reads a text form. A null text changes nothing; so does a text whose
     * first six values do not all read as numbers, or whose levels hold
     * anything but digits and '/': the record is taken whole or not at all.
     * Returns whether the text was taken.
     */
    bool fromString(const char* text);

    /** Every field equal. */
    bool operator==(const cHeroTowerProperties& other) const;

    int32_t m_id;
    float m_experience;
    int32_t m_depth;
    int32_t m_subLevel;
    std::string m_levels;
    bool m_flag = false;
    uint32_t m_world = 0;
};

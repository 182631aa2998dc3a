#pragma once

#include <cstdint>

/**
 * One running particle effect started by the effects manager: where the
 * whole effect is placed and where its new particles appear. Its owner
 * draws it and deletes it.
 */
class cEmitter {
public:
    cEmitter() = default;
    virtual ~cEmitter() = default;

    /** Draws every particle for a negative budget, else about `budget` of each layer. */
    virtual void render(std::int32_t budget);

    /** Moves the whole drawn effect, particles already emitted included. */
    void setPosition(const float* xy);
    /** Moves where new particles appear (null: emit at the emitter's own position). */
    void setOffset(const float* xy);

    const float* getPosition() const { return m_position; }
    const float* getOffset() const { return m_offset; }

    cEmitter(const cEmitter&) = delete;
    cEmitter& operator=(const cEmitter&) = delete;

private:
    float m_position[2] = {0.0f, 0.0f};
    float m_offset[2] = {0.0f, 0.0f};
};

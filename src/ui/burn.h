#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class iXML;
}
class cEmitter;

/** One damage stage: below this share its effect runs. */
struct cBurnStage {
    float threshold = 0.0f;
    std::string effect;
};

/**
 * Damage effects by stages: fed a health share, it runs the effect of the
 * first stage (lowest threshold first) whose threshold lies above it, and
 * nothing once the share reaches every threshold. Towers and the base box
 * use it.
 */
class cBurn {
public:
    /** No stages. */
    cBurn() = default;
    /** One stage per child ("threshold", "effect"), sorted by threshold; no stages for null. */
    explicit cBurn(const Engine::iXML* node);
    virtual ~cBurn();

    /** Switches to the stage of the value, restarting its effect when the stage changes. */
    void update(float value);
    /** Draws the running effect. */
    void render();
    /** Where the effect's new particles appear. */
    void setPosition(const float* xy);

    /** The current stage's index in threshold order; -1 for none. */
    std::int32_t getStage() const { return m_stage; }
    bool isActive() const { return m_active != 0; }
    const std::vector<cBurnStage>& getStages() const { return m_stages; }
    cEmitter* getEmitter() const { return m_emitter; }

    cBurn(const cBurn&) = delete;
    cBurn& operator=(const cBurn&) = delete;

private:
    std::int32_t m_active = 0;
    std::int32_t m_stage = -1;
    cEmitter* m_emitter = nullptr;
    float m_position[2] = {0.0f, 0.0f};
    std::vector<cBurnStage> m_stages;
    std::int32_t m_stageCount = 0;
};

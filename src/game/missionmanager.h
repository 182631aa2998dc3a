#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/serializable.h"
#include "game/wave.h"
#include "vector2.h"

namespace Engine {
class iXML;
}
class cBackground;
class cBox;
class gfxAnimation2;

/**
 * What a loaded mission adds to the level besides its ground and paths: the
 * animated objects placed on the background, the particle background, the
 * base box, and the waves with the wave clock. The world makes a new one for
 * every mission load and owns it.
 */
class cMissionManager : public iSerializable {
public:
    /** Where one object template is drawn. */
    struct sPlacement {
        std::uint32_t m_templateIndex = 0;
        float m_x = 0.0f;
        float m_y = 0.0f;
    };

    cMissionManager();
    ~cMissionManager() override;

    /** Writes the box's damage level (4 bytes). */
    void save(Engine::iFile* stream) const override;
    /** Reads a damage level and applies it to the box as setBoxHealth does. */
    void load(Engine::iFile* stream) override;

    /** Drops the waves, the placements and the object templates. */
    void clear();
    /** Object templates ("objectslist"), placements ("objects") and the base box ("base") of a background element. */
    void loadObjects(const Engine::iXML& background, const Engine::cVector2& offset);
    /** The particle background of the element's "particles", placed with the screen offset. */
    void loadBackground(const Engine::iXML& background, const Engine::cVector2& screenOffset);
    /** The particle background, then every placement's template (taken modulo the template count). */
    void draw();
    /** Tints every placed template and the box. */
    void setColor(std::uint32_t color);
    void setBoxHealth(float level);

    // ---- Waves.
    /** Appends a wave; the manager owns it from then on. */
    void addWave(std::unique_ptr<cWave> wave);
    /** Makes wave index (modulo the wave count) current, its schedule armed again and its clock at 0; nothing without waves. */
    void startWave(std::uint32_t index);
    /**
     * One play step of the current wave: the box and the objects run, the
     * wave clock advances (at the game's freeze factor while the freeze
     * supply acts) and the wave sends out what is due. Nothing past the last wave.
     */
    void update(float dt);
    /** The current wave's entries by path into the map; untouched past the last wave. */
    void collectWavePathGroups(tWavePathGroups& groups) const;
    bool isKindInCurrentWave(std::int32_t kind) const;
    bool isKindInNextWave(std::int32_t kind) const;
    std::uint32_t getCurrentWave() const { return m_currentWave; }
    std::uint32_t getWaveCount() const { return static_cast<std::uint32_t>(m_waves.size()); }
    float getWaveClock() const { return m_waveClock; }
    /** The current wave has sent out all its enemies. */
    bool isWaveAllSent() const { return m_waveAllSent; }
    const std::vector<std::unique_ptr<cWave>>& getWaves() const { return m_waves; }

    cBox& getBox() const { return *m_box; }
    cBackground& getParticleBackground() const { return *m_particleBackground; }
    const std::vector<std::unique_ptr<gfxAnimation2>>& getObjectTemplates() const { return m_objectTemplates; }
    const std::vector<sPlacement>& getPlacements() const { return m_placements; }
    /** The template a placement shows; null when there are no templates. */
    gfxAnimation2* getTemplateOf(const sPlacement& placement) const;

    cMissionManager(const cMissionManager&) = delete;
    cMissionManager& operator=(const cMissionManager&) = delete;

private:
    std::uint32_t m_currentWave = 0;
    float m_waveClock = 0.0f;
    bool m_waveAllSent = false;
    std::vector<std::unique_ptr<gfxAnimation2>> m_objectTemplates;
    std::vector<sPlacement> m_placements;
    std::vector<std::unique_ptr<cWave>> m_waves;
    std::unique_ptr<cBox> m_box;
    std::unique_ptr<cBackground> m_particleBackground;
};

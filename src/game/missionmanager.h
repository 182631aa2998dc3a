#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/serializable.h"
#include "vector2.h"

namespace Engine {
class iXML;
}
class cBackground;
class cBox;
class gfxAnimation2;

/**
 * What a loaded mission adds to the level besides its ground and paths: the
 * animated objects placed on the background, the particle background and the
 * base box. The world makes a new one for every mission load and owns it.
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

    /** Drops the placements and the object templates. */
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

    cBox& getBox() const { return *m_box; }
    cBackground& getParticleBackground() const { return *m_particleBackground; }
    const std::vector<std::unique_ptr<gfxAnimation2>>& getObjectTemplates() const { return m_objectTemplates; }
    const std::vector<sPlacement>& getPlacements() const { return m_placements; }
    /** The template a placement shows; null when there are no templates. */
    gfxAnimation2* getTemplateOf(const sPlacement& placement) const;

    cMissionManager(const cMissionManager&) = delete;
    cMissionManager& operator=(const cMissionManager&) = delete;

private:
    std::vector<std::unique_ptr<gfxAnimation2>> m_objectTemplates;
    std::vector<sPlacement> m_placements;
    std::unique_ptr<cBox> m_box;
    std::unique_ptr<cBackground> m_particleBackground;
};

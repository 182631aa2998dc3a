#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/quad.h"
#include "gfx/types.h"
#include "gui/object.h"

namespace Engine {
class cTexture;
class iXML;
} // namespace Engine

/**
 * A fraction shown as a pie sector cut out of a textured disc, drawn as a
 * triangle fan. Angle 0 points up and angles grow clockwise on screen; the
 * sector runs clockwise from "angle_offset" or, without "clockwise", ends
 * there. Without "increase" the progress is shown as what is left (1 − value).
 */
class cRadialProgressBar : public guiObject {
public:
    static constexpr std::uint32_t kDefaultColor = 0xFF00FF00u;
    /** Rim steps are kept within 1 to this. */
    static constexpr std::int32_t kMaxCorners = 4096;

    /** The bar of the node (rim steps 8 unless "corners" says otherwise). */
    cRadialProgressBar(std::int32_t id, const Engine::iXML& node);
    /** The bar of the parent's child of that name (rim steps 24 unless "corners" says otherwise). */
    cRadialProgressBar(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~cRadialProgressBar() override;

    void render() override;
    void setOffset(float x, float y) override;
    const Engine::cVector2& getPosition() const override { return m_position; }
    void setPosition(float x, float y) override;
    std::int32_t getAnchor() const override { return m_anchor; }
    void setAnchor(std::int32_t anchor) override { m_anchor = anchor; }
    bool isAnchorRelativeParent() const override { return m_anchorRelativeParent; }
    void setAnchorRelativeParent(bool relative) override { m_anchorRelativeParent = relative; }
    /** The texture comes back through the resource manager's own reload. */
    void reload() override {}

    /** Reads the layout keys, then rebuilds the fan. */
    void load(const Engine::iXML& node);
    void setProgress(float value);
    /** Rebuilds the fan from the fill, the direction, the centre and the radius. */
    void rebuild();

    float getFill() const { return m_fill; }
    std::int32_t getCorners() const { return m_corners; }
    const std::vector<gfxVertex>& getVertices() const { return m_vertices; }
    const gfxRect& getTextureRect() const { return m_textureRect; }

private:
    void addRimVertex(const Engine::cVector2& centre, float radius, float angle);

    float m_fill = 0.0f;
    float m_angleOffset = 0.0f;
    bool m_clockwise = false;
    bool m_increase = false;
    Engine::cVector2 m_position;
    std::uint32_t m_barColor = kDefaultColor;
    gfxRect m_textureRect;
    std::int32_t m_corners = 8;
    float m_width = 0.0f;
    float m_height = 0.0f;
    Engine::cTexture* m_texture = nullptr;
    std::vector<gfxVertex> m_vertices;
    std::int32_t m_anchor = 0;
    bool m_anchorRelativeParent = false;
};

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/object.h"

class gfxSprite;

namespace Engine {
class iXML;
}

/**
 * The pop-up's panel, stretched horizontally: a left piece, the middle piece
 * repeated, a right piece, drawn side by side from the panel's position plus
 * the offset the widget manager passes.
 */
class cNotificationBack : public guiObject {
public:
    /** Widths beyond this are cut to it. */
    static constexpr float kMaxWidth = 16384.0f;

    /** The panel of the parent's child of that name ("deep", "left", "middle", "right"); without it no pieces. */
    cNotificationBack(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~cNotificationBack() override;

    void render() override;
    const Engine::cVector2& getPosition() const override { return m_position; }
    void setPosition(float x, float y) override { m_position = {x, y}; }
    /** Restores the textures of the three pieces. */
    void reload() override;

    /** As many middle pieces as it takes for the whole panel to reach the width; none without a middle piece. */
    virtual void setWidth(std::int32_t width);

    std::int32_t getMiddleCount() const { return m_middleCount; }
    bool hasPieces() const { return m_left || m_middle || m_right; }

private:
    std::int32_t m_middleCount = 1;
    std::unique_ptr<gfxSprite> m_left;
    std::unique_ptr<gfxSprite> m_middle;
    std::unique_ptr<gfxSprite> m_right;
    Engine::cVector2 m_position;
};

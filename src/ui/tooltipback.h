#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/types.h"
#include "gui/object.h"

class gfxFont;
class gfxSprite;

namespace Engine {
class iXML;
}

/**
 * The hint's speech bubble: a left piece, middle pieces repeated over the
 * bubble's width, a right piece, an arrow pointing at a spot and the hint's
 * text. Four piece sets: the arrow up (bubble below the spot), down (bubble
 * above it), on the bubble's left side and on its right side. Moved only by
 * its placements.
 *
 * Orientation bits: 1 up, 2 down, 4 arrow on the left part, 8 on the right part.
 */
class cToolTipBack : public guiObject {
public:
    /** Widths beyond this are cut to it. */
    static constexpr float kMaxWidth = 16384.0f;
    static constexpr std::int32_t kUp = 1;
    static constexpr std::int32_t kDown = 2;
    static constexpr std::int32_t kLeft = 4;
    static constexpr std::int32_t kRight = 8;
    /** Set indexes, in the order of their nodes. */
    enum eSet : std::int32_t { kSetUp = 0, kSetDown = 1, kSetLeft = 2, kSetRight = 3, kSetCount = 4 };

    /** One look of the bubble; a part whose node is missing stays absent. */
    struct sPieceSet {
        float arrowDelta = 0.0f;
        std::unique_ptr<gfxSprite> left;
        std::unique_ptr<gfxSprite> middle;
        std::unique_ptr<gfxSprite> right;
        std::unique_ptr<gfxSprite> arrow;
        std::unique_ptr<gfxFont> text;
    };

    /** The bubble of the parent's child of that name. */
    cToolTipBack(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    /** The bubble of the node: "deep" and the sets "background_up", "background_dn", "background_el", "background_ri". */
    cToolTipBack(std::int32_t id, const Engine::iXML* node);
    ~cToolTipBack() override;

    void render() override;
    const Engine::cVector2& getPosition() const override { return m_position; }
    /** The bubble moves only by its placements. */
    void setPosition(float x, float y) override
    {
        (void)x;
        (void)y;
    }
    void reload() override;

    /** Above or below the point (by the screen half it lies in), the arrow's tip on the point. */
    virtual void placePointer(const Engine::cVector2* point, float width);
    /** Beside the point, the arrow on the bubble's side that faces the screen's middle. */
    virtual void placeSide(const Engine::cVector2* point, float width);
    virtual void setText(const std::wstring* text);
    virtual void setTipId(std::int32_t id) { m_tipId = id; }
    virtual std::int32_t getTipId() const { return m_tipId; }
    /** Rounds the width up to whole middle pieces of the set in use and gives its text that width. */
    virtual void layout(float width);

    float getWidth() const { return m_width; }
    float getArrowOffset() const { return m_arrowOffset; }
    std::int32_t getMiddleCount() const { return m_middleCount; }
    std::int32_t getOrientation() const { return m_orientation; }
    const sPieceSet& getSet(std::int32_t index) const { return m_sets[static_cast<std::size_t>(index)]; }
    /** The screen areas the placed bubble covers: its body, and its arrow (a sideways arrow as if it were not turned). */
    void getAreas(gfxRect& body, gfxRect& arrow) const;

private:
    void load(const Engine::iXML& node);
    /** The set layout and setText use: bits tested in the order 1, 2, 8, 4. */
    sPieceSet& layoutSet();
    void drawMiddles(const sPieceSet& set, float x, float y) const;
    void drawText(const sPieceSet& set, float x, float y) const;

    std::int32_t m_tipId = -1;
    float m_width = 0.0f;
    float m_arrowOffset = 0.0f;
    std::int32_t m_middleCount = 1;
    Engine::cVector2 m_position;
    std::array<sPieceSet, kSetCount> m_sets;
    std::int32_t m_orientation = 0;
};

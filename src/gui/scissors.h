#pragma once

#include <cstdint>

#include "gui/object.h"

namespace Engine {
class iXML;
}

/**
 * A clipping mark among the widgets of a manager: when drawn, everything
 * queued before it is drawn unclipped, and everything drawn after it, up to
 * the next scissors widget, is clipped to its rectangle ("scissors_size" at
 * "position" plus the parent offset). A size of (0, 0) ends clipping. It never
 * takes a click.
 */
class cGuiScissors : public guiObject {
public:
    /** "deep", "position", "scissors_size", "anchor", "visible" and "enable" of the node (none for null). */
    cGuiScissors(std::int32_t id, const Engine::iXML* node);
    ~cGuiScissors() override;

    void render() override;
    const Engine::cVector2& getPosition() const override { return m_position; }
    void setPosition(float x, float y) override { m_position = {x, y}; }
    std::int32_t getAnchor() const override { return m_anchor; }
    void setAnchor(std::int32_t anchor) override { m_anchor = anchor; }
    bool isAnchorRelativeParent() const override { return m_anchorRelativeParent; }
    void setAnchorRelativeParent(bool relative) override { m_anchorRelativeParent = relative; }
    void reload() override {}

    const Engine::cVector2& getScissorsSize() const { return m_scissorsSize; }

private:
    Engine::cVector2 m_position;
    Engine::cVector2 m_scissorsSize;
    bool m_anchorRelativeParent = true;
    std::int32_t m_anchor = 0;
};

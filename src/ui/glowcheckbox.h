#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/buttonex.h"
#include "vector2.h"

class cGlow;

/**
 * A check box inside a glow of its own: the mission screen's pause and
 * speed-up buttons, which the tutorial lights up.
 */
class cGlowCheckBox : public guiCheckBox {
public:
    /** The parent's child of that name, then the glow (off). */
    cGlowCheckBox(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~cGlowCheckBox() override;

    /** The box drawn between the glow's begin and end. */
    void render() override;
    /** The box's update (its result returned), then the glow's. */
    std::int32_t update(float dt) override;

    virtual void setGlowActive(bool on);
    /** The current image's position converted by its anchor, plus the parent offset; out unchanged without an image. */
    virtual void getScreenPosition(Engine::cVector2& out) const;

    bool isGlowActive() const;
    const cGlow& getButtonGlow() const { return *m_boxGlow; }

private:
    std::unique_ptr<cGlow> m_boxGlow;
};

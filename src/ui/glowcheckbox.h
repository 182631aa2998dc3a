#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/buttonex.h"
#include "vector2.h"

class cGlow;

/**
 * A check box with a glow of its own around everything it draws: the
 * mission screen's pause and speed-up buttons, which the tutorial lights up.
 */
class cGlowCheckBox : public guiCheckBox {
public:
    cGlowCheckBox(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~cGlowCheckBox() override;

    /** The box drawn inside the glow. */
    void render() override;
    /** The box's update (its result returned), then the glow's. */
    std::int32_t update(float dt) override;

    virtual void setGlowActive(bool on);
    /** The current image's anchored position plus the parent offset; out unchanged without an image. */
    virtual void getScreenPosition(Engine::cVector2& out) const;
    bool isGlowActive() const;

private:
    std::unique_ptr<cGlow> m_boxGlow;
};

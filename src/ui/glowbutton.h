#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/button.h"
#include "vector2.h"

class cGlow;

/**
 * A push button inside a glow of its own, which a tutorial switches on to
 * point at it. Everything the button draws, its own highlight included, is
 * brightened while the glow is on.
 */
class cGlowButton : public guiButton {
public:
    /** The parent's child of that name, then the glow (off). */
    cGlowButton(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~cGlowButton() override;

    /** The button drawn between the glow's begin and end. */
    void render() override;
    /** The button's update (its result returned), then the glow's. */
    std::int32_t update(float dt) override;

    virtual void setGlowActive(bool on);
    /** The current image's position converted by its anchor, plus the parent offset; out unchanged without an image. */
    virtual void getScreenPosition(Engine::cVector2& out) const;

    bool isGlowActive() const;
    const cGlow& getButtonGlow() const { return *m_buttonGlow; }

private:
    std::unique_ptr<cGlow> m_buttonGlow;
};

#pragma once

#include <cstdint>
#include <memory>

#include "vector2.h"

namespace Engine {
class iXML;
}
class cBurn;
class gfxAnimation2;

/**
 * The base the enemies run at: its intact look while lives are left, its
 * ruins after, and fire effects that grow with the damage ("burn_box" of
 * "game/game.xml").
 */
class cBox {
public:
    static constexpr const char* kGameFile = "game/game.xml";

    /** Untouched (1.0), without looks; the fire stages from "burn_box". */
    cBox();
    virtual ~cBox();

    /** The looks from the "base" child of a mission's background element, moved by the level offset. */
    void load(const Engine::iXML& background, const Engine::cVector2& offset);
    void update(float dt);
    /** Stores the share of lives left and switches the fire to its stage. */
    void setHealth(float level);
    /** The intact base and its fire while lives are left, else the ruins. */
    void draw();
    void setColor(std::uint32_t color);

    float getDamageLevel() const { return m_damageLevel; }
    const cBurn& getBurn() const { return *m_burn; }
    gfxAnimation2* getRuins() const { return m_ruins.get(); }
    gfxAnimation2* getBoxAnimation() const { return m_boxAnimation.get(); }

    cBox(const cBox&) = delete;
    cBox& operator=(const cBox&) = delete;

private:
    float m_damageLevel = 1.0f;
    std::unique_ptr<gfxAnimation2> m_ruins;
    std::unique_ptr<gfxAnimation2> m_boxAnimation;
    std::unique_ptr<cBurn> m_burn;
};

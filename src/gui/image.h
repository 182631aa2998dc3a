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
 * A still picture: one sprite drawn at its position plus the widget's
 * offset. Position, anchor and reload are the sprite's. An image built from a
 * missing element has no sprite: it draws nothing and its sprite operations
 * do nothing.
 */
class guiImage : public guiObject {
public:
    /** The image of the node ("deep" and the sprite keys). */
    guiImage(std::int32_t id, const Engine::iXML& node);
    /** The image of the parent's first child of that name. */
    guiImage(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~guiImage() override;

    void render() override;
    /** Stored in the widget and given to the sprite. */
    void setColor(std::uint32_t color) override;
    const Engine::cVector2& getPosition() const override;
    void setPosition(float x, float y) override;
    std::int32_t getAnchor() const override;
    void setAnchor(std::int32_t anchor) override;
    bool isAnchorRelativeParent() const override;
    void setAnchorRelativeParent(bool relative) override;
    void reload() override;

    /** Takes ownership, deleting the previous sprite (nothing happens for the same one). */
    virtual void setSprite(gfxSprite* sprite);

    std::int32_t getWidth() const;
    std::int32_t getHeight() const;
    gfxSprite* getSprite() const { return m_sprite.get(); }

protected:
    std::unique_ptr<gfxSprite> m_sprite;
};

/** An image whose sprite is a strip animation, playing from the start; the owner updates it every frame. */
class guiAnimation : public guiImage {
public:
    guiAnimation(std::int32_t id, const Engine::iXML& node);
    /** Without the child the widget has no sprite and draws nothing. */
    guiAnimation(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~guiAnimation() override;

    /** Advances the animation; returns the id. */
    std::int32_t update(float dt) override;
};

/**
 * A screen's background picture: it fades in over 0.2 s when the screen is
 * shown and out when it is hidden. A hide right after a show fades out from
 * full alpha.
 */
class guiImageBackground : public guiImage {
public:
    guiImageBackground(std::int32_t id, const Engine::iXML& node);
    guiImageBackground(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~guiImageBackground() override;

    /** Steps the fade and gives the sprite its alpha; returns the id. */
    std::int32_t update(float dt) override;
    void onShow() override;
    void onHide() override;

    /** 0 none, 1 fading in, 2 fading out. */
    std::int32_t getFade() const { return m_fade; }
    float getAlpha() const { return m_alpha; }
    /** While set, show and hide jump to their end instead of fading (a page switched during its load). */
    void setNoFade(bool noFade) { m_instant = noFade; }
    bool isNoFade() const { return m_instant; }

private:
    std::int32_t m_fade = 0;
    float m_alpha = 1.0f;
    /** Shows and hides at once, without a fade. */
    bool m_instant = false;
};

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

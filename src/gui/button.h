#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/listeners.h"
#include "gui/object.h"
#include "vector2.h"

class gfxEffect;
class cGlow;
class gfxSprite;
class guiText;

namespace Engine {
class cSoundResource;
class iXML;
} // namespace Engine

/**
 * The game's push button and the base of every button-like widget. It shows
 * the out, pressed or disabled image of its current state group, draws its
 * captions over the image, may carry a particle effect and a pulsing glow,
 * plays a click sound, and tells listeners of the action types "press",
 * "release" and "unhover" (called in the order they were registered). A
 * click is a press and a release over the button.
 */
class guiButton : public guiObject {
public:
    /** The images of one state group; the group owns them. */
    struct cGroup {
        std::shared_ptr<gfxSprite> out;
        std::shared_ptr<gfxSprite> pressed;
        std::shared_ptr<gfxSprite> disabled;
    };

    /** Loads the node when one is given. */
    guiButton(std::int32_t id, const Engine::iXML* node);
    /** Loads the parent's child of that name, pressed images shifted by (0, 2) by default; without the child selects state 0. */
    guiButton(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~guiButton() override;

    void render() override;
    /** Steps the glow; returns the id. */
    std::int32_t update(float dt) override;
    void onShow() override {}
    void onHide() override {}
    /** Forgets the groups and images, restarts the particle; listeners, captions, sound and glow stay. */
    void reset() override;
    /** The current image, drawn at its position plus the offset. */
    bool hitTest(const Engine::cVector2& point) override;
    /** Whether the change is a click (a release after a press over the button). */
    bool onMouseButton(bool down) override;
    /** Leaving the hover calls the "unhover" listeners, also when the button was not hovered. */
    void setHover(bool hover) override;
    const Engine::cVector2& getPosition() const override;
    /** Out and disabled images of every group to the point, pressed images to the point plus the pressed offset. */
    void setPosition(float x, float y) override;
    std::int32_t getAnchor() const override;
    void setAnchor(std::int32_t anchor) override;
    bool isAnchorRelativeParent() const override;
    void setAnchorRelativeParent(bool relative) override;
    void addActionListener(const std::string& type, guiActionCallback callback, std::intptr_t data) override;
    void removeActionListener(const std::string& type, guiActionCallback callback) override;
    std::intptr_t getData(const std::string& type, guiActionCallback callback) const override;
    void reload() override;

    virtual void extraHook() {}
    /** The caption of that index shows the text; nothing past the captions. */
    virtual void setCaption(const std::wstring& text, std::uint32_t index);
    /**
     * Selects a group. The state changes also when the table has no such
     * group; the images then stay those of the previous group.
     */
    virtual void setState(std::int32_t state);
    virtual void setAngle(float angle) { m_angle = angle; }
    virtual float getAngle() const { return m_angle; }
    /** Disabled image when disabled, pressed image while pressed and hovered, else the out image. */
    virtual void updateImage();
    /** "deep", the state table under "button", "caption", "sounds"/"click" and "particle". */
    virtual void load(const Engine::iXML& node);
    /** One group's images: "out", "pressed" (falling back to "out" shifted by the pressed offset), "disabled". */
    virtual void loadStates(const Engine::iXML& node);

    void setGlowActive(bool active);

    std::int32_t getState() const { return m_state; }
    bool isPressed() const { return m_pressed; }
    gfxSprite* getCurrentImage() const { return m_currentImage; }
    gfxSprite* getOutImage() const { return m_outImage; }
    gfxSprite* getPressedImage() const { return m_pressedImage; }
    gfxSprite* getDisabledImage() const { return m_disabledImage; }
    gfxEffect* getParticle() const { return m_particle.get(); }
    const Engine::cVector2& getPressedOffset() const { return m_pressedOffset; }
    std::size_t getCaptionCount() const { return m_captions.size(); }
    guiText* getCaption(std::size_t index) const { return index < m_captions.size() ? m_captions[index].get() : nullptr; }
    const std::map<std::uint32_t, cGroup>& getGroups() const { return m_groups; }
    cGlow& getGlow() const { return *m_glow; }

protected:
    /** The sprite of the node's child of that name, or of the fallback child shifted by the pressed offset; null without either. */
    std::shared_ptr<gfxSprite> loadImage(const Engine::iXML& node, const char* name, const char* fallback) const;
    /** The current image's position plus the offset, anchored. */
    Engine::cVector2 anchoredImagePosition() const;
    /** Draws the particle (unless the disabled image shows) at the anchored image position p. */
    void renderParticle(const Engine::cVector2& p);
    void renderCaptions(const Engine::cVector2& p);
    guiListeners* listenersOf(const std::string& type, const char* operation);
    const guiListeners* listenersOf(const std::string& type, const char* operation) const;

    bool m_pressed = false;
    Engine::cSoundResource* m_clickSound = nullptr;
    gfxSprite* m_currentImage = nullptr;
    gfxSprite* m_outImage = nullptr;
    gfxSprite* m_pressedImage = nullptr;
    gfxSprite* m_disabledImage = nullptr;
    std::unique_ptr<gfxEffect> m_particle;
    Engine::cVector2 m_particleDelta;
    std::vector<std::unique_ptr<guiText>> m_captions;
    std::int32_t m_state = -1;
    Engine::cVector2 m_pressedOffset;
    std::unique_ptr<cGlow> m_glow;
    guiListeners m_releaseListeners;
    guiListeners m_pressListeners;
    guiListeners m_unhoverListeners;
    std::map<std::uint32_t, cGroup> m_groups;
    float m_angle = 0.0f;

private:
    void loadTable(const Engine::iXML& node);
    void loadCaptions(const Engine::iXML& node);
    void loadSound(const Engine::iXML& node);
    void loadParticle(const Engine::iXML& node);
    void releaseClickSound();
};

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/object.h"
#include "vector2.h"

class cEmitter;
class cGlow;
class cRadialProgressBar;
class gfxSprite;
class guiText;

namespace Engine {
class cSoundResource;
class iXML;
} // namespace Engine

/**
 * The button of a supply pack: state images over an optional back image
 * with a radial progress, captions (the first may show a count), a click
 * sound, a particle effect, further effects shown only while the button is
 * disabled, plus and lock icons and a glow. A count on it starts the pack
 * tutorial, which points at the button with a sideways hint.
 */
class cPackButton : public guiObject {
public:
    /** The tutorial kind a count on a pack button starts, and the hint it asks for. */
    static constexpr std::uint32_t kTutorialKind = 8;
    static constexpr std::int32_t kTutorialHint = 8;

    cPackButton(std::int32_t id, const Engine::iXML& node);
    /** The parent's child of that name; "deep" is read too. A missing child leaves an empty button. */
    cPackButton(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~cPackButton() override;

    /** Everything inside the glow; see the class comment for the order. */
    void render() override;
    /** The tutorial on a positive count, then the glow's pulse; returns the id. */
    std::int32_t update(float dt) override;
    void reset() override;
    /** The current image placed at its position plus the offset. */
    bool hitTest(const Engine::cVector2& point) override;
    /** True for a release after a press while hovered (the click sound plays). */
    bool onMouseButton(bool down) override;
    void setHover(bool hover) override;
    /** The out image's position, else the pressed one's, else the disabled one's; zero without images. */
    const Engine::cVector2& getPosition() const override;
    /** Moves the out, pressed and disabled images. */
    void setPosition(float x, float y) override;
    void reload() override {}

    virtual void extraHook() {}
    /** The profile count of a supply key (28 to 33) on the only caption; a disabled button shows nothing for key 28. */
    virtual void refreshCounter(std::int32_t keyIndex);
    virtual void setShowBack(bool show) { m_showBack = show; }
    virtual void setProgress(float value);
    virtual void setShowPlus(bool show) { m_showPlus = show; }
    virtual void setLocked(bool locked) { m_locked = locked; }
    /** Disabled image when disabled, pressed image while hovered and pressed, else the out image (each when present). */
    virtual void updateImage();

    void setGlowActive(bool active);
    bool isPressed() const { return m_pressed; }
    bool isLocked() const { return m_locked; }
    std::uint32_t getCaptionColor() const { return m_captionColor; }
    std::uint32_t getAddColor() const { return m_addColor; }
    gfxSprite* getCurrentImage() const { return m_currentImage; }
    gfxSprite* getOutImage() const { return m_out.get(); }
    gfxSprite* getPressedImage() const { return m_pressedImage.get(); }
    gfxSprite* getDisabledImage() const { return m_disabled.get(); }
    cRadialProgressBar* getProgressBar() const { return m_progress.get(); }
    std::size_t getCaptionCount() const { return m_captions.size(); }
    guiText* getCaption(std::size_t index) const { return index < m_captions.size() ? m_captions[index].get() : nullptr; }
    std::size_t getEffectCount() const { return m_effects.size(); }

protected:
    static const Engine::iXML* childOf(const Engine::iXML* parent, const std::string& name);
    /** The anchored point of the current image, in whole pixels, that the icons, effects and captions hang from. */
    Engine::cVector2 referencePoint() const;

    std::unique_ptr<gfxSprite> m_out;
    std::unique_ptr<gfxSprite> m_pressedImage;
    std::unique_ptr<gfxSprite> m_disabled;

private:
    struct cEffect {
        std::unique_ptr<cEmitter> emitter;
        Engine::cVector2 delta;
    };

    void load(const Engine::iXML& node);
    void loadCaptions(const Engine::iXML& node);
    void loadSound(const Engine::iXML& node);
    void loadEffects(const Engine::iXML& node);
    void releaseClickSound();
    void startTutorial();
    void renderEffects(const Engine::cVector2& p);

    std::uint32_t m_captionColor = 0xFFFFFFFFu;
    std::uint32_t m_addColor = 0xFFFFFFFFu;
    bool m_pressed = false;
    bool m_showBack = false;
    bool m_showPlus = false;
    bool m_locked = false;
    Engine::cSoundResource* m_clickSound = nullptr;
    gfxSprite* m_currentImage = nullptr;
    std::unique_ptr<gfxSprite> m_back;
    std::unique_ptr<gfxSprite> m_plusIcon;
    std::unique_ptr<gfxSprite> m_lockIcon;
    std::unique_ptr<cEmitter> m_particle;
    std::unique_ptr<cRadialProgressBar> m_progress;
    std::unique_ptr<cGlow> m_glow;
    Engine::cVector2 m_particleDelta;
    std::vector<cEffect> m_effects;
    std::vector<std::unique_ptr<guiText>> m_captions;
};

/**
 * A pack button with an on/off state and a second image set ("out2",
 * "pressed2", "disabled2") shown while the state differs from the first
 * one's; a locked box keeps the set it shows.
 */
class cPackCheckBox : public cPackButton {
public:
    cPackCheckBox(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~cPackCheckBox() override;

    /** A click toggles the state; returns whether there was one. */
    bool onMouseButton(bool down) override;
    virtual bool getState() const { return m_checked; }
    /** Stores the state and shows its images (unless locked). */
    virtual void setState(bool on);

private:
    void applyState();

    bool m_checked = false;
    bool m_shownChecked = false;
    std::unique_ptr<gfxSprite> m_out2;
    std::unique_ptr<gfxSprite> m_pressed2;
    std::unique_ptr<gfxSprite> m_disabled2;
};

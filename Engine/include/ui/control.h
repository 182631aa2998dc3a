#pragma once

#include <cstdint>
#include <vector>

#include "color.h"
#include "graphics.h"
#include "matrix.h"
#include "spritebatch.h"
#include "ui/state.h"
#include "ui/view.h"
#include "vector2.h"

namespace Engine {

/**
 * The visual view: a sprite cut from its state's texture (whole, atlas
 * sub-texture, grid frame or listed frame; mirrored, tinted, rotated, tiled)
 * or a mesh with an optional skeletal animation. Shown controls sit in the
 * render set, ordered by depth; their render data is rebuilt lazily when
 * something that is drawn changed.
 */
class cControl : public cView, public cState {
public:
    using Callback = bool (*)(cControl* control);

    /** A control at the origin, size 1 x 1, white, opaque; it enters the render set when shown. */
    explicit cControl(cView* parent);
    /** Copies the look and the state; fresh render data, no callbacks, outside the render set. */
    cControl(const cControl& other);
    cControl& operator=(const cControl&) = delete;

    ~cControl() override;
    int32_t getViewType() const override { return 1; }
    /** Advances the animation blend, then the view's update. */
    void update() override;
    /** The view's attributes, depth, look, then the state's description. */
    void load(const iXML* node) override;
    /** Joins the render set. */
    void onShow() override;
    /** Leaves the render set. */
    void onHide() override;
    void onTransparencyChanged() override;

    virtual float& getAngle() { return m_angle; }
    virtual void setAngle(const float& angle);
    virtual float& getAlpha() { return *m_alpha; }
    virtual void setAlpha(const float& alpha);
    virtual cVector2& getSize() { return m_size; }
    virtual void setSize(const cVector2& size);
    virtual float& getAnimTime() { return m_animTime; }
    virtual void setAnimTime(const float& time);
    virtual cVector2& getTile() { return m_tile; }
    virtual void setTile(const cVector2& tile);
    virtual bool& getInverseX() { return m_inverseX; }
    virtual void setInverseX(const bool& value);
    virtual bool& getInverseY() { return m_inverseY; }
    virtual void setInverseY(const bool& value);
    virtual bool& getDoubleAnimRender() { return m_doubleAnimRender; }
    virtual void setDoubleAnimRender(const bool& value);
    virtual bool& getMultiSprites() { return m_multiSprites; }
    virtual void setMultiSprites(const bool& value);
    virtual cColor& getColor() { return m_color; }
    virtual void setColor(const cColor& color);
    virtual cVector3& getScale() { return m_scale; }
    virtual void setScale(const cVector3& scale);
    virtual float& getYaw() { return m_yaw; }
    virtual void setYaw(const float& yaw);
    virtual float& getPitch() { return m_pitch; }
    virtual void setPitch(const float& pitch);
    virtual bool& getLightingEnable() { return m_lightingEnable; }
    virtual void setLightingEnable(const bool& value);
    virtual int32_t& getLightTable() { return m_lightTable; }
    virtual void setLightTable(const int32_t& table);
    virtual cColor& getAmbientColor() { return m_ambientColor; }
    virtual void setAmbientColor(const cColor& color);
    virtual cColor& getSpecularColor() { return m_specularColor; }
    virtual void setSpecularColor(const cColor& color);
    virtual cColor& getEmissiveColor() { return m_emissiveColor; }
    virtual void setEmissiveColor(const cColor& color);
    virtual float& getPower() { return m_power; }
    virtual void setPower(const float& power);
    virtual bool& getIsAniblend() { return m_isAniblend; }
    virtual void setIsAniblend(const bool& value) { m_isAniblend = value; }
    virtual float& getBlendTimer() { return m_blendTimer; }
    virtual void setBlendTimer(const float& value) { m_blendTimer = value; }
    virtual float& getAnimBlendTime() { return m_animBlendTime; }
    virtual void setAnimBlendTime(const float& value) { m_animBlendTime = value; }
    /** Moves the children by the same amount. */
    virtual void setPosition(const cVector2& position);
    virtual uint32_t& getRenderType() { return m_renderType; }
    virtual void setRenderType(const uint32_t& flags) { m_renderType = flags; }
    /** The frame the animation time falls in; the last one from the length on. */
    virtual uint32_t getFrame() const;
    /** Moves the animation time to the start of a frame. */
    virtual void setFrame(uint32_t frame);
    /** Re-layers the control and its descendants by the same amount; keeps the render set ordered. */
    virtual void setDeep(float deep);
    /** Whether the point lies inside the rotated sprite rectangle, edges included. */
    virtual bool hitTest(const cVector2& point);
    /** A non-looping animation ran past its length. */
    virtual void onAnimationEnd() {}
    virtual void onUserEvent() {}
    virtual void onUserEvent(int32_t) {}
    virtual void fillMeshInstance(cMeshInstance& instance);
    /** Rebuilds the render data when something that is drawn changed. */
    virtual void refresh();
    /** One sprite of a frame, its alpha scaled by the factor. */
    virtual void fillSprite(cSpriteRecord& sprite, uint32_t frame, float alphaFactor);
    /** Exactly one record, filled as fillSprite. */
    virtual void fillSprites(std::vector<cSpriteRecord>& sprites, uint32_t frame, float alphaFactor);

    // The state's mesh and animation setters, with the blend of mesh poses.
    void setMesh(iMesh* mesh) override;
    void setAnimation(cAnimation* animation) override;

    const cMeshInstance& getMeshInstance();
    const cSpriteRecord& getSprite();
    const std::vector<cSpriteRecord>& getSprites();
    const cSpriteRecord& getBlendSprite() const { return m_blendSprite; }
    void setDirty(bool dirty);
    bool isDirty() const { return m_dirty; }
    /** The frame after wrapping: modulo the count when looping, else the last. */
    uint32_t wrapFrame(uint32_t frame) const;
    /** The time after wrapping into [0, length]. */
    float wrapTime(float time) const;
    void addCallback(Callback callback);
    /** Calls each callback; those answering true are removed. */
    void runCallbacks();
    /** Overlap of the two controls' alpha masks (angles ignored); true when both masks are absent. */
    static bool collide(const cControl& a, const cControl& b, const AlphaMask* maskA, const AlphaMask* maskB);
    /** Passes every visible control of the render set, in depth order; drops the invisible ones. */
    static void forEachView(void (*fn)(cControl*));
    /** Queues one control into the renderer's batch. */
    static void draw(cControl* control);
    /** Number of controls in the render set. */
    static size_t getRenderSetSize();

    float getDeep() const { return m_deep; }
    const cVector2& getPosition() const { return m_position; }
    /** The transparency of the tree's root, which fades the whole tree. */
    float getEffectiveTransparency() const;

protected:
    float m_angle = 0.0f;
    float* m_alpha = nullptr;
    cVector2 m_position;
    cVector2 m_size{1.0f, 1.0f};
    cVector2 m_tile;
    uint32_t m_renderType = 0;
    cSpriteRecord m_sprite;
    std::vector<cSpriteRecord> m_sprites;
    cSpriteRecord m_blendSprite;
    cMeshInstance m_meshInstance;
    float m_animTime = 0.0f;
    std::vector<Callback> m_callbacks;
    bool m_inverseX = false;
    bool m_inverseY = false;
    bool m_doubleAnimRender = false;
    bool m_multiSprites = false;
    bool m_dirty = true;
    bool m_lightingEnable = false;
    cVector3 m_scale{1.0f, 1.0f, 1.0f};
    float m_yaw = 0.0f;
    float m_pitch = 0.0f;
    int32_t m_lightTable = 0;
    cColor m_ambientColor{1.0f, 1.0f, 1.0f, 1.0f};
    cColor m_specularColor{1.0f, 1.0f, 1.0f, 1.0f};
    cColor m_emissiveColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_power = 0.0f;
    cColor m_color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_blendTimer = 0.0f;
    float m_animBlendTime = 0.15f;
    bool m_isAniblend = false;
    float m_deep = 0.0f;

private:
    void loadLook(const iXML& node);
};

} // namespace Engine

/*
 * Turns a control's state into draw data and hands it to the graphics device. refresh rebuilds
 * either a mesh instance or one or two sprite records, but only while the control is marked dirty;
 * getMeshInstance, getSprite and getSprites call it first, and draw reads through them. The render
 * set is one process-wide set of controls, ordered by depth and then by address. forEachView walks
 * it, passes each visible control to the given function and afterwards removes the hidden ones.
 * setMesh and setAnimation reset or seed the cross-fade between animations before the resource
 * reaches cState.
 */
#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "resource/animation.h"
#include "resource/mesh.h"
#include "resource/texture.h"
#include "ui/control.h"
#include "ui/rendersetorder.h"

namespace Engine {

namespace {

// A texture that failed to load has no size; dividing by it would give no picture at all.
float texels(int32_t size) { return size > 0 ? static_cast<float>(size) : 1.0f; }

// Only alpha is scaled by transparency and the colour channels pass unchanged: alpha 0.8 at
// transparency 0.5 gives 0.4.
Platform::gpu::ColorValue material(const cColor& c, float transparency)
{
    return {c.r, c.g, c.b, c.a * transparency};
}

} // namespace

// Depth decides first. Address breaks ties, so two controls at one depth never compare equal and
// both stay in the set. A control's depth must not change while it is in the set, or lookups and
// erase can miss it.
bool cRenderOrder::operator()(const cControl* a, const cControl* b) const
{
    if (a->getDeep() != b->getDeep())
        return a->getDeep() < b->getDeep();
    return a < b;
}

std::set<cControl*, cRenderOrder>& renderSet()
{
    static std::set<cControl*, cRenderOrder> set;
    return set;
}

size_t cControl::getRenderSetSize() { return renderSet().size(); }

// Each path that rebuilds data clears m_dirty, so repeated getters in one frame skip the work
// until something marks the control dirty again.
void cControl::refresh()
{
    if (!m_dirty)
        return;
    const float length = m_anim_length;
    // A finished non-looping animation reports its end before the time is wrapped back into range.
    if (m_animTime > length && !m_anim_loop)
        onAnimationEnd();
    m_animTime = wrapTime(m_animTime);
    if (m_mesh != nullptr) {
        fillMeshInstance(m_meshInstance);
        m_dirty = false;
        return;
    }
    const uint32_t frame = getFrame();
    // Double rendering draws the current frame and the next one and cross-fades them by t, the
    // position inside the current frame. With length 1.0 and 4 frames, duration is 0.25; at time
    // 0.3 with frame 1, t is 0.2. The current frame gets alpha min(1.6, 1) = 1 and the next frame
    // gets 0.4.
    if (!m_doubleAnimRender) {
        if (m_multiSprites)
            fillSprites(m_sprites, frame, 1.0f);
        else
            fillSprite(m_sprite, frame, 1.0f);
    } else {
        // Clamping to one frame keeps duration finite when no frame count was given.
        const float count = static_cast<float>(std::max<uint32_t>(m_anim_frames_count, 1));
        const float duration = length / count;
        // A zero length gives t = 0, so the current frame is fully opaque and the next one fully
        // transparent.
        const float t = duration > 0.0f ? (m_animTime - static_cast<float>(frame) * duration) / duration : 0.0f;
        fillSprite(m_sprite, frame, std::min(2.0f * (1.0f - t), 1.0f));
        fillSprite(m_blendSprite, wrapFrame(frame + 1), std::min(2.0f * t, 1.0f));
    }
    m_dirty = false;
}

// Builds the texture coordinates and four rotated, translated corners for one frame. A grid sheet
// splits the texture, atlas rect or tiled area into columns × rows cells. A frame list gives each
// frame its own pixel rect and offset.
void cControl::fillSprite(cSpriteRecord& sprite, uint32_t frame, float alphaFactor)
{
    const float width = texels(m_texture != nullptr ? m_texture->getTextureWidth() : 0);
    const float height = texels(m_texture != nullptr ? m_texture->getTextureHeight() : 0);
    float u = 0.0f;
    float v = 0.0f;
    float du = 1.0f;
    float dv = 1.0f;
    cVector2 corners[4];

    if (m_animframe_list.empty()) {
        // Zero columns or rows from a description would divide by zero.
        const uint32_t columns = std::max<uint32_t>(m_anim_columns, 1);
        const uint32_t rows = std::max<uint32_t>(m_anim_rows, 1);
        float ou = 0.0f;
        float ov = 0.0f;
        float extentU = 1.0f;
        float extentV = 1.0f;
        // Atlas offsets and extents are pixel values, turned here into fractions of the whole
        // texture.
        if (isAtlasSubTexture()) {
            ou = m_atlas_info.x / width;
            ov = m_atlas_info.y / height;
            extentU = m_atlas_info.width / width;
            extentV = m_atlas_info.height / height;
        } else if (m_tile.x > 0.0f && m_tile.y > 0.0f) {
            extentU = m_size.x / m_tile.x;
            extentV = m_size.y / m_tile.y;
        }
        du = extentU / static_cast<float>(columns);
        dv = extentV / static_cast<float>(rows);
        // Frames run row by row. With 4 columns, frame 6 is column 2 of row 1, so u = 2·du + ou
        // and v = dv + ov.
        u = static_cast<float>(frame % columns) * du + ou;
        v = static_cast<float>(frame / columns) * dv + ov;
        // The quad is centred on the control's position; the position is added only after
        // rotation.
        const float w = m_size.x / 2;
        const float h = m_size.y / 2;
        corners[0] = {-w, -h};
        corners[1] = {w, -h};
        corners[2] = {-w, h};
        corners[3] = {w, h};
    } else {
        assert(frame < m_animframe_list.size() && "_frame < m_animframe_list.size()");
        // In release builds the assert is gone and an out-of-range frame is clamped to the last
        // entry.
        const cAnimFrame& entry = m_animframe_list[std::min<size_t>(frame, m_animframe_list.size() - 1)];
        const cRect& r = entry.rect;
        u = r.left / width;
        v = r.top / height;
        du = (r.right - r.left) / width;
        dv = (r.bottom - r.top) / height;
        // The quad takes the rect's pixel size, moved by minus the offset and scaled by m_size /
        // m_frame_size. With frame size 100, size 50, a rect 40 wide and offset 10, sx is 0.5 and
        // x runs from 0.5·(−30) = −15 to 0.5·(10) = 5.
        const float rw = r.right - r.left;
        const float rh = r.bottom - r.top;
        const float ox = entry.offset.x;
        const float oy = entry.offset.y;
        // Without a frame size the frame is drawn at its own size.
        const float sx = m_frame_size.x != 0.0f ? m_size.x / m_frame_size.x : 1.0f;
        const float sy = m_frame_size.y != 0.0f ? m_size.y / m_frame_size.y : 1.0f;
        corners[0] = {sx * (-ox - rw / 2), sy * (-oy - rh / 2)};
        corners[1] = {sx * (rw / 2 - ox), sy * (-oy - rh / 2)};
        corners[2] = {sx * (-ox - rw / 2), sy * (rh / 2 - oy)};
        corners[3] = {sx * (rw / 2 - ox), sy * (rh / 2 - oy)};
    }

    // Mirroring swaps the coordinates at the two edges and leaves the corners in place.
    sprite.u0 = m_inverseX ? u + du : u;
    sprite.u1 = m_inverseX ? u : u + du;
    sprite.v0 = m_inverseY ? v + dv : v;
    sprite.v1 = m_inverseY ? v : v + dv;

    const cMatrix3 rotation = cMatrix3::rotation(m_angle);
    // The final alpha multiplies the colour's alpha, the effective transparency and the cross-fade
    // factor.
    const uint32_t color = colorToArgb(cColor(m_color.r, m_color.g, m_color.b, m_color.a * getEffectiveTransparency() * alphaFactor));
    for (int i = 0; i < 4; ++i) {
        cVector2 turned;
        rotation.transformPoint(turned, corners[i]);
        sprite.corners[i].x = turned.x + m_position.x;
        sprite.corners[i].y = turned.y + m_position.y;
        sprite.corners[i].color = color;
    }
}

void cControl::fillSprites(std::vector<cSpriteRecord>& sprites, uint32_t frame, float alphaFactor)
{
    // Only one record is kept and filled, whatever size the vector had before.
    sprites.resize(1);
    fillSprite(sprites[0], frame, alphaFactor);
}

// Copies the resources and maps the control's time onto the animation's own length: with an
// animation length of 30, m_anim_length 2 and time 0.5, frame is 7.5.
void cControl::fillMeshInstance(cMeshInstance& instance)
{
    instance.mesh = m_mesh;
    instance.animation = m_animation;
    instance.texture = m_texture;
    // With no animation or a zero length, frame keeps whatever value it already had.
    if (m_animation != nullptr && m_anim_length > 0.0f)
        instance.frame = m_animation->getLength() * m_animTime / m_anim_length;

    // The base matrix negates the Y and Z axes. Scale, yaw about Y, pitch about X and the
    // translation by position and depth are then multiplied in this order.
    const cMatrix4 base = cMatrix4::fromAxes(cVector3(1, 0, 0), cVector3(0, -1, 0), cVector3(0, 0, -1), cVector3(0, 0, 0));
    instance.world = base * cMatrix4::scaling(m_scale) * cMatrix4::rotationAxis(cVector3(0, 1, 0), -m_yaw) *
                     cMatrix4::rotationAxis(cVector3(1, 0, 0), -m_pitch) *
                     cMatrix4::translation(cVector3(m_position.x, m_position.y, m_deep));
    instance.lit = m_lightingEnable;
    instance.lightConfig = static_cast<uint32_t>(m_lightTable);

    const float transparency = getEffectiveTransparency();
    instance.material.diffuse = material(m_color, transparency);
    instance.material.ambient = material(m_ambientColor, transparency);
    instance.material.specular = material(m_specularColor, transparency);
    instance.material.emissive = material(m_emissiveColor, transparency);
    instance.material.power = m_power;
    instance.color = colorToArgb(cColor(m_color.r, m_color.g, m_color.b, m_color.a * transparency));
}

// A different mesh cancels any blend in progress. Setting the same mesh again leaves the blend
// running.
void cControl::setMesh(iMesh* mesh)
{
    if (mesh != m_mesh) {
        m_blendTimer = 0.0f;
        m_meshInstance.blendWeight = 0.0f;
    }
    cState::setMesh(mesh);
}

void cControl::setAnimation(cAnimation* animation)
{
    // The switch is immediate, with no blend, when blending is off, there is no old animation or
    // mesh, or the control is hidden.
    if (!m_isAniblend || m_animation == nullptr || m_meshInstance.mesh == nullptr || !isVisible()) {
        m_blendTimer = 0.0f;
        m_meshInstance.blendWeight = 0.0f;
        cState::setAnimation(animation);
        return;
    }
    // The pose the old animation shows now is kept, and faded out under the new one.
    const std::vector<cMatrix4>* bones = m_meshInstance.mesh->getBoneMatrices();
    const uint32_t tracks = m_animation->getTrackCount();
    // The blend runs only when the mesh's bone count equals the old animation's track count;
    // otherwise the weight is 0 and no poses are kept.
    const bool matches = bones != nullptr && bones->size() == tracks;
    m_blendTimer = matches ? m_animBlendTime : 0.0f;
    m_meshInstance.blendWeight = matches ? 1.0f : 0.0f;
    m_meshInstance.poses.clear();
    if (matches) {
        // The old animation is evaluated and its current frame for each track is stored as a pose.
        // The new animation fades in over these poses for m_animBlendTime.
        m_animation->evaluate(m_animation->getTime() + 0.01f, bones);
        for (uint32_t i = 0; i < tracks; ++i)
            m_meshInstance.poses.push_back(m_animation->getCurrentFrame(i));
    }
    cState::setAnimation(animation);
}

const cMeshInstance& cControl::getMeshInstance()
{
    refresh();
    return m_meshInstance;
}

const cSpriteRecord& cControl::getSprite()
{
    refresh();
    // A multi-sprite control returns its first record, or m_sprite when its vector is empty.
    return m_multiSprites && !m_sprites.empty() ? m_sprites.front() : m_sprite;
}

const std::vector<cSpriteRecord>& cControl::getSprites()
{
    refresh();
    return m_sprites;
}

void cControl::forEachView(void (*fn)(cControl*))
{
    auto& set = renderSet();
    // Drawing can show or hide controls; the walk goes over a snapshot.
    const std::vector<cControl*> snapshot(set.begin(), set.end());
    std::vector<cControl*> hidden;
    for (cControl* control : snapshot) {
        // A control erased from the set by an earlier callback is skipped.
        if (set.count(control) == 0)
            continue;
        if (control->isVisible())
            fn(control);
        else
            hidden.push_back(control);
    }
    // Hidden controls leave the set only after the walk, so the loop never erases from the set it
    // is reading.
    for (cControl* control : hidden)
        set.erase(control);
}

void cControl::draw(cControl* control)
{
    // Without a graphics device or a control, nothing is queued.
    iGraphics* graphics = iGraphics::s_instance;
    if (graphics == nullptr || control == nullptr)
        return;
    const uint32_t flags = control->m_renderType;
    if (control->m_mesh != nullptr) {
        // addMesh takes a non-const pointer, so the const is cast away.
        graphics->addMesh(const_cast<cMeshInstance*>(&control->getMeshInstance()), flags);
    } else if (control->m_multiSprites) {
        for (const cSpriteRecord& sprite : control->getSprites())
            graphics->addSprite(sprite, control->m_texture, flags);
    } else {
        graphics->addSprite(control->getSprite(), control->m_texture, flags);
        // The blend sprite was filled by the refresh inside getSprite just before this, and it is
        // queued after the main sprite.
        if (control->m_doubleAnimRender)
            graphics->addSprite(control->m_blendSprite, control->m_texture, flags);
    }
}

} // namespace Engine

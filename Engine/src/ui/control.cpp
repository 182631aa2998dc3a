/*
 * Implements a visual control. It holds position, size, depth, colour, animation and lighting
 * values, loads them from a description node, and marks itself dirty whenever a setter changes one
 * of them. Shown controls sit in a render set ordered by depth, so showing, hiding, depth changes
 * and destruction keep that set in step. Moving a control or changing its depth shifts each child
 * control by the same delta, recursively. Frame and time helpers map animation time to frames, and
 * a list of callbacks runs on demand, each one staying until it returns true.
 */
#include "ui/control.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "timer.h"
#include "ui/attributes.h"
#include "ui/rendersetorder.h"
#include "xml.h"

namespace Engine {

namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
// Bit added to the render type when both tile dimensions are positive after loading.
constexpr uint32_t kTiledFlag = 0x200;

template <class T>
void storeIfDifferent(T& field, const T& value, bool& dirty)
{
    // An unchanged value leaves dirty as it was, so setting an equal value does not mark the
    // control dirty.
    if (field != value) {
        field = value;
        dirty = true;
    }
}

bool tiled(const cVector2& tile) { return tile.x > 0.0f && tile.y > 0.0f; }

// Every child of a control is a control; anything else is left where it is.
template <class Fn>
void eachChildControl(const std::set<cView*>& children, Fn fn)
{
    // Iterates a copy, so a callback that changes the child set cannot break the loop; children
    // removed in the meantime are skipped by the membership check.
    const std::vector<cView*> snapshot(children.begin(), children.end());
    for (cView* child : snapshot) {
        if (children.count(child) == 0)
            continue;
        if (auto* control = dynamic_cast<cControl*>(child))
            fn(control);
    }
}

} // namespace

cControl::cControl(cView* parent) : cView(parent)
{
    // m_alpha points into this control's own colour, so alpha reads and writes the colour's alpha
    // channel.
    m_alpha = &m_color.a;
    m_transparency = 1.0f;
}

cControl::cControl(const cControl& other)
    : cView(other),
      cState(other),
      m_angle(other.m_angle),
      m_position(other.m_position),
      m_size(other.m_size),
      m_tile(other.m_tile),
      m_renderType(other.m_renderType),
      m_animTime(other.m_animTime),
      m_inverseX(other.m_inverseX),
      m_inverseY(other.m_inverseY),
      m_doubleAnimRender(other.m_doubleAnimRender),
      m_multiSprites(other.m_multiSprites),
      m_lightingEnable(other.m_lightingEnable),
      m_scale(other.m_scale),
      m_yaw(other.m_yaw),
      m_pitch(other.m_pitch),
      m_lightTable(other.m_lightTable),
      m_ambientColor(other.m_ambientColor),
      m_specularColor(other.m_specularColor),
      m_emissiveColor(other.m_emissiveColor),
      m_power(other.m_power),
      m_color(other.m_color),
      m_animBlendTime(other.m_animBlendTime),
      m_isAniblend(other.m_isAniblend),
      m_deep(other.m_deep)
{
    // m_alpha is not copied; pointing it at this control's own colour keeps setAlpha from changing
    // the source control.
    m_alpha = &m_color.a;
}

cControl::~cControl()
{
    renderSet().erase(this);
    cView::onHide();
    renderSet().erase(this);
    m_callbacks.clear();
    m_meshInstance.poses.clear();
    m_sprites.clear();
}

void cControl::update()
{
    if (m_isAniblend) {
        if (m_blendTimer > 0.0f) {
            // Without a time source the timer does not advance.
            const float step = iTime::s_instance != nullptr ? iTime::s_instance->getDeltaTime() : 0.0f;
            m_blendTimer = std::max(0.0f, m_blendTimer - step);
        }
        // The weight falls from 1 to 0 as the timer runs down: a blend time of 0.5 with 0.2 left
        // gives 0.4.
        m_meshInstance.blendWeight = m_animBlendTime > 0.0f ? m_blendTimer / m_animBlendTime : 0.0f;
    }
    cView::update();
}

void cControl::onShow()
{
    renderSet().insert(this);
    cView::onShow();
}

void cControl::onHide()
{
    renderSet().erase(this);
    cView::onHide();
}

void cControl::onTransparencyChanged()
{
    m_dirty = true;
    cView::onTransparencyChanged();
}

void cControl::setAngle(const float& angle) { storeIfDifferent(m_angle, angle, m_dirty); }
void cControl::setAlpha(const float& alpha) { storeIfDifferent(*m_alpha, alpha, m_dirty); }
void cControl::setSize(const cVector2& size) { storeIfDifferent(m_size, size, m_dirty); }
void cControl::setAnimTime(const float& time) { storeIfDifferent(m_animTime, time, m_dirty); }
void cControl::setTile(const cVector2& tile) { storeIfDifferent(m_tile, tile, m_dirty); }
void cControl::setInverseX(const bool& value) { storeIfDifferent(m_inverseX, value, m_dirty); }
void cControl::setInverseY(const bool& value) { storeIfDifferent(m_inverseY, value, m_dirty); }
void cControl::setDoubleAnimRender(const bool& value) { storeIfDifferent(m_doubleAnimRender, value, m_dirty); }
void cControl::setMultiSprites(const bool& value) { storeIfDifferent(m_multiSprites, value, m_dirty); }
void cControl::setColor(const cColor& color) { storeIfDifferent(m_color, color, m_dirty); }
void cControl::setScale(const cVector3& scale) { storeIfDifferent(m_scale, scale, m_dirty); }
void cControl::setYaw(const float& yaw) { storeIfDifferent(m_yaw, yaw, m_dirty); }
void cControl::setPitch(const float& pitch) { storeIfDifferent(m_pitch, pitch, m_dirty); }
void cControl::setLightingEnable(const bool& value) { storeIfDifferent(m_lightingEnable, value, m_dirty); }
void cControl::setLightTable(const int32_t& table) { storeIfDifferent(m_lightTable, table, m_dirty); }
void cControl::setAmbientColor(const cColor& color) { storeIfDifferent(m_ambientColor, color, m_dirty); }
void cControl::setSpecularColor(const cColor& color) { storeIfDifferent(m_specularColor, color, m_dirty); }
void cControl::setEmissiveColor(const cColor& color) { storeIfDifferent(m_emissiveColor, color, m_dirty); }
void cControl::setPower(const float& power) { storeIfDifferent(m_power, power, m_dirty); }

void cControl::setPosition(const cVector2& position)
{
    // Children move by the difference, not to the same point, so their offsets are kept: moving a
    // parent from (10,10) to (15,10) moves a child at (12,20) to (17,20).
    const cVector2 delta = position - m_position;
    eachChildControl(m_children, [delta](cControl* child) {
        child->setPosition(child->m_position + delta);
        child->m_dirty = true;
    });
    m_position = position;
    m_dirty = true;
}

void cControl::setDeep(float deep)
{
    const float delta = deep - m_deep;
    eachChildControl(m_children, [delta](cControl* child) {
        child->setDeep(child->m_deep + delta);
        child->m_dirty = true;
    });
    // The set is ordered by depth: a member changes its depth only outside it.
    auto& set = renderSet();
    const bool member = set.erase(this) != 0;
    m_deep = deep;
    // Only a control that was in the set goes back in, so a hidden control stays out.
    if (member)
        set.insert(this);
    m_dirty = true;
}

bool cControl::hitTest(const cVector2& point)
{
    cVector2 d = point - m_position;
    // Rotates the offset by the control's angle into the box's own axes before the bounds test.
    const float a = getAngle() * kDegreesToRadians;
    if (a != 0.0f) {
        const float c = std::cos(a);
        const float s = std::sin(a);
        d = cVector2(d.x * c - d.y * s, d.y * c + d.x * s);
    }
    const cVector2& size = getSize();
    // Points on the edges count as inside.
    return -size.x / 2 <= d.x && d.x <= size.x / 2 && -size.y / 2 <= d.y && d.y <= size.y / 2;
}

void cControl::load(const iXML* node)
{
    if (node == nullptr)
        return;
    cView::load(node);
    float deep = 0.0f;
    // An absent depth sets the depth to 0 rather than keeping the current one, and setDeep shifts
    // children by the change.
    readAttributeFloat(*node, L"deep", deep);
    setDeep(deep);
    loadLook(*node);
    cState::load(node);
    m_dirty = true;
}

void cControl::loadLook(const iXML& node)
{
    readAttributeVector2(node, L"position", m_position);
    readAttributeVector2(node, L"size", m_size);
    readAttributeFloat(node, L"angle", m_angle);
    readAttributeVector2(node, L"tile", m_tile);
    readAttributeColor(node, L"color", m_color);
    readAttributeFloat(node, L"alpha", *m_alpha);
    readAttributeUInt(node, L"RenderType", m_renderType);
    // A positive tile on both axes adds the tiled bit to whatever RenderType was read.
    if (tiled(m_tile))
        m_renderType |= kTiledFlag;
    readAttributeBool(node, L"InverceX", m_inverseX);
    readAttributeBool(node, L"InverceY", m_inverseY);
    readAttributeBool(node, L"DoubleAnimRender", m_doubleAnimRender);
    readAttributeBool(node, L"MultiSprites", m_multiSprites);
    float degrees = 0.0f;
    // Pitch and yaw are given in degrees in the description and stored in radians; an absent value
    // leaves the stored one.
    if (readAttributeFloat(node, L"pitch", degrees))
        m_pitch = degrees * kDegreesToRadians;
    if (readAttributeFloat(node, L"yaw", degrees))
        m_yaw = degrees * kDegreesToRadians;
    // Seeded with the current scale, so a list with fewer than three numbers keeps the rest.
    float scale[3] = {m_scale.x, m_scale.y, m_scale.z};
    readAttributeFloats(node, L"scale", scale, 3);
    m_scale = cVector3(scale[0], scale[1], scale[2]);
    readAttributeBool(node, L"LightingEnable", m_lightingEnable);
    readAttributeInt(node, L"LightTable", m_lightTable);
    readAttributeColor(node, L"AmbientColor", m_ambientColor);
    readAttributeColor(node, L"SpecularColor", m_specularColor);
    readAttributeColor(node, L"EmissiveColor", m_emissiveColor);
    readAttributeFloat(node, L"Power", m_power);
    readAttributeFloat(node, L"AnimBlendTime", m_animBlendTime);
    readAttributeBool(node, L"IsAniblend", m_isAniblend);
}

uint32_t cControl::getFrame() const
{
    const uint32_t count = m_anim_frames_count;
    if (count == 0)
        return 0;
    // Example: 10 frames over a length of 2 put time 0.45 in frame 2, and any time from 2 on in
    // frame 9.
    if (m_animTime >= m_anim_length)
        return count - 1;
    // Multiplying first keeps the start time of a frame (setFrame) in that frame.
    const double frame = std::trunc(static_cast<double>(m_animTime) * count / m_anim_length);
    // Negative times and rounding at the end stay inside the frames.
    if (!(frame > 0.0))
        return 0;
    return frame >= count ? count - 1 : static_cast<uint32_t>(frame);
}

void cControl::setFrame(uint32_t frame)
{
    // Setting the current frame changes nothing and does not mark the control dirty.
    if (frame == getFrame() || m_anim_frames_count == 0)
        return;
    // The start time of a frame: frame 3 of 10 over a length of 2 is 0.6, which getFrame maps back
    // to 3.
    const float time = static_cast<float>(frame) * m_anim_length / static_cast<float>(m_anim_frames_count);
    m_animTime = std::clamp(time, 0.0f, std::max(m_anim_length, 0.0f));
    m_dirty = true;
}

uint32_t cControl::wrapFrame(uint32_t frame) const
{
    const uint32_t count = m_anim_frames_count;
    if (count == 0)
        return 0;
    if (frame >= count)
        return m_anim_loop ? frame % count : count - 1;
    return frame;
}

float cControl::wrapTime(float time) const
{
    const float length = m_anim_length;
    if (!(length > 0.0f))
        return 0.0f;
    // Looping wraps the time: with a length of 2, time 5 becomes 1 and time -0.5 becomes 1.5; a
    // time equal to the length is kept.
    if (time > length)
        time = m_anim_loop ? time - std::trunc(time / length) * length : length;
    if (time < 0.0f)
        time = m_anim_loop ? time - (std::trunc(time / length) - 1.0f) * length : 0.0f;
    return time;
}

void cControl::addCallback(Callback callback)
{
    // Null callbacks are ignored.
    if (callback != nullptr)
        m_callbacks.push_back(callback);
}

void cControl::runCallbacks()
{
    // A callback may add callbacks: those wait for the next run.
    const std::vector<Callback> current = std::move(m_callbacks);
    // Clearing after the move leaves the member empty for callbacks to append to.
    m_callbacks.clear();
    std::vector<Callback> kept;
    for (Callback callback : current) {
        // A callback that returns true is removed; one that returns false stays for the next run,
        // ahead of those added during this run.
        if (!callback(this))
            kept.push_back(callback);
    }
    kept.insert(kept.end(), m_callbacks.begin(), m_callbacks.end());
    m_callbacks = std::move(kept);
}

void cControl::setDirty(bool dirty)
{
    m_dirty = dirty;
    // refresh runs only when marking dirty; clearing the flag does nothing else.
    if (dirty)
        refresh();
}

float cControl::getEffectiveTransparency() const
{
    // Only the topmost ancestor's transparency is used; this control's own value and those of its
    // intermediate parents are not consulted.
    const cView* root = this;
    while (root->getParent() != nullptr)
        root = root->getParent();
    return root->getTransparency();
}

} // namespace Engine

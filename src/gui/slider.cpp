#include "gui/slider.h"

#include <algorithm>

#include "gui/pointer.h"
#include "gfx/sprite.h"
#include "gfx/types.h"
#include "gfx/xmlvalues.h"
#include "gui/flickscroll.h"
#include "mathutil.h"
#include "xml.h"

#include "safeguards.h"

namespace {

/** Half the thickness of the track's pointer band. */
constexpr std::int32_t kBandHalf = 20;

/**
 * A pixel coordinate or length for the band's corners: far beyond any screen
 * values are held at a bound that keeps the corner sums inside the int range.
 */
std::int32_t bandCoordinate(std::int32_t value)
{
    constexpr std::int32_t kBound = 1 << 30;
    return std::clamp(value, -kBound, kBound);
}

} // namespace

guiSlider::guiSlider(std::int32_t id, const Engine::iXML* parent, const std::string& child) : guiButton(id, parent, child)
{
    Engine::iXML* node = nullptr;
    Engine::iXML* track = nullptr;
    if (parent != nullptr && parent->getChild(child, node) && node != nullptr && node->getChild("button", track) && track != nullptr)
        loadTrack(*track);
    // A slider described without its track still gets a scroller, so that an
    // owning list can give it its area; it just never moves the value.
    if (!m_flick)
        m_flick = std::make_unique<cFlickScroll>(m_vertical ? 0 : 1);
}

guiSlider::~guiSlider() = default;

void guiSlider::loadTrack(const Engine::iXML& node)
{
    gfxReadBool(node, L"vertical", m_vertical);
    m_flick = std::make_unique<cFlickScroll>(m_vertical ? 0 : 1);
    gfxReadVector(node, L"position", m_position);
    gfxReadInt(node, L"length", m_length);
    gfxReadFloat(node, L"min", m_min);
    gfxReadFloat(node, L"max", m_max);
    const std::int32_t x = bandCoordinate(Engine::truncateToInt(m_position.x)), y = bandCoordinate(Engine::truncateToInt(m_position.y));
    const std::int32_t length = bandCoordinate(m_length);
    const Engine::cRect band = m_vertical ? Engine::rectFromPointSize({x - kBandHalf, y}, 2 * kBandHalf, length)
                                          : Engine::rectFromPointSize({x, y - kBandHalf}, length, 2 * kBandHalf);
    m_track = std::make_unique<Engine::cRect>(band);
}

void guiSlider::setValue(float value)
{
    m_value = value;
    if (m_value < m_min)
        m_value = m_min;
    if (m_value > m_max)
        m_value = m_max;
}

void guiSlider::setRange(float min, float max)
{
    m_min = min;
    m_max = max;
    setValue(m_value);
}

void guiSlider::setDragArea(const Engine::cRect& area) { m_flick->setArea(area); }

void guiSlider::setOffset(float x, float y)
{
    guiButton::setOffset(x, y);
    m_flick->m_origin = m_offset;
}

void guiSlider::onMouseHold(const Engine::cVector2& point)
{
    if (m_length <= 0)
        return;
    const float along = m_vertical ? point.y - m_offset.y - m_position.y : point.x - m_offset.x - m_position.x;
    setValue(along * (m_max - m_min) / static_cast<float>(m_length) + m_min);
}

bool guiSlider::hitTest(const Engine::cVector2& point)
{
    if (guiButton::hitTest(point))
        return true;
    return m_track && Engine::rectContains(*m_track, point - m_offset);
}

std::int32_t guiSlider::update(float dt)
{
    m_atRest = true;
    if (!m_pressed) {
        m_atRest = m_flick->update(dt);
        const float delta = m_flick->getDelta();
        if (delta != 0.0f) {
            float value = m_value;
            if (m_scrollLength * (m_max - m_min) != 0.0f)
                value += delta / m_scrollLength * (m_max - m_min);
            setValue(value);
        }
    }
    const std::int32_t result = guiButton::update(dt);
    // Dragged off the thumb and the track while held: the drag goes on until the release.
    if (m_pressed && !m_hover) {
        Engine::cVector2 pointer;
        m_pressed = isPointerDownUnconsumed(0, &pointer);
        if (m_pressed)
            onMouseHold(pointer);
    }
    return result;
}

void guiSlider::render()
{
    if (m_currentImage != nullptr) {
        const float t = m_max == m_min ? 0.0f : (m_value - m_min) * static_cast<float>(m_length) / (m_max - m_min);
        Engine::cVector2 p = m_position;
        (m_vertical ? p.y : p.x) += t;
        m_currentImage->setPosition(p);
    }
    guiButton::render();
}

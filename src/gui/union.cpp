/*
 * Holds a container widget's children in a guiManager. It keeps a map from each child id to its
 * tag. load reads the union's own keys and rebuilds the manager and the tag map. It creates a
 * widget for each XML child element through the standard factory and registers it under the next
 * id, then calls onLoaded and lays out. Layout anchors the position against the screen size
 * recorded in m_referenceArea, adds the parent offset and subtracts the hotspot. With
 * all_children_relative, the resulting origin is passed to the manager as the children's offset.
 * render lays out again whenever the screen size differs from the recorded one.
 */
#include "gui/union.h"

#include "gfx/helpers.h"
#include "gfx/renderer.h"
#include "gfx/xmlvalues.h"
#include "gui/guifactory.h"
#include "gui/manager.h"
#include "mathutil.h"
#include "textconv.h"
#include "xml.h"

#include "safeguards.h"

namespace {

Engine::cVector2 screenSize() { return {static_cast<float>(g_screenWidth), static_cast<float>(g_screenHeight)}; }

gfxIntPair truncated(const Engine::cVector2& v) { return {Engine::truncateToInt(v.x), Engine::truncateToInt(v.y)}; }

/** Integer halves, truncated toward zero, as floats. */
Engine::cVector2 integerHalves(const gfxIntPair& size)
{
    // Integer division truncates first: a size of 101x51 gives (50, 25).
    return {static_cast<float>(size.x / 2), static_cast<float>(size.y / 2)};
}

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

/** The first blank-separated word of the "tag" text; the element name when the element has no tag. */
std::string childTag(const Engine::iXML& child, const std::string& elementName)
{
    // A present but blank tag yields an empty string, not the element name; "  ok button" yields
    // "ok".
    if (child.getAttributes().count(L"tag") == 0)
        return elementName;
    const std::wstring& text = child.getAttribute(L"tag");
    std::size_t begin = 0;
    while (begin < text.size() && isBlank(text[begin]))
        ++begin;
    std::size_t end = begin;
    while (end < text.size() && !isBlank(text[end]))
        ++end;
    return toString(text.substr(begin, end - begin));
}

} // namespace

guiUnion::guiUnion(std::int32_t id) : guiObject(id), m_manager(std::make_unique<guiManager>()), m_referenceArea(screenSize()) {}

guiUnion::~guiUnion()
{
    // Children get onHide while the manager still exists, before it and they are deleted.
    if (m_enabled && m_manager)
        m_manager->onHide();
    m_tags.clear();
    m_manager.reset();
}

void guiUnion::load(const Engine::iXML* node)
{
    if (node == nullptr)
        return;
    readOwnKeys(*node);
    // A fresh manager drops the previous children; clearing the tags makes ids restart at 1.
    m_manager = std::make_unique<guiManager>();
    m_tags.clear();
    createChildren(*node);
    onLoaded();
    updateLayout();
}

void guiUnion::readOwnKeys(const Engine::iXML& node)
{
    gfxReadVector(node, L"position", m_position);
    gfxReadBool(node, L"all_children_relative", m_allChildrenRelative);
    // Current values are the defaults, so an absent key keeps them; the setters are used so
    // derived overrides see the change.
    bool relative = m_anchorRelativeParent;
    gfxReadBool(node, L"anchor_relative_parent", relative);
    setAnchorRelativeParent(relative);
    std::int32_t anchor = m_anchor;
    gfxReadInt(node, L"anchor", anchor);
    setAnchor(anchor);
    bool autocenter = false;
    gfxReadBool(node, L"autocenter", autocenter);
    // autocenter overrides the anchor and position read just above.
    if (autocenter) {
        setAnchor(4);
        setPosition(0.0f, 0.0f);
    }
    gfxReadIntPair(node, L"size", m_size);
    // The default hotspot needs the size read first; a "hotspot" key then overrides it.
    m_hotspot = integerHalves(m_size);
    gfxReadVector(node, L"hotspot", m_hotspot);
    gfxReadBool(node, L"visible", m_visible);
    gfxReadFloat(node, L"deep", m_deep);
}

void guiUnion::createChildren(const Engine::iXML& node)
{
    Engine::iXML* child = nullptr;
    std::string elementName;
    for (std::size_t i = 0; node.getChildAt(i, child, &elementName); ++i) {
        if (child == nullptr)
            continue;
        const std::string tag = childTag(*child, elementName);
        // An unknown element name yields null, and no id is consumed, because ids come from the
        // tag map.
        if (guiObject* widget = createChild(child, elementName))
            addChild(widget, tag);
    }
}

guiObject* guiUnion::createChild(const Engine::iXML* node, const std::string& typeName)
{
    // The id here and the one addChild registers are both getNextChildId with the tag map
    // unchanged in between, so they match.
    return createStandardWidget(getNextChildId(), node, typeName);
}

void guiUnion::addChild(guiObject* widget, const std::string& tag)
{
    if (widget == nullptr)
        return;
    m_manager->addObject(widget);
    // The union's flag is set before resolveAnchor, which does nothing unless the child ends up
    // relative.
    widget->setAnchorRelativeParent(m_allChildrenRelative);
    m_tags[getNextChildId()] = tag;
    // Children resolve against the integer halves of the size, not the hotspot.
    resolveAnchor(widget, integerHalves(m_size), m_size);
}

void guiUnion::resolveAnchor(guiObject* child, const Engine::cVector2& centre, const gfxIntPair& size)
{
    if (child == nullptr || !child->isAnchorRelativeParent())
        return;
    Engine::cVector2 p = child->getPosition();
    applyAnchor(child->getAnchor(), centre, size, p.x, p.y);
    // The anchor is folded into the position and cleared so it is not applied a second time.
    child->setAnchor(0);
    child->setPosition(p.x, p.y);
}

guiObject* guiUnion::removeChild(std::int32_t id)
{
    m_tags.erase(id);
    return m_manager ? m_manager->removeObject(id) : nullptr;
}

Engine::cVector2 guiUnion::getOrigin() const
{
    Engine::cVector2 p = m_position;
    if (!m_anchorRelativeParent)
        applyAnchor(m_anchor, m_referenceArea * 0.5f, truncated(m_referenceArea), p.x, p.y);
    return p + m_offset - m_hotspot;
}

void guiUnion::updateLayout()
{
    // The screen size is recorded first so getOrigin anchors against it and screenSizeChanged
    // turns false.
    m_referenceArea = screenSize();
    if (m_allChildrenRelative && m_manager) {
        const Engine::cVector2 origin = getOrigin();
        m_manager->setOffset(origin.x, origin.y);
    }
}

bool guiUnion::screenSizeChanged() const
{
    const Engine::cVector2 screen = screenSize();
    return screen.x != m_referenceArea.x || screen.y != m_referenceArea.y;
}

bool guiUnion::touchesScreen() const
{
    const Engine::cVector2 screen = screenSize();
    Engine::cVector2 p = m_position;
    applyAnchor(m_anchor, screen * 0.5f, truncated(screen), p.x, p.y);
    const Engine::cVector2 leftTop = p + m_offset - m_hotspot;
    const Engine::cVector2 rightBottom = leftTop + Engine::cVector2(static_cast<float>(m_size.x), static_cast<float>(m_size.y));
    // Edges count as touching: on an 800x600 screen a left edge at x = 800 still draws.
    return leftTop.x <= screen.x && leftTop.y <= screen.y && rightBottom.x >= 0.0f && rightBottom.y >= 0.0f;
}

void guiUnion::render()
{
    if (screenSizeChanged())
        updateLayout();
    if (m_visible && m_manager && touchesScreen())
        m_manager->render();
}

std::int32_t guiUnion::update(float dt)
{
    // A hidden or disabled union reports no click.
    if (!m_manager || !m_visible || !m_enabled)
        return 0;
    return m_manager->update(dt);
}

void guiUnion::setOffset(float x, float y)
{
    m_offset = {x, y};
    updateLayout();
}

void guiUnion::setPosition(float x, float y)
{
    m_position = {x, y};
    updateLayout();
}

void guiUnion::setActive(bool active)
{
    m_visible = active;
    m_enabled = active;
    if (m_manager) {
        if (active)
            m_manager->onShow();
        else
            m_manager->onHide();
    }
    updateLayout();
}

void guiUnion::setChildVisible(const std::string& tag, bool visible)
{
    // Id 0 means no child carries the tag.
    if (const std::int32_t id = getChildId(tag); m_manager && id != 0)
        m_manager->setVisible(id, visible);
}

void guiUnion::setSize(float width, float height)
{
    m_size = {Engine::truncateToInt(width), Engine::truncateToInt(height)};
    // Unlike load, the hotspot is the exact half: a width of 101.6 gives size 101 and hotspot
    // 50.8.
    m_hotspot = {width * 0.5f, height * 0.5f};
}

guiObject* guiUnion::getChild(const std::string& tag) const
{
    const std::int32_t id = getChildId(tag);
    return m_manager && id != 0 ? m_manager->getObject(id) : nullptr;
}

std::int32_t guiUnion::getChildId(const std::string& tag) const
{
    // The map is ordered by id, so the first match is the smallest id.
    for (const auto& [id, name] : m_tags)
        if (name == tag)
            return id;
    return 0;
}

const std::string& guiUnion::getChildName(std::int32_t id) const
{
    // A static empty string keeps the returned reference valid for unknown ids.
    static const std::string kNone;
    const auto it = m_tags.find(id);
    return it != m_tags.end() ? it->second : kNone;
}

// Removing the largest id lets the next child reuse it; ids {1, 2, 5} give 6.
std::int32_t guiUnion::getNextChildId() const { return m_tags.empty() ? 1 : m_tags.rbegin()->first + 1; }

void guiUnion::addActionListener(const std::string& tag, const std::string& type, guiActionCallback callback, std::intptr_t data)
{
    if (guiObject* child = getChild(tag))
        child->addActionListener(type, callback, data);
}

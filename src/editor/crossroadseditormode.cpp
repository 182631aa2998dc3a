/*
 * Edits the crossroads of the mission background as circles in editor coordinates. Load reads the
 * "crossroads" section into a list, and update turns pointer presses and drags into deletions and
 * new circles. Draw shows the circles through the developer overlay, and save rewrites the section
 * from the list.
 */
#include "editor/crossroadseditormode.h"

#include "game/parse.h"
#include "gfx/developermode.h"
#include "gfx/renderer.h"
#include "xmldocument.h"

#include "safeguards.h"

namespace {
constexpr float kSmallestRadius = 10.0f;
constexpr std::uint32_t kColor = 0xB400FF00u;
} // namespace

void cCrossroadsEditorMode::update(float dt)
{
    (void)dt;
    Engine::cVector2 p;
    if (readPointer(p)) {
        // Once a drag is under way, each frame with the pointer down only stretches the radius to
        // the pointer's distance from the centre.
        if (m_creating) {
            m_newRadius = (p - m_newCentre).length();
            return;
        }
        // A fresh press first removes the first crossroad that strictly contains the point, then
        // starts a new circle there anyway. A plain click inside a crossroad therefore deletes it,
        // because the new radius stays too small to keep.
        for (auto it = m_crossroads.begin(); it != m_crossroads.end(); ++it)
            if (it->radius > (p - Engine::cVector2{it->x, it->y}).length()) {
                m_crossroads.erase(it);
                break;
            }
        m_creating = true;
        m_newCentre = p;
        m_newRadius = 0.0f;
        return;
    }
    if (!m_creating)
        return;
    // Release ends the drag: pressing at (100, 100) and releasing at (106, 108) gives radius 10,
    // which is not above kSmallestRadius, so nothing is added.
    if (m_newRadius > kSmallestRadius)
        m_crossroads.push_back({m_newCentre.x, m_newCentre.y, m_newRadius});
    m_newCentre = {0.0f, 0.0f};
    m_newRadius = 0.0f;
    m_creating = false;
}

void cCrossroadsEditorMode::draw()
{
    gfxDeveloperMode* overlay = gfxRenderer::getDeveloperMode();
    if (overlay == nullptr)
        return;
    const float zoom = getZoom();
    for (const tCrossroad& crossroad : m_crossroads)
        overlay->drawCircle(toScreen({crossroad.x, crossroad.y}), crossroad.radius * zoom, kColor);
    // The circle being dragged is drawn too; with no drag it sits at the origin with radius 0.
    overlay->drawCircle(toScreen(m_newCentre), m_newRadius * zoom, kColor);
}

void cCrossroadsEditorMode::load(Engine::iXML* missionNode)
{
    // Clearing first lets an undo reload replace the list instead of adding to it.
    m_crossroads.clear();
    cEditorMode::load(missionNode);
    const Engine::iXML* background = getBackground();
    if (background == nullptr)
        return;
    m_levelOffset = computeLevelOffset(*background);
    Engine::iXML* section = nullptr;
    if (!background->getChild("crossroads", section) || section == nullptr)
        return;
    Engine::iXML* entry = nullptr;
    for (size_t i = 0; section->getChildAt(i, entry); ++i) {
        if (entry == nullptr)
            continue;
        Engine::cVector2 centre{0.0f, 0.0f};
        parseVector(centre, entry->getAttribute(L"position"));
        // Without a radius the entry keeps 0: the data checker reports it.
        float radius = 0.0f;
        parseFloat(radius, entry->getAttribute(L"radius"));
        m_crossroads.push_back({centre.x, centre.y, radius});
    }
}

void cCrossroadsEditorMode::save()
{
    Engine::cXML* background = editableNode(getBackground());
    if (background == nullptr)
        return;
    Engine::cXML* section = childOrAdd(*background, "crossroads");
    // Emptied and refilled, so crossroads deleted in the editor vanish from the document.
    section->clear();
    for (const tCrossroad& crossroad : m_crossroads) {
        Engine::cXML* entry = section->addChild("crossroad");
        entry->setAttribute(L"radius", editorNumber(crossroad.radius));
        entry->setAttribute(L"position", editorPoint({crossroad.x, crossroad.y}));
    }
}

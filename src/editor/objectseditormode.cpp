/*
 * Edits where the background's objects stand. Load builds one playing animation per "objectslist"
 * entry and one place per "objects" entry. Update lets pointer 0 drag a place, draw shows each
 * place with its prototype animation, and save rewrites the "objects" section. A place's id picks
 * its prototype, which also gives its hit rectangle, so places depend on the prototypes loaded
 * with them.
 */
#include "editor/objectseditormode.h"

#include "game/parse.h"
#include "gfx/animation2.h"
#include "rect.h"
#include "xmldocument.h"

#include "safeguards.h"

cObjectsEditorMode::cObjectsEditorMode() = default;

cObjectsEditorMode::~cObjectsEditorMode() = default;

void cObjectsEditorMode::clearObjects()
{
    m_places.clear();
    m_prototypes.clear();
    m_selectedPlace = -1;
}

gfxAnimation2* cObjectsEditorMode::prototypeOf(const tPlace& place) const
{
    if (m_prototypes.empty())
        return nullptr;
    // The id wraps over the prototype count: with three prototypes, id 7 uses prototype 1. Without
    // prototypes, places are neither drawn nor hit.
    return m_prototypes[place.id % m_prototypes.size()].get();
}

// A place is drawn with its prototype's hotspot on it; the hit test uses the same rectangle.
bool cObjectsEditorMode::hits(const tPlace& place, const Engine::cVector2& p) const
{
    const gfxAnimation2* prototype = prototypeOf(place);
    if (prototype == nullptr)
        return false;
    Engine::cRect bounds;
    prototype->getBoundsAt(place.position, bounds);
    // The right and bottom edges are excluded, so a point exactly on them misses.
    return p.x >= bounds.left && p.x < bounds.right && p.y >= bounds.top && p.y < bounds.bottom;
}

bool cObjectsEditorMode::pickObject(const Engine::cVector2& p)
{
    // With nothing selected, the first place under the point in list order wins, so of two
    // overlapping places the earlier one is picked.
    if (m_selectedPlace < 0) {
        for (size_t i = 0; i < m_places.size(); ++i)
            if (hits(m_places[i], p)) {
                m_selectedPlace = static_cast<std::int32_t>(i);
                return true;
            }
    } else if (static_cast<size_t>(m_selectedPlace) < m_places.size() && hits(m_places[static_cast<size_t>(m_selectedPlace)], p)) {
        return true;
    }
    m_selectedPlace = -1;
    return false;
}

void cObjectsEditorMode::update(float dt)
{
    (void)dt;
    Engine::cVector2 p;
    if (!readPointer(p)) {
        // Releasing the pointer ends the drag.
        m_selectedPlace = -1;
        return;
    }
    if (m_selectedPlace < 0)
        pickObject(p);
    // The selected place takes the pointer's position every frame while the pointer is down, and
    // the hit test is not repeated, so a fast drag cannot lose it.
    if (m_selectedPlace >= 0)
        m_places[static_cast<size_t>(m_selectedPlace)].position = p;
}

void cObjectsEditorMode::draw()
{
    const float zoom = getZoom();
    for (const tPlace& place : m_places)
        if (gfxAnimation2* prototype = prototypeOf(place)) {
            const Engine::cVector2 at = toScreen(place.position);
            prototype->draw(at.x, at.y, 0.0f, zoom, 0.0f);
        }
}

void cObjectsEditorMode::load(Engine::iXML* missionNode)
{
    // Clearing both lists and the selection lets an undo reload start from the document alone.
    clearObjects();
    cEditorMode::load(missionNode);
    const Engine::iXML* background = getBackground();
    if (background == nullptr)
        return;
    m_levelOffset = computeLevelOffset(*background);
    Engine::iXML* section = nullptr;
    Engine::iXML* entry = nullptr;
    if (background->getChild("objectslist", section) && section != nullptr)
        for (size_t i = 0; section->getChildAt(i, entry); ++i) {
            if (entry == nullptr)
                continue;
            auto prototype = std::make_unique<gfxAnimation2>(*entry);
            prototype->setPosition(prototype->getPosition());
            prototype->setPlaying(true);
            m_prototypes.push_back(std::move(prototype));
        }
    if (background->getChild("objects", section) && section != nullptr)
        for (size_t i = 0; section->getChildAt(i, entry); ++i) {
            if (entry == nullptr)
                continue;
            tPlace place;
            parseUInt(place.id, entry->getAttribute(L"id"));
            parseVector(place.position, entry->getAttribute(L"position"));
            m_places.push_back(place);
        }
}

void cObjectsEditorMode::save()
{
    const Engine::iXML* background = getBackground();
    Engine::iXML* found = nullptr;
    // The section is written only where the level already has one.
    if (background == nullptr || !background->getChild("objects", found))
        return;
    Engine::cXML* section = editableNode(found);
    if (section == nullptr)
        return;
    // Only ids and positions are written; the "objectslist" prototypes stay as the document has
    // them.
    section->clear();
    for (const tPlace& place : m_places) {
        Engine::cXML* entry = section->addChild("object");
        entry->setAttribute(L"id", std::to_wstring(place.id));
        entry->setAttribute(L"position", editorPoint(place.position));
    }
}

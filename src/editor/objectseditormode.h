#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/editormode.h"

class gfxAnimation2;

/** Moves the level's decorative objects; each place shows one of the level's object prototypes. */
class cObjectsEditorMode final : public cEditorMode {
public:
    struct tPlace {
        std::uint32_t id = 0;
        Engine::cVector2 position{0.0f, 0.0f};
    };

    cObjectsEditorMode();
    ~cObjectsEditorMode() override;

    void update(float dt) override;
    void draw() override;
    std::wstring getStatusText() const override { return L"Object places editor mode"; }
    void save() override;
    void load(Engine::iXML* missionNode) override;

    void clearObjects();
    bool pickObject(const Engine::cVector2& p);
    /** The prototype that shows a place, or null without prototypes. */
    gfxAnimation2* prototypeOf(const tPlace& place) const;

    const std::vector<tPlace>& getPlaces() const { return m_places; }
    std::size_t getPrototypeCount() const { return m_prototypes.size(); }
    std::int32_t getSelectedPlace() const { return m_selectedPlace; }

private:
    bool hits(const tPlace& place, const Engine::cVector2& p) const;

    std::vector<tPlace> m_places;
    std::vector<std::unique_ptr<gfxAnimation2>> m_prototypes;
    std::int32_t m_selectedPlace = -1;
};

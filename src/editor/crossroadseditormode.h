#pragma once

#include <vector>

#include "editor/editormode.h"

/**
 * Creates and deletes the mission's crossroads: a press inside one deletes
 * it, a drag of more than 10 units from a point creates one with the drag
 * length as its radius.
 */
class cCrossroadsEditorMode final : public cEditorMode {
public:
    struct tCrossroad {
        float x;
        float y;
        float radius;
    };

    cCrossroadsEditorMode() = default;

    void update(float dt) override;
    void draw() override;
    std::wstring getStatusText() const override { return L"crossroads editor mode"; }
    void save() override;
    void load(Engine::iXML* missionNode) override;

    const std::vector<tCrossroad>& getCrossroads() const { return m_crossroads; }
    bool isCreating() const { return m_creating; }

private:
    std::vector<tCrossroad> m_crossroads;
    bool m_creating = false;
    Engine::cVector2 m_newCentre{0.0f, 0.0f};
    float m_newRadius = 0.0f;
};

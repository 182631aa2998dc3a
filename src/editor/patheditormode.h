#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/editormode.h"

class cPath;
class guiManager;

/**
 * Edits the mission's enemy paths: main paths and their alternative
 * (satellite) paths. Command buttons arm a command that the next press
 * carries out; without a command, pointing at a base point selects it and
 * holding the pointer drags it.
 */
class cPathEditorMode final : public cEditorMode {
public:
    cPathEditorMode();
    ~cPathEditorMode() override;

    void update(float dt) override;
    void draw() override;
    std::wstring getStatusText() const override;
    void save() override;
    void load(Engine::iXML* missionNode) override;

    void clearPaths();
    void deletePath(cPath* path);
    std::int32_t nextFreePathId() const;
    bool pickPoint(const Engine::cVector2& p);

    const std::vector<cPath*>& getPaths() const { return m_paths; }
    cPath* getSelectedPath() const { return m_selectedPath; }
    std::int32_t getSelectedPoint() const { return m_selectedPoint; }
    std::int32_t getPendingCommand() const { return m_pendingCommand; }
    void setPendingCommand(std::int32_t command) { m_pendingCommand = command; }
    guiManager* getMenu() const { return m_menu.get(); }

private:
    void buildMenu();
    /** A new path of room for 10 base points, starting at p, appended and selected. */
    cPath* startPath(const Engine::cVector2& p);
    void deletePointAt();
    void readPaths(const Engine::iXML& section, bool satellites);

    std::vector<cPath*> m_paths; // owned
    cPath* m_selectedPath = nullptr;
    std::int32_t m_selectedPoint = -1;
    std::int32_t m_pendingCommand = 0;
    std::unique_ptr<guiManager> m_menu;
};

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vector2.h"

class cNode;
class cTowerLevelButton;
class guiImageBackground;
class guiManager;

namespace Engine {
class iXML;
}

/**
 * One tower's page of the shop's towers column: its background and a level
 * button per node of the tower's upgrade tree, and the purchase of the
 * selected level's next sub-level. The page fades in and out with its
 * selector; the buttons are rebuilt from the profile at every load.
 */
class cPageTowerSub {
public:
    /** Button ids start here: the background holds id 1. */
    static constexpr std::int32_t kFirstLevelId = 3;

    cPageTowerSub(std::int32_t towerIndex, const Engine::iXML* page, const Engine::cVector2& offset);
    virtual ~cPageTowerSub();

    /** Shows (fading, or at once) or hides the page; level 0 becomes the selected level. */
    virtual void setActive(bool active, bool immediately);
    virtual void render();
    /** The backgrounds alone, then the level buttons alone: a page's picture never covers another's tower. */
    void renderBackgrounds() const;
    void renderLevels() const;
    /** True when a level button was clicked; it becomes the selected level. */
    virtual bool update(float dt);

    /** The buttons of the node and its subtree, in pre-order, from the profile's values. */
    void createLevelButtons(cNode* node, const Engine::iXML* towers);
    /** Buys the selected level's next sub-level; true when one was bought. The flag has no effect. */
    bool buyUpgrade(bool unused = true);
    /** The node (this page's tower) and its whole subtree are bought out; a missing node counts as complete. */
    bool isComplete(const cNode* node) const;
    /** isComplete for the node of pre-order level `level` of that tower; level moves past what was checked. */
    static bool isComplete(const cNode* node, std::int32_t towerIndex, std::int32_t& level);
    void setOffset(const Engine::cVector2& offset);

    /** The selected level's button; null when the page has none. */
    cTowerLevelButton* getSelectedButton() const;
    cNode* getCurrentNode() const;
    std::wstring getTitle() const;
    std::wstring getDescription(std::int32_t maxSublevel) const;
    cTowerLevelButton* getLevelButton(std::int32_t level) const;

    bool isActive() const { return m_active; }
    std::int32_t getTowerIndex() const { return m_towerIndex; }
    std::int32_t getSelectedLevel() const { return m_selectedLevel; }
    std::int32_t getLevelCount() const { return m_levelCount; }
    guiImageBackground* getBackground() const { return m_backgrounds.empty() ? nullptr : m_backgrounds.front(); }
    guiManager& getWidgets() const { return *m_widgets; }

    cPageTowerSub(const cPageTowerSub&) = delete;
    cPageTowerSub& operator=(const cPageTowerSub&) = delete;

private:
    void selectOnly(std::int32_t level);
    std::string levelKey(std::int32_t level) const;

    bool m_active = false;
    std::int32_t m_towerIndex;
    std::int32_t m_selectedLevel = 0;
    std::int32_t m_levelCount = 0;
    std::unique_ptr<guiManager> m_widgets;
    /** Owned by m_widgets. */
    std::vector<guiImageBackground*> m_backgrounds;
};

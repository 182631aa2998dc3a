#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vector2.h"

class cPageMarker;
class cSlidePage;
class gfxFont;
class gfxSprite;
class guiManager;
class guiUnion;

namespace Engine {
class iXML;
}

/**
 * One world on the world row: its picture, title, particle decoration and a
 * stars text, shrunk towards the screen's edges.
 */
class cWorldIcon {
public:
    static constexpr std::int32_t kOpen = 0;
    static constexpr std::int32_t kLocked = 1;
    static constexpr std::int32_t kComingSoon = 2;
    static constexpr std::int32_t kNotAllLevels = 3;
    static constexpr std::uint32_t kOpenColor = 0xFFFFFFFFu;
    static constexpr std::uint32_t kGreyColor = 0xFF969696u;

    /** The world's entry, the row's zero scale, the row's node (for "info_stars"), the world index and its maximum stars. */
    cWorldIcon(const Engine::iXML& worldNode, float zeroScale, const Engine::iXML* selectorNode, std::int32_t worldIndex, std::int32_t maxStars);
    virtual ~cWorldIcon();

    void render();
    /** Moves the icon and, with a zero scale, shrinks it by its distance to the screen's centre. */
    void setPosition(float x, float y);
    bool hitTest(const Engine::cVector2& point) const;
    float getZeroScale() const { return m_zeroScale; }
    void setZeroScale(float zeroScale) { m_zeroScale = zeroScale; }

    std::int32_t getState() const { return m_state; }
    void setState(std::int32_t state) { m_state = state; }
    float getScale() const { return m_scale; }
    const Engine::cVector2& getPosition() const { return m_position; }
    const gfxSprite* getIcon() const { return m_icon.get(); }
    const gfxFont* getStarsText() const { return m_starsText.get(); }

    cWorldIcon(const cWorldIcon&) = delete;
    cWorldIcon& operator=(const cWorldIcon&) = delete;

private:
    std::int32_t m_state = kLocked;
    Engine::cVector2 m_position;
    float m_scale = 1.0f;
    float m_zeroScale = 0.0f;
    float m_titleBaseScale = 1.0f;
    float m_starsBaseScale = 1.0f;
    std::unique_ptr<gfxSprite> m_icon;
    std::unique_ptr<gfxFont> m_title;
    std::unique_ptr<gfxFont> m_starsText;
    std::unique_ptr<guiUnion> m_particles;
};

/**
 * The first half of the selection screen: a row of world icons paged by the
 * pointer. A tap on an open world chooses it; the page shown and the world
 * chosen are remembered across visits and runs.
 */
class cWorldSelector {
public:
    static constexpr const char* kPageKey = "last_selected_page";

    /** The root of the selection screen's document (not owned). */
    explicit cWorldSelector(const Engine::iXML* screenNode);
    virtual ~cWorldSelector();

    /** Builds the scroller, the overlays and one icon per world. */
    void load();
    void unload();
    /** 1 when a world was chosen this frame, else 0. */
    std::int32_t update(float dt);
    void draw();
    void drawIcons();
    std::int32_t getSelectedWorld() const { return m_selectedWorld; }
    /** Opens every world and the first missions of each; a cheat kept for testing builds. */
    void openAllWorlds();

    std::uint32_t getPage() const { return m_page; }
    std::int32_t getIconsPerPage() const { return m_iconsPerPage; }
    float getIconsDelta() const { return m_iconsDelta; }
    bool hasPageMarker() const { return m_hasPageMarker; }
    const cPageMarker* getPageMarker() const { return m_pageMarker.get(); }
    cSlidePage* getSlidePage() const { return m_slidePage.get(); }
    const std::vector<std::unique_ptr<cWorldIcon>>& getIcons() const { return m_icons; }

    cWorldSelector(const cWorldSelector&) = delete;
    cWorldSelector& operator=(const cWorldSelector&) = delete;

private:
    void readLayout(const Engine::iXML& node);
    void buildIcons(const Engine::iXML& worldsDocument, const Engine::iXML* selectorNode);

    const Engine::iXML* m_screenNode = nullptr;
    std::uint32_t m_page = 0;
    std::int32_t m_selectedWorld = 0;
    float m_iconsDelta = 200.0f;
    std::int32_t m_iconsPerPage = 1;
    bool m_hasPageMarker = false;
    std::unique_ptr<cPageMarker> m_pageMarker;
    std::unique_ptr<cSlidePage> m_slidePage;
    std::unique_ptr<guiManager> m_widgets;
    std::unique_ptr<gfxSprite> m_lockSprite;
    std::unique_ptr<gfxSprite> m_comingSoonSprite;
    std::unique_ptr<gfxSprite> m_notAllLevelsSprite;
    std::vector<std::unique_ptr<cWorldIcon>> m_icons;
    float m_zeroScale = 0.0f;
};

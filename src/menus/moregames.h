#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vector2.h"

class cPageMarker;
class cSlidePage;
class gfxFont;
class gfxSprite;
class guiManager;
class guiText;

namespace Engine {
class iXML;
}

/**
 * A paged grid of the maker's other games from "mainmenu/moregames.xml",
 * paged by dragging, with page markers when there is more than one page and
 * a back button that closes it. It is drawn and updated only while active.
 */
class cMoregames {
public:
    static constexpr const char* kFileName = "mainmenu/moregames.xml";
    static constexpr std::int32_t kBackId = 1;
    static constexpr std::int32_t kTitleId = 100;

    /** One game of the grid: its images and texts are drawn at its position. */
    struct cGameEntry {
        std::string m_link;
        std::string m_name;
        std::vector<std::unique_ptr<gfxSprite>> m_images;
        std::vector<std::unique_ptr<gfxFont>> m_texts;
        Engine::cVector2 m_position;
    };

    /** Reads the layout; reports "show_moregames" whether or not it exists. */
    cMoregames();
    virtual ~cMoregames();

    /** One frame; true when the panel closes (or is not active). */
    bool update(float dt);
    /** Draws the panel while it is active. */
    void render();

    /** The pages needed for the games: none without a column or a row. */
    static std::int32_t countPages(std::size_t games, std::int32_t columns, std::int32_t rows);
    /** Places every game of the grid for the slide control's page and offset on a screen of that size. */
    void layoutGames(float screenWidth, float screenHeight);

    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    bool hasMarkers() const { return m_hasMarkers; }
    std::int32_t getColumns() const { return m_columns; }
    std::int32_t getRows() const { return m_rows; }
    const std::vector<std::unique_ptr<cGameEntry>>& getGames() const { return m_games; }
    cSlidePage& getSlidePage() const { return *m_slidePage; }
    const cPageMarker* getPageMarkers() const { return m_pageMarkers.get(); }
    /** The game the latest tap found, -1 for none. */
    std::int32_t getTappedGame() const { return m_tappedGame; }
    /** Reads the layout's settings and games; for tests and the constructor. */
    void load(const Engine::iXML& root);

private:
    void loadGrid(const Engine::iXML& selector);
    void loadGames(const Engine::iXML& list);
    float pageWidth() const;
    std::int32_t findGame(const Engine::cVector2& point) const;

    std::int32_t m_columns = 0;
    std::int32_t m_rows = 0;
    Engine::cVector2 m_iconDelta;
    Engine::cVector2 m_iconSize;
    float m_nextPageOffset = 0.0f;
    float m_yOffset = 0.0f;
    bool m_active = false;
    bool m_hasMarkers = false;
    std::vector<std::unique_ptr<cGameEntry>> m_games;
    std::unique_ptr<guiManager> m_manager;
    std::unique_ptr<gfxSprite> m_background;
    std::unique_ptr<cSlidePage> m_slidePage;
    std::unique_ptr<guiText> m_title;
    std::unique_ptr<cPageMarker> m_pageMarkers;
    std::int32_t m_tappedGame = -1;

public:
    cMoregames(const cMoregames&) = delete;
    cMoregames& operator=(const cMoregames&) = delete;
};

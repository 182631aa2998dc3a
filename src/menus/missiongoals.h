#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/array.h"
#include "gui/union.h"
#include "menus/missiondeckstrip.h"
#include "menus/missiongoalspanels.h"

namespace Engine {
class iXML;
}

/**
 * One mission's start-view data, read from the worlds file and the world's
 * level file. Building it has one lasting effect: the first time a profile
 * builds the record of a mission, the mission's start supplies are added to
 * the player's supply counts and the game is saved.
 */
class cMissionGoals {
public:
    /** Reads the mission of the world index; every missing file, entry or node leaves the start values. */
    cMissionGoals(const int& worldIndex, const int& missionIndex);
    /** Gives back the level document that m_startViewImages lives in. */
    ~cMissionGoals();

    cMissionGoals(const cMissionGoals&) = delete;
    cMissionGoals& operator=(const cMissionGoals&) = delete;

    /** The world's "world_number"; 0 until read. */
    int m_world = 0;
    /** Mission index within the world, 0-based. */
    int m_mission = 0;
    /** Text key of the world's title. */
    std::wstring m_title;
    cArray<unsigned int, 4> m_moneyFinish;
    /** Supply type 0..5; all 0 unless this very record granted them. */
    cArray<unsigned int, 6> m_suppliesStart;
    /** Enemy kind 0..3: trooper, tank, aircraft, motorcycle. */
    cArray<unsigned int, 4> m_enemiesCountByType;
    /** The mission node's "mission_start_view_images"; owned by the level document. */
    const Engine::iXML* m_startViewImages = nullptr;

private:
    /** The mission node's lists, the one-time grant of its start supplies and its picture. */
    void readMission(const Engine::iXML& node);

    /** The level document this record holds a reference to; empty when none. */
    std::string m_levelFile;
};

/** The mission picture: a container loaded from the mission's own node. */
class cMissionMap : public guiUnion {
public:
    cMissionMap();
    ~cMissionMap() override;
    /** Nothing for no node. */
    void load(const Engine::iXML* node) override;
};

/**
 * The panel between choosing a mission and playing it: the world's title and
 * the mission's number, the enemy kinds with their counts, the start
 * supplies, a picture and the hero deck, with accept and close.
 *
 * An opener creates it, calls setMission once and show, then each frame
 * update and render, and reads m_result after each update: 1 accepted (start
 * the mission), 2 closed. It deletes the view once the result is not 0.
 */
class cMissionGoalsView : public guiUnion {
public:
    static constexpr const char* kFileName = "game/mission_goals_view.xml";
    /** The text over the supplies, shown only while the panel shows some. */
    static constexpr const char* kSuppliesHeading = "label_supplies";

    /** Loads "game/mission_goals_view.xml" when it exists; no record, result 0. */
    cMissionGoalsView();
    ~cMissionGoalsView() override;

    /** Children, then the picture, the enemy kinds, the supplies and the hero strip. */
    void render() override;
    /** A requested refresh first, then the container's update (its clicked id). */
    std::int32_t update(float dt) override;
    /** The panels and the strip from their children, then the container load. */
    void load(const Engine::iXML* node) override;
    /** The container layout; the hero strip against the whole screen; the panels' layouts. */
    void updateLayout() override;
    /** Connects "accept" and "close". */
    void onLoaded() override;
    void bindButtons();
    virtual void hide();
    virtual void show();

    /** Builds the record of the mission, fills the captions and the panels. Called once. */
    void setMission(int& worldIndex, int& missionIndex);
    /** Fills the panels, the picture and the hero strip from the record; switches the prompts. */
    void refresh();
    /** The hero prompt once when the deck is empty and heroes are collected; otherwise result 1. */
    void onAccept();
    /** Result 2, and the view hides. */
    void onClose();
    /** Asks for the extended shop's collections page over the selection screen; refreshes on the next update. */
    void openCollectionsPage();

    const cMissionGoals* getGoals() const { return m_goals.get(); }
    std::int32_t getResult() const { return m_result; }
    bool isPromptShown() const { return m_promptShown; }
    const cMissionSupplies& getSupplies() const { return m_supplies; }
    const cMissionEnemiesTypes& getEnemiesTypes() const { return m_enemiesTypes; }
    const cMissionHeroes& getHeroes() const { return m_heroes; }
    const cMissionMap& getMap() const { return m_map; }

    cMissionGoalsView(const cMissionGoalsView&) = delete;
    cMissionGoalsView& operator=(const cMissionGoalsView&) = delete;

    cMissionSupplies m_supplies;
    cMissionHeroes m_heroes;
    cMissionMap m_map;
    cMissionEnemiesTypes m_enemiesTypes;
    std::unique_ptr<cMissionGoals> m_goals;
    /** 0 open, 1 accepted, 2 closed; read by the opener. */
    std::int32_t m_result = 0;
    bool m_promptShown = false;
    bool m_refreshRequested = false;

private:
    void setPromptsVisible(bool hasDeckHero);
    void replaceCaptionPlaceholder(const std::string& child, const std::wstring& placeholder, const std::wstring& value);
};

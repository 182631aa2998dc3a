#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gui/union.h"
#include "vector2.h"

namespace Engine {
class iXML;
}

class cMissionGoals;
class guiButton;
class guiText;

/**
 * A panel of the mission start view that turns one list of counts of the
 * mission record into an icon and a count text per kind with a non-zero
 * count. The kinds shown are placed by one of the panel's layouts: the
 * orders name the kind at each display position, and walking them in order
 * hands each shown kind the next offset of the chosen layout.
 */
class cMissionTypesPanel : public guiUnion {
public:
    ~cMissionTypesPanel() override;

    /** The container, then the orders, the layouts and the icon and text descriptions. */
    void load(const Engine::iXML* node) override;
    /** Builds the icons and counts of the record's mission (nothing for none). */
    void setMission(const cMissionGoals* goals);

    const std::map<std::int32_t, std::int32_t>& getOrders() const { return m_orders; }
    const std::vector<std::vector<Engine::cVector2>>& getLayouts() const { return m_layouts; }
    const std::vector<guiButton*>& getIcons() const { return m_icons; }
    const std::vector<guiText*>& getTexts() const { return m_texts; }

    cMissionTypesPanel(const cMissionTypesPanel&) = delete;
    cMissionTypesPanel& operator=(const cMissionTypesPanel&) = delete;

protected:
    /** What tells the two panels apart. */
    struct sKinds {
        const char* ordersChild;
        const char* iconPrefix;
        const char* textChild;
        std::int32_t kindCount;
        /** Placed kinds from this offset index on stay hidden; -1 for no limit. */
        std::int32_t visibleLimit;
        /** The layout for s kinds shown: (s - 1) mod L when false, min(s - 1, L - 1) when true. */
        bool clampLayout;
    };

    explicit cMissionTypesPanel(const sKinds& kinds);
    /** The record's count of the kind. */
    virtual std::uint32_t countOf(const cMissionGoals& goals, std::int32_t kind) const = 0;

    std::map<std::int32_t, std::int32_t> m_orders;
    std::vector<std::vector<Engine::cVector2>> m_layouts;
    std::vector<guiButton*> m_icons;
    std::vector<guiText*> m_texts;
    const Engine::iXML* m_iconsNode = nullptr;
    const Engine::iXML* m_textNode = nullptr;

private:
    /** The layout index for that many kinds shown; -1 when nothing is to move. */
    std::int32_t chooseLayout(std::size_t shown) const;
    void placeShown(const std::vector<std::int32_t>& shownKinds);
    void addWidget(guiObject* widget);

    sKinds m_kinds;
};

/** The enemy kinds (0 trooper, 1 tank, 2 aircraft, 3 motorcycle) the mission sends, with their counts. */
class cMissionEnemiesTypes : public cMissionTypesPanel {
public:
    cMissionEnemiesTypes();
    ~cMissionEnemiesTypes() override;

protected:
    std::uint32_t countOf(const cMissionGoals& goals, std::int32_t kind) const override;
};

/** The supply types 0..5 the mission hands out at its start; at most four are visible. */
class cMissionSupplies : public cMissionTypesPanel {
public:
    cMissionSupplies();
    ~cMissionSupplies() override;

protected:
    std::uint32_t countOf(const cMissionGoals& goals, std::int32_t kind) const override;
};

/** The four "money_finish" values in the texts "gold", "silver", "bronze" and "woody". */
class cMissionAwards : public guiUnion {
public:
    cMissionAwards();
    ~cMissionAwards() override;

    void load(const Engine::iXML* node) override;
    void setMission(const cMissionGoals* goals);

    cMissionAwards(const cMissionAwards&) = delete;
    cMissionAwards& operator=(const cMissionAwards&) = delete;
};

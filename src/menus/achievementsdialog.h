#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "gui/guifactory.h"
#include "menus/eventactions.h"
#include "menus/eventmanager.h"
#include "ui/dialog.h"

class cAchievementEventInfo;
class cConfigurableGuiUnion;
class guiList;

/** The rows' widgets: the standard kinds, and "progress" as a radial bar. */
class cGuiFactoryForAchievements : public cGuiFactoryForUnion {
public:
    guiObject* create(std::int32_t id, const Engine::iXML* node, const std::string& typeName) override;
};

/** One row's behaviour: "get" claims the achievement's reward; the row shows its progress. */
class cAchievementCommandHandler : public cActionForEvent {
public:
    /** Binds the row without registering with it, then fills it. */
    cAchievementCommandHandler(cConfigurableGuiUnion* row, const cAchievementEventInfo& event);

    void execute(const std::string& command) override;
    /** Refills the row's children from the event's progress and reward. */
    void updateItem(const cAchievementEventInfo& event);

    std::int32_t getAchievementId() const { return m_achievementId; }

private:
    std::int32_t m_achievementId = 0;
};

/**
 * The list of the profile's achievements with their rewards and progress. It
 * listens to the event manager for its whole life, so rows come, change and
 * go while it is open.
 */
class cAchievements : public cDialog, public iEventHandler {
public:
    static constexpr const char* kFileName = "mainmenu/achievements.xml";

    cAchievements();
    ~cAchievements() override;

    void onEvent(cEventInfo* event, std::int32_t kind) override;

    guiList* getList() const { return m_list; }
    const std::list<cConfigurableGuiUnion*>& getRows() const { return m_rows; }

private:
    void addRow(const cAchievementEventInfo& event);

    const Engine::iXML* m_layout = nullptr;
    /** Owned by the dialog's widgets. */
    guiList* m_list = nullptr;
    /** Owned by the list, in creation order. */
    std::list<cConfigurableGuiUnion*> m_rows;
};

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/resourceloader.h"
#include "gui/templatedialog.h"
#include "ui/attentionpulse.h"

class cMissionGoalsView;
class cShopColumnPage;
class cTabbedControlBase;
class guiObject;
namespace Engine {
class iXML;
}

/**
 * The screen of mode 4, the extended shop: a dialog over the screen it was
 * opened from (2 the selection, 3 a mission) whose tab control holds the
 * shop's columns, with the star balance, "close" and, between two missions,
 * "continue" to the next mission's start view. Overlays cover a column that
 * another screen locked for this visit.
 */
class cShopExtendedView : public cTemplateDialog, public cResourceLoader {
public:
    static constexpr const char* kLayoutFile = "shop_extended/shop_extended_view.xml";
    static constexpr std::size_t kOverlayCount = 3;
    static constexpr float kPulseSeconds = 0.7f;

    /** Reads the precache section "shop_extended_view" and requests the layout. */
    cShopExtendedView();
    ~cShopExtendedView() override;

    void render() override;
    /** The clicked widget's id; 0 when none and on the "continue" and start-view paths. */
    std::int32_t update(float dt) override;
    /** The dialog's widgets, the columns and the locked-state overlays, from the layout's root. */
    void load(const Engine::iXML* node) override;
    /** Binds "close" and "continue". */
    void onLoaded() override;
    /** The standard widgets; "info_stars" becomes an animated counter. */
    guiObject* createChild(const Engine::iXML* node, const std::string& typeName) override;
    /** Opens the dialog on the column last shown. */
    void open() override;

    void precache() override;
    /** True once the shop is built and open. */
    bool loadPending() override;
    /** Releases the resources and the widgets, closes and saves the game. */
    void unloadResources() override;

    /** The page of a column node; null (and a trace line) for a type without one. */
    cShopColumnPage* createColumnPage(cTabbedControlBase* control, const Engine::iXML& node);
    /** The tab control's listener. */
    void onTabChanged(unsigned int previous);
    /** Opens the start view of the loaded next mission. */
    void openMissionGoals();

    /** Flashes the star balance of the shop (flash true). */
    static void notEnoughStars(bool flash);
    /** Flashes the coin balance of the shop (flash true); only an animated counter can flash. */
    static void notEnoughCoins(bool flash);

    void setOpenedFrom(std::int32_t mode) { m_openedFrom = mode; }
    std::int32_t getOpenedFrom() const { return m_openedFrom; }
    /** Set when the shop was opened with the next mission already loaded. */
    void setContinueAllowed(bool allowed) { m_continueAllowed = allowed; }
    bool isContinueAllowed() const { return m_continueAllowed; }

    cTabbedControlBase* getTabControl() const { return m_tabControl.get(); }
    cMissionGoalsView* getMissionGoals() const { return m_missionGoals.get(); }
    guiUnion* getOverlay(std::size_t index) const { return index < kOverlayCount ? m_overlays[index].get() : nullptr; }
    const cAttentionPulse& getAttentionPulse() const { return m_pulse; }
    /** The name of the active page; empty when none is. */
    std::string getActivePageName() const;
    /** The id of the child of that tag while the widget exists; 0 otherwise. */
    std::int32_t liveChildId(const std::string& tag) const;

    cShopExtendedView(const cShopExtendedView&) = delete;
    cShopExtendedView& operator=(const cShopExtendedView&) = delete;

private:
    static void onCloseReleased(guiObject* widget);
    static void onContinueReleased(guiObject* widget);
    static void flash(const char* tag);

    void loadColumns(const Engine::iXML& tabNode);
    void loadOverlays(const Engine::iXML& root);
    void removeAllChildren();
    /** Step 4 of the update: the start view opened by "continue". */
    void updateMissionGoals(float dt);
    /** The start view's accept: back to the running mission, its supplies and bar brought up to date. */
    void continueMission();
    /** The lesson of kind 5 around "continue" and "close". */
    void updateContinueLesson(std::int32_t id);
    /** "close" or "continue" was pressed; true when the update ends with the returned id. */
    bool leave(std::int32_t id, std::int32_t& result);
    /** Leaves mode 4 for the screen below, which was never unloaded. */
    void returnToOpener();
    void showOverlays();

    Engine::iXML* m_layout = nullptr;
    std::int32_t m_openedFrom = 2;
    bool m_continueAllowed = false;
    std::unique_ptr<cTabbedControlBase> m_tabControl;
    std::unique_ptr<cMissionGoalsView> m_missionGoals;
    std::array<std::unique_ptr<guiUnion>, kOverlayCount> m_overlays;
    cAttentionPulse m_pulse;
};

/** The extended shop, created during the splash. */
extern cShopExtendedView* g_shopExtendedView;

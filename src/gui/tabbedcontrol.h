#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/union.h"
#include "signals/slot.h"

class cTabbedControlPageBase;

/**
 * A tab control: a union with pages, each page a union of its own with a tab
 * button that stays visible while the page's content shows only when the
 * page is active. Selecting a page by name tells the owner's listener which
 * page was active before; a click on a tab switches pages silently.
 */
class cTabbedControlBase : public guiUnion {
public:
    /** Reads "deep", then loads the union from the node (nothing more for null). */
    cTabbedControlBase(std::int32_t id, const Engine::iXML* node);
    /** Deletes every page, then the listener. */
    ~cTabbedControlBase() override;

    /** The union, then every page in order. */
    void render() override;
    /** The union's result; every page is updated after it, in order, its result dropped. */
    std::int32_t update(float dt) override;

    /** Appends a page built with this control as its tab control; the control owns it. */
    void addPage(std::unique_ptr<cTabbedControlPageBase> page);
    /** The index of the first active page; -1 when none is. */
    std::int32_t getActivePage() const;
    /**
     * Makes every page of that name active and every other inactive, then calls
     * the listener with the page active before (as unsigned: -1 when none).
     */
    void selectPage(const std::string& name);
    /** Makes that page the only active one; the listener is not called. */
    void selectPageByPointer(const cTabbedControlPageBase* page);
    /** Takes the listener of selectPage, replacing any earlier one. */
    void setTabChangedListener(std::unique_ptr<iSlot<unsigned int>> listener) { m_listener = std::move(listener); }

    std::size_t getPageCount() const { return m_pages.size(); }
    cTabbedControlPageBase* getPage(std::size_t index) const { return index < m_pages.size() ? m_pages[index].get() : nullptr; }

private:
    std::vector<std::unique_ptr<cTabbedControlPageBase>> m_pages;
    std::unique_ptr<iSlot<unsigned int>> m_listener;
};

/**
 * One page of a tab control. Its child "tab_button" moves, when the page
 * loads, into a manager of its own: the tab is drawn and updated whatever the
 * page's state, shows its selected state (1) while the page is active, and
 * selects the page when released.
 */
class cTabbedControlPageBase : public guiUnion {
public:
    /** The tab control may be null: the page then ignores its tab. */
    cTabbedControlPageBase(std::int32_t id, cTabbedControlBase* control, std::string name);
    ~cTabbedControlPageBase() override;

    /** The content while active, then the tab button always. */
    void render() override;
    /** The content while active; when it reports no click, the tab. */
    std::int32_t update(float dt) override;
    /** The union's load, then the tab button moves into the tab manager. */
    void load(const Engine::iXML* node) override;
    /** The tab follows the page's origin as the content does. */
    void updateLayout() override;
    /** Binds the tab button (derived pages that bind their own children call this first). */
    void onLoaded() override { bindTabButton(); }

    /** Shows or hides every registered child; the tab stays visible and shows the state. */
    virtual void setPageActive(bool active);
    /** Enables or disables the page and its children; the tab stays enabled so that the page can be selected. */
    virtual void setPageEnabled(bool enabled);

    /** Registers the page as the "release" listener of its child "tab_button". */
    virtual void bindTabButton();
    /** Makes this page the control's only active one. */
    void select();

    bool isActive() const { return m_active; }
    const std::string& getName() const { return m_name; }
    cTabbedControlBase* getTabControl() const { return m_tabControl; }
    std::int32_t getTabButtonId() const { return m_tabButtonId; }
    /** The tab button, or null. */
    guiObject* getTabButton() const;

private:
    static void onTabButtonReleased(guiObject* button);

    bool m_active = false;
    std::string m_name;
    cTabbedControlBase* m_tabControl;
    std::int32_t m_tabButtonId = 0;
    std::unique_ptr<guiManager> m_tabManager;
};

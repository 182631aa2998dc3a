/*
 * Keeps a tab control's pages and switches between them. The control owns its pages and renders
 * and updates each one after its own union. At load, each page moves its "tab_button" child out of
 * the union's manager into a separate tab manager, so the tab is drawn and updated whether or not
 * the page is active. A released tab finds its page through the data bound with its listener.
 */
#include "gui/tabbedcontrol.h"

#include "gfx/xmlvalues.h"
#include "gui/button.h"
#include "gui/manager.h"

#include "safeguards.h"

namespace {

const std::string kTabButton = "tab_button";
const std::string kRelease = "release";

} // namespace

cTabbedControlBase::cTabbedControlBase(std::int32_t id, const Engine::iXML* node) : guiUnion(id)
{
    if (node != nullptr)
        gfxReadFloat(*node, L"deep", m_deep);
    guiUnion::load(node);
}

cTabbedControlBase::~cTabbedControlBase()
{
    m_pages.clear();
    m_listener.reset();
}

void cTabbedControlBase::render()
{
    guiUnion::render();
    for (const auto& page : m_pages)
        page->render();
}

std::int32_t cTabbedControlBase::update(float dt)
{
    const std::int32_t clicked = guiUnion::update(dt);
    for (const auto& page : m_pages)
        page->update(dt);
    return clicked;
}

void cTabbedControlBase::addPage(std::unique_ptr<cTabbedControlPageBase> page)
{
    if (page)
        m_pages.push_back(std::move(page));
}

std::int32_t cTabbedControlBase::getActivePage() const
{
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]->isActive())
            return static_cast<std::int32_t>(i);
    return -1;
}

void cTabbedControlBase::selectPage(const std::string& name)
{
    // Taken before the loop so the listener gets the old index. With no page active, -1 reaches
    // the listener as the largest unsigned value.
    const std::int32_t previous = getActivePage();
    for (const auto& page : m_pages)
        page->setPageActive(page->getName() == name);
    if (m_listener)
        (*m_listener)(static_cast<unsigned int>(previous));
}

void cTabbedControlBase::selectPageByPointer(const cTabbedControlPageBase* page)
{
    for (const auto& each : m_pages)
        each->setPageActive(each.get() == page);
}

cTabbedControlPageBase::cTabbedControlPageBase(std::int32_t id, cTabbedControlBase* control, std::string name)
    : guiUnion(id), m_name(std::move(name)), m_tabControl(control), m_tabManager(std::make_unique<guiManager>())
{
}

cTabbedControlPageBase::~cTabbedControlPageBase() = default;

guiObject* cTabbedControlPageBase::getTabButton() const { return m_tabButtonId != 0 ? m_tabManager->getObject(m_tabButtonId) : nullptr; }

void cTabbedControlPageBase::render()
{
    // An inactive page skips the union's render, which would follow the screen's size.
    if (screenSizeChanged())
        updateLayout();
    if (m_active)
        guiUnion::render();
    if (guiObject* tab = getTabButton())
        tab->render();
}

std::int32_t cTabbedControlPageBase::update(float dt)
{
    // An inactive page's content is neither updated nor able to report a click. The tab manager is
    // asked only when the content returns 0.
    std::int32_t clicked = m_active ? guiUnion::update(dt) : 0;
    if (clicked == 0)
        clicked = m_tabManager->update(dt);
    return clicked;
}

void cTabbedControlPageBase::load(const Engine::iXML* node)
{
    if (node == nullptr)
        return;
    // Loading again rebuilds the tab with the rest of the page.
    m_tabManager = std::make_unique<guiManager>();
    m_tabButtonId = 0;
    guiUnion::load(node);
    // 0 means the loaded node has no "tab_button" child. In that case the fresh tab manager stays
    // empty and getTabButton returns null.
    m_tabButtonId = getChildId(kTabButton);
    if (m_tabButtonId == 0)
        return;
    // Taken out of the union's manager, so the union's render and update, which are skipped while
    // the page is inactive, never reach the tab; the tab manager draws and updates it instead.
    if (guiObject* tab = m_manager->removeObject(m_tabButtonId))
        m_tabManager->addObject(tab);
}

void cTabbedControlPageBase::updateLayout()
{
    guiUnion::updateLayout();
    if (m_allChildrenRelative && m_tabManager) {
        const Engine::cVector2 origin = getOrigin();
        m_tabManager->setOffset(origin.x, origin.y);
    }
}

void cTabbedControlPageBase::bindTabButton()
{
    // The page's own address is stored as the listener's data, and onTabButtonReleased reads it
    // back to find the page.
    addActionListener(kTabButton, kRelease, &cTabbedControlPageBase::onTabButtonReleased, reinterpret_cast<std::intptr_t>(this));
}

void cTabbedControlPageBase::onTabButtonReleased(guiObject* button)
{
    auto* page = reinterpret_cast<cTabbedControlPageBase*>(button->getData(kRelease, &cTabbedControlPageBase::onTabButtonReleased));
    if (page != nullptr && page->m_tabControl != nullptr)
        page->m_tabControl->selectPageByPointer(page);
}

void cTabbedControlPageBase::select()
{
    if (m_tabControl != nullptr)
        m_tabControl->selectPageByPointer(this);
}

void cTabbedControlPageBase::setPageActive(bool active)
{
    for (const auto& entry : m_tags)
        m_manager->setVisible(entry.first, active);
    m_active = active;
    if (guiObject* tab = getTabButton()) {
        // The tab is made visible in both states, so deactivating a page never hides its tab.
        m_tabManager->setVisible(m_tabButtonId, true);
        if (auto* button = dynamic_cast<guiButton*>(tab))
            button->setState(active ? 1 : 0);
    }
}

void cTabbedControlPageBase::setPageEnabled(bool enabled)
{
    m_enabled = enabled;
    for (const auto& entry : m_tags)
        m_manager->setEnabled(entry.first, enabled);
    if (getTabButton() != nullptr)
        m_tabManager->setEnabled(m_tabButtonId, true);
}

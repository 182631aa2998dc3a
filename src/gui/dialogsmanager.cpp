/*
 * Keeps the dialog stack as a vector of groups of borrowed dialog pointers. pushDialog opens a new
 * group and addDialog appends to the top one. removeDialog, closeDialog and forgetDialog take
 * dialogs out and recompute the full-screen flag through updateFullscreen. draw uses that flag to
 * choose between drawing everything and drawing from the topmost full-screen dialog, and its loops
 * run over copies of the stack.
 */
#include "gui/dialogsmanager.h"

#include <algorithm>

#include "gui/templatedialog.h"

#include "safeguards.h"

cDialogsManager* g_dialogsManager = nullptr;

namespace {

bool contains(const std::vector<cTemplateDialog*>& group, const cTemplateDialog* dialog)
{
    return std::find(group.begin(), group.end(), dialog) != group.end();
}

} // namespace

cDialogsManager::cDialogsManager() : m_groups(1, Group{nullptr}) {}

cDialogsManager::~cDialogsManager() = default;

void cDialogsManager::pushDialog(cTemplateDialog* dialog)
{
    if (dialog == nullptr)
        return;
    // A dialog open in a lower group stays where it is, because raiseDialog acts only on the top
    // group.
    if (isOpen(dialog)) {
        raiseDialog(dialog);
        return;
    }
    m_fullscreen = m_fullscreen || dialog->isFullscreen();
    m_groups.push_back(Group{dialog});
    dialog->setActive(true);
}

void cDialogsManager::removeDialog(cTemplateDialog* dialog)
{
    const Group* top = topGroup();
    // Removing a dialog that was added to the bottom group drops that group too, which leaves an
    // empty stack.
    if (top != nullptr && contains(*top, dialog)) {
        // Deactivating may not touch the stack; work on a copy.
        const Group closing = *top;
        m_groups.pop_back();
        for (cTemplateDialog* d : closing)
            if (d != nullptr)
                d->setActive(false);
    }
    updateFullscreen();
}

bool cDialogsManager::update(float dt)
{
    const Group* top = topGroup();
    // A fresh manager's top group is [null], so this returns false.
    if (top == nullptr || top->empty() || top->back() == nullptr)
        return false;
    top->back()->update(dt);
    return true;
}

void cDialogsManager::draw()
{
    if (m_fullscreen) {
        drawFromTopmostFullscreen();
        return;
    }
    for (const Group& group : std::vector<Group>(m_groups))
        for (cTemplateDialog* d : group)
            if (d != nullptr)
                d->render();
}

void cDialogsManager::drawFromTopmostFullscreen()
{
    const std::vector<Group> groups = m_groups;
    // Scanning from the top group down and from each group's end, the first full-screen dialog is
    // drawn along with what follows it: for [[null], [A, F, B], [C]] with F full screen, F, B and
    // C are drawn.
    for (std::size_t g = groups.size(); g-- > 0;) {
        const Group& group = groups[g];
        for (std::size_t e = group.size(); e-- > 0;) {
            if (group[e] == nullptr || !group[e]->isFullscreen())
                continue;
            for (std::size_t i = e; i < group.size(); ++i)
                if (group[i] != nullptr)
                    group[i]->render();
            for (std::size_t above = g + 1; above < groups.size(); ++above)
                for (cTemplateDialog* d : groups[above])
                    if (d != nullptr)
                        d->render();
            return;
        }
    }
}

void cDialogsManager::addDialog(cTemplateDialog* dialog)
{
    if (dialog == nullptr)
        return;
    // Only the top group is checked, so a dialog that is open lower down gets a second entry here.
    if (isInTopGroup(dialog)) {
        raiseDialog(dialog);
        return;
    }
    // The stack is empty after the bottom group has been removed.
    if (m_groups.empty())
        m_groups.emplace_back();
    m_fullscreen = m_fullscreen || dialog->isFullscreen();
    m_groups.back().push_back(dialog);
    dialog->setActive(true);
}

void cDialogsManager::closeDialog(cTemplateDialog* dialog)
{
    if (Group* top = topGroup()) {
        const auto it = std::find(top->begin(), top->end(), dialog);
        if (it != top->end()) {
            // Only the first entry of the dialog goes.
            top->erase(it);
            if (dialog != nullptr)
                dialog->setActive(false);
        }
    }
    updateFullscreen();
}

bool cDialogsManager::raiseDialog(cTemplateDialog* dialog)
{
    Group* top = topGroup();
    if (top == nullptr)
        return false;
    const auto it = std::find(top->begin(), top->end(), dialog);
    if (it == top->end())
        return false;
    // In [A, B, C], raising B gives [A, C, B]; raising A changes nothing but still returns true.
    if (it != top->begin()) {
        top->erase(it);
        top->push_back(dialog);
    }
    return true;
}

bool cDialogsManager::isOpen(const cTemplateDialog* dialog) const
{
    return std::any_of(m_groups.begin(), m_groups.end(), [dialog](const Group& g) { return contains(g, dialog); });
}

bool cDialogsManager::isInTopGroup(const cTemplateDialog* dialog) const
{
    const Group* top = topGroup();
    return top != nullptr && contains(*top, dialog);
}

void cDialogsManager::popGroup()
{
    if (!m_groups.empty())
        m_groups.pop_back();
}

void cDialogsManager::updateFullscreen()
{
    m_fullscreen = false;
    for (const Group& group : m_groups)
        for (const cTemplateDialog* d : group)
            if (d != nullptr && d->isFullscreen()) {
                m_fullscreen = true;
                return;
            }
}

void cDialogsManager::forgetDialog(const cTemplateDialog* dialog)
{
    if (dialog == nullptr)
        return;
    for (auto g = m_groups.begin(); g != m_groups.end();) {
        const bool held = contains(*g, dialog);
        std::erase(*g, dialog);
        // A group is removed only if it held the dialog and is now empty: [[null], [D], [D, E]]
        // becomes [[null], [E]].
        g = held && g->empty() ? m_groups.erase(g) : g + 1;
    }
    updateFullscreen();
}

#include "menus/profiles.h"

#include <algorithm>

#include "app/gamestate.h"
#include "gui/buttonex.h"
#include "gui/list.h"
#include "gui/manager.h"
#include "gui/slider.h"
#include "gui/text.h"
#include "menus/createprofile.h"
#include "menus/profileswitch.h"
#include "profile.h"
#include "textconv.h"
#include "trace.h"
#include "writereport.h"
#include "xml.h"

#include "safeguards.h"

namespace {

const Engine::iXML* findChild(const Engine::iXML& node, const char* name)
{
    Engine::iXML* child = nullptr;
    return node.getChild(name, child) ? child : nullptr;
}

void setEnabled(guiButtonEx* button, bool enabled)
{
    if (button == nullptr || button->isEnabled() == enabled)
        return;
    button->setEnabledFlag(enabled);
    button->updateImage();
}

} // namespace

cProfiles::cProfiles()
{
    m_layout = openLayout(kFileName);
    if (m_layout == nullptr)
        return;
    try {
        build(*m_layout);
    } catch (const char* error) {
        Engine::trace("(EE) cProfiles: %s: %s", kFileName, error != nullptr ? error : "");
    }
}

void cProfiles::build(const Engine::iXML& layout)
{
    load(layout);
    m_deleteButton = new guiButtonEx(kDeleteId, &layout, "btndelete");
    addObject(m_deleteButton);
    m_newButton = new guiButtonEx(kNewId, &layout, "btnnew");
    addObject(m_newButton);
    if (const Engine::iXML* list = findChild(layout, "list")) {
        m_list = new guiList(kListId, *list);
        addObject(m_list);
    }
    m_okButton = new guiButtonEx(kOkId, &layout, "btnok");
    addObject(m_okButton);
}

cProfiles::~cProfiles()
{
    // The children go first: they may still hold parts of the layout's texts.
    m_createProfile.reset();
    m_deleteConfirmation.reset();
    if (m_layout != nullptr)
        closeLayout(kFileName);
}

void cProfiles::show(bool on)
{
    cDialog::show(on);
    if (on)
        fillList();
}

void cProfiles::fillList()
{
    m_profileNames.clear();
    if (m_list == nullptr)
        return;
    m_list->clear();
    const Engine::cProfile* profile = Engine::cProfile::s_instance;
    if (profile != nullptr)
        profile->getProfileNames(m_profileNames);
    const Engine::iXML* listNode = m_layout != nullptr ? findChild(*m_layout, "list") : nullptr;
    std::int32_t selected = -1;
    for (std::size_t i = 0; i < m_profileNames.size(); ++i) {
        auto* item = new guiButtonEx(static_cast<std::int32_t>(i + 1), listNode, "item");
        item->setCaption(toWString(m_profileNames[i]), 0);
        m_list->addItem(item);
        if (selected == -1 && profile != nullptr && m_profileNames[i] == profile->getCurrentUser())
            selected = static_cast<std::int32_t>(i);
    }
    m_list->setSelectedIndex(selected);
    m_list->syncSlider();
    refreshButtons();
}

std::int32_t cProfiles::selectedIndex() const
{
    const std::int32_t index = m_list != nullptr ? m_list->getSelectedIndex() : -1;
    return index >= 0 && static_cast<std::size_t>(index) < m_profileNames.size() ? index : -1;
}

void cProfiles::refreshButtons()
{
    setEnabled(m_deleteButton, selectedIndex() != -1);
    std::vector<std::string> names;
    if (const Engine::cProfile* profile = Engine::cProfile::s_instance)
        profile->getProfileNames(names);
    setEnabled(m_newButton, names.size() <= kMaxProfilesBeforeNew);
}

void cProfiles::render()
{
    cDialog::render();
    if (m_createProfile)
        m_createProfile->render();
    if (m_deleteConfirmation)
        m_deleteConfirmation->render();
}

bool cProfiles::updateChildren(float dt)
{
    if (m_createProfile) {
        if (!m_createProfile->update(dt) && m_createProfile->isActive())
            return false;
        m_createProfile.reset();
        fillList();
    }
    if (m_deleteConfirmation) {
        // A confirmation whose layout could not be read never reports closing.
        if (!m_deleteConfirmation->update(dt) && m_deleteConfirmation->isActive())
            return false;
        const std::int32_t index = selectedIndex();
        if (m_deleteConfirmation->getResult() == 1 && index != -1) {
            deleteProfile(m_profileNames[static_cast<std::size_t>(index)]);
            fillList();
        }
        m_deleteConfirmation.reset();
    }
    return true;
}

bool cProfiles::update(float dt)
{
    if (!updateChildren(dt))
        return false;
    refreshButtons();
    if (!cDialog::update(dt))
        return false;
    switch (m_clickedId) {
    case kNewId:
        openCreateProfile();
        return false;
    case kDeleteId:
        openDeleteConfirmation();
        return false;
    default:
        return onClosingClick(m_clickedId);
    }
}

bool cProfiles::onClosingClick(std::int32_t id)
{
    const std::int32_t index = selectedIndex();
    if (index == -1) {
        // The dialog is never left without a profile.
        openCreateProfile();
        return false;
    }
    if (id == kOkId) {
        replaceCurrentProfile(m_profileNames[static_cast<std::size_t>(index)]);
        if (g_gameState != nullptr && Engine::cProfile::s_instance != nullptr)
            g_gameState->load();
    }
    refreshMainMenuProfileName();
    return true;
}

void cProfiles::openCreateProfile()
{
    m_createProfile = std::make_unique<cCreateProfile>(true);
    m_createProfile->show(true);
}

std::wstring cProfiles::formatConfirmation(const std::wstring& format, const std::wstring& name)
{
    // The template comes from a data file that a per-user copy may shadow, so
    // it is never used as a format: only its first "%s" means the name.
    std::wstring text = format;
    const std::size_t at = text.find(L"%s");
    if (at != std::wstring::npos)
        text.replace(at, 2, name);
    return text;
}

void cProfiles::openDeleteConfirmation()
{
    const Engine::iXML* node = m_layout != nullptr ? findChild(*m_layout, "delete_confirmation") : nullptr;
    const std::int32_t index = selectedIndex();
    if (node == nullptr || index == -1)
        return;
    m_deleteConfirmation = std::make_unique<cDialog>(*node);
    if (findChild(*node, "confirm") != nullptr) {
        auto* text = new guiText(0, node, "confirm");
        text->setText(formatConfirmation(text->getText(), toWString(m_profileNames[static_cast<std::size_t>(index)])));
        m_deleteConfirmation->addObject(text);
    }
    m_deleteConfirmation->show(true);
}

// The profile store names the first remaining profile current but keeps the
// values it had open; saving them would write one player's progress into
// another's file. The profile that stays current is opened afresh instead:
// the one that was current, unless that one went.
void cProfiles::deleteProfile(const std::string& name)
{
    Engine::cProfile* profile = Engine::cProfile::s_instance;
    if (profile == nullptr)
        return;
    const std::string current = profile->getCurrentUser();
    if (current != name)
        profile->save();
    // A list the disk refused keeps the player, as the list on disk does;
    // the notice of the refused write tells why, even when the disk's
    // trouble was told before: the player asked for the deletion.
    std::vector<std::string> listed;
    profile->getProfileNames(listed);
    if (!profile->deleteProfile(name.c_str())) {
        if (std::find(listed.begin(), listed.end(), name) != listed.end())
            Engine::retellLastWriteFailure();
        return;
    }
    const std::string next = current != name ? current : profile->getCurrentUser();
    if (next.empty())
        return;
    if (replaceCurrentProfile(next) && g_gameState != nullptr)
        g_gameState->load();
    refreshMainMenuProfileName();
}

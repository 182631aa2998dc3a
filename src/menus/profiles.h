#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/dialog.h"

class cCreateProfile;
class guiButtonEx;
class guiList;

/**
 * Lists the player profiles, switches to the selected one on OK, deletes
 * one after a confirmation that names it, and opens a cancellable
 * cCreateProfile for a new one (at most 11 profiles are made here). With no
 * profile left, every closing click opens the creation instead.
 */
class cProfiles : public cDialog {
public:
    static constexpr const char* kFileName = "mainmenu/profiles.xml";
    static constexpr std::int32_t kListId = 0;
    static constexpr std::int32_t kNewId = 4;
    static constexpr std::int32_t kDeleteId = 5;
    static constexpr std::int32_t kOkId = 6;
    /** The new button is enabled while there are at most this many profiles. */
    static constexpr std::size_t kMaxProfilesBeforeNew = 10;

    /** The list stays empty until the dialog is shown. */
    cProfiles();
    /** Hands the layout document back. */
    ~cProfiles() override;

    /** The dialog, then the create-profile child, then the delete confirmation. */
    void render() override;
    /** One frame; true when the dialog is finished. */
    bool update(float dt) override;
    /** Showing refills the list. */
    void show(bool on) override;

    /** The list's text of the confirmation: the first "%s" of the template stands for the name, taken literally. */
    static std::wstring formatConfirmation(const std::wstring& format, const std::wstring& name);

    const std::vector<std::string>& getProfileNames() const { return m_profileNames; }
    guiList* getList() const { return m_list; }
    guiButtonEx* getDeleteButton() const { return m_deleteButton; }
    guiButtonEx* getNewButton() const { return m_newButton; }
    cCreateProfile* getCreateProfile() const { return m_createProfile.get(); }
    cDialog* getDeleteConfirmation() const { return m_deleteConfirmation.get(); }

private:
    void build(const Engine::iXML& layout);
    void fillList();
    void refreshButtons();
    void openCreateProfile();
    void openDeleteConfirmation();
    /** Deletes the profile and opens the one that stays current. */
    void deleteProfile(const std::string& name);
    /** Update of an open child; false while it keeps the frame. */
    bool updateChildren(float dt);
    std::int32_t selectedIndex() const;
    bool onClosingClick(std::int32_t id);

    std::unique_ptr<cCreateProfile> m_createProfile;
    std::unique_ptr<cDialog> m_deleteConfirmation;
    /** Owned by the dialog's widget manager. */
    guiButtonEx* m_deleteButton = nullptr;
    guiButtonEx* m_newButton = nullptr;
    std::vector<std::string> m_profileNames;
    const Engine::iXML* m_layout = nullptr;
    guiList* m_list = nullptr;
    guiButtonEx* m_okButton = nullptr;
};

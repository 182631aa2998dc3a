#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/dialog.h"

class guiButtonEx;
class guiCheckBox;
class guiEditBox;

/**
 * Asks for a new player's name and a difficulty (easy or hard) and makes
 * that player the current profile, with the difficulty stored as the game
 * state's complexity (0 easy, 1 hard). A name of a player on disk in any
 * letter case, or one the profile store cannot open, shows the
 * "exists_message" and keeps the dialog open. The close button exists only
 * in a cancellable dialog; the first start's dialog cannot be cancelled.
 */
class cCreateProfile : public cDialog {
public:
    static constexpr const char* kFileName = "mainmenu/profile_create.xml";
    static constexpr std::int32_t kEditBoxId = 0;
    static constexpr std::int32_t kEasyId = 1;
    static constexpr std::int32_t kHardId = 2;
    static constexpr std::int32_t kOkId = 3;
    static constexpr std::int32_t kCloseId = 4;

    explicit cCreateProfile(bool cancellable);
    ~cCreateProfile() override;

    /** The dialog, then the name-exists message while it shows. */
    void render() override;
    /** One frame; true when the dialog is finished (a profile made, or closed). */
    bool update(float dt) override;

    /** A name can be confirmed: not empty and not ending in a space. */
    static bool isAcceptableName(const std::wstring& name);

    std::int32_t getDifficulty() const { return m_difficulty; }
    guiEditBox* getEditBox() const { return m_editBox; }
    guiCheckBox* getEasyBox() const { return m_easyBox; }
    guiCheckBox* getHardBox() const { return m_hardBox; }
    guiButtonEx* getOkButton() const { return m_okButton; }
    guiButtonEx* getCloseButton() const { return m_closeButton; }
    const cDialog* getExistsMessage() const { return m_existsMessage.get(); }

private:
    void build(const Engine::iXML& layout, bool cancellable);
    /** True once the new profile is current. */
    bool confirmName();
    void showExistsMessage();
    void selectDifficulty(std::int32_t id);

    /** Owned by the dialog's widget manager. */
    guiEditBox* m_editBox = nullptr;
    guiCheckBox* m_easyBox = nullptr;
    guiCheckBox* m_hardBox = nullptr;
    guiButtonEx* m_okButton = nullptr;
    std::unique_ptr<cDialog> m_existsMessage;
    std::int32_t m_difficulty = kEasyId;
    guiButtonEx* m_closeButton = nullptr;
};

/*
 * The dialog for a new player profile: a name box, easy and hard check boxes acting as a pair, an
 * OK button enabled only for an acceptable name, an optional close button and an optional "name
 * exists" message. update runs the message first, which blocks the main dialog while it is shown.
 * It then enables OK, runs the dialog and acts on the clicked id: close ends it, OK tries to
 * create the player, and any other id selects the difficulty. confirmName turns the creation
 * result into the message, a write-failure notice, or success.
 */
#include "menus/createprofile.h"

#include "gui/buttonex.h"
#include "gui/editbox.h"
#include "gui/manager.h"
#include "menus/profileswitch.h"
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
    // Nothing happens when the state is unchanged, so the image is redone only on a change even
    // though update calls this every frame.
    if (button == nullptr || button->isEnabled() == enabled)
        return;
    button->setEnabledFlag(enabled);
    button->updateImage();
}

} // namespace

cCreateProfile::cCreateProfile(bool cancellable)
{
    // The layout is open only during construction; build reads every widget from it.
    const Engine::iXML* layout = openLayout(kFileName);
    if (layout == nullptr)
        return;
    try {
        build(*layout, cancellable);
    } catch (const char* error) {
        // A broken per-user copy of the layout: the dialog stays as far as it was built.
        Engine::trace("(EE) cCreateProfile: %s: %s", kFileName, error != nullptr ? error : "");
    }
    closeLayout(kFileName);
}

void cCreateProfile::build(const Engine::iXML& layout, bool cancellable)
{
    load(layout);
    m_editBox = new guiEditBox(kEditBoxId, &layout, "editbox");
    addObject(m_editBox);
    m_easyBox = new guiCheckBox(kEasyId, &layout, "btneasy");
    addObject(m_easyBox);
    m_hardBox = new guiCheckBox(kHardId, &layout, "btnhard");
    addObject(m_hardBox);
    m_okButton = new guiButtonEx(kOkId, &layout, "btnok");
    addObject(m_okButton);
    if (const Engine::iXML* message = findChild(layout, "exists_message"))
        m_existsMessage = std::make_unique<cDialog>(*message);
    if (cancellable) {
        m_closeButton = new guiButtonEx(kCloseId, &layout, "btnclose");
        addObject(m_closeButton);
    }
    // Easy is selected at the start, and OK stays disabled until a name is typed.
    selectDifficulty(kEasyId);
    setEnabled(m_okButton, false);
}

cCreateProfile::~cCreateProfile() = default;

void cCreateProfile::render()
{
    cDialog::render();
    if (m_existsMessage && m_existsMessage->isShown())
        m_existsMessage->render();
}

bool cCreateProfile::update(float dt)
{
    if (m_existsMessage && m_existsMessage->isShown()) {
        // A message whose layout could not be read never reports closing.
        if (!m_existsMessage->update(dt) && m_existsMessage->isActive())
            return false;
        // Once the message reports it is done, or is no longer active, it is hidden and the main
        // dialog runs in the same frame.
        m_existsMessage->show(false);
    }
    if (m_editBox != nullptr)
        setEnabled(m_okButton, isAcceptableName(m_editBox->getText()));
    if (!cDialog::update(dt))
        return false;
    switch (m_clickedId) {
    case kCloseId:
        return true;
    case kOkId:
        return confirmName();
    default:
        // Any other clicked id becomes the difficulty. Both boxes are cleared unless the id is
        // easy or hard.
        selectDifficulty(m_clickedId);
        return false;
    }
}

// Example: "Ann " is rejected for its trailing space, while " Ann" is accepted.
bool cCreateProfile::isAcceptableName(const std::wstring& name) { return !name.empty() && name.back() != L' '; }

void cCreateProfile::selectDifficulty(std::int32_t id)
{
    m_difficulty = id;
    if (m_easyBox != nullptr)
        m_easyBox->setState(id == kEasyId ? 1 : 0);
    if (m_hardBox != nullptr)
        m_hardBox->setState(id == kHardId ? 1 : 0);
}

void cCreateProfile::showExistsMessage()
{
    if (m_existsMessage)
        m_existsMessage->show(true);
}

bool cCreateProfile::confirmName()
{
    if (m_editBox == nullptr)
        return false;
    // The difficulty is 0 only when easy is selected; any other selected id gives 1.
    switch (createPlayer(toString(m_editBox->getText()), m_difficulty == kEasyId ? 0 : 1)) {
    case ePlayerCreation::Created:
        break;
    case ePlayerCreation::Exists:
    case ePlayerCreation::NotOpened:
        showExistsMessage();
        return false;
    case ePlayerCreation::NotWritten:
        // The player asked for it: the notice tells why, even when the disk's
        // trouble was told before. The name stays typed for another try.
        Engine::retellLastWriteFailure();
        return false;
    }
    // The main menu's profile name is refreshed only after the player was created, and the dialog
    // then closes.
    refreshMainMenuProfileName();
    return true;
}

// The profile creation and the profiles list inside the running main menu:
// which names can be confirmed and which are taken, what the difficulty
// becomes, the list's order and selection, the limit of the new button, the
// delete confirmation and the empty list.
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/profilekeys.h"
#include "profile/profileio.h"
#include "textutil.h"
#include "writereport.h"
#include "gui/buttonex.h"
#include "gui/editbox.h"
#include "gui/list.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "profiles_fixture.h"

namespace {

using namespace profilestest;

// Each case gives two names and whether sameNameIgnoringCase treats them as one; names that differ
// only in letter case match, including accented and Cyrillic letters, while a trailing blank or a
// different letter keeps them apart, and two empty names match.
TEST(ProfileNames, AreComparedPerCharacterInUnicodeLowerCase)
{
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        bool same;
    } cases[] = {
        {L"anna", L"ANNA", true},
        {L"Élodie", L"éLODIE", true},
        {L"ДМИТРИЙ", L"дмитрий", true},
        {L"anna", L"anna ", false},
        {L"anna", L"anne", false},
        {L"", L"", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sameNameIgnoringCase(c.a, c.b), c.same) << toString(c.a) << " / " << toString(c.b);
}

TEST_F(ProfilesTest, TheFirstStartAsksForANameThatCannotBeCancelled)
{
    startFirstTime();
    frame();
    cCreateProfile* create = g_mainMenu->getCreateProfile();
    // With no profile yet the creation dialog opens by itself and has no close button, so the
    // player cannot leave it without a name.
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(Engine::cProfile::s_instance, nullptr);
    EXPECT_EQ(create->getCloseButton(), nullptr);
    // Hard, then the back key: it stands for the easy box here, and closes nothing.
    click(205, 105);
    EXPECT_EQ(create->getDifficulty(), cCreateProfile::kHardId);
    back();
    EXPECT_EQ(g_mainMenu->getCreateProfile(), create);
    EXPECT_EQ(create->getDifficulty(), cCreateProfile::kEasyId);
    EXPECT_TRUE(create->getEasyBox()->isChecked());
    EXPECT_FALSE(create->getHardBox()->isChecked());
}

TEST_F(ProfilesTest, OkIsEnabledOnlyForANameThatIsNotEmptyAndDoesNotEndInABlank)
{
    startFirstTime();
    frame();
    cCreateProfile* create = g_mainMenu->getCreateProfile();
    ASSERT_NE(create, nullptr);
    // A leading or inner blank is allowed, but an empty name, blanks only or a trailing blank keep
    // OK disabled.
    const struct {
        const wchar_t* text;
        bool enabled;
    } cases[] = {{L"", false}, {L" ", false}, {L"anna ", false}, {L"   ", false}, {L"anna", true}, {L" anna", true}, {L"a b", true}};
    for (const auto& c : cases) {
        create->getEditBox()->setText(c.text);
        // A frame runs after each setText, before the check, so the button's state is read after
        // the dialog has updated.
        frame();
        EXPECT_EQ(create->getOkButton()->isEnabled(), c.enabled) << '"' << toString(c.text) << '"';
    }
}

// The bool parameter means the hard box in the difficulty test and the exists message in the
// taken-name test.
class CreateProfileTest : public ProfilesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CreateProfileTest, TheDifficultyBecomesTheComplexityOfTheNewCurrentProfile)
{
    const bool hard = GetParam();
    startFirstTime();
    frame();
    cCreateProfile* create = g_mainMenu->getCreateProfile();
    ASSERT_NE(create, nullptr);
    if (hard)
        click(205, 105);
    create->getEditBox()->setText(L"bob");
    // (305, 105) is the creation dialog's OK; it closes the dialog and makes the new name current.
    click(305, 105);
    EXPECT_EQ(g_mainMenu->getCreateProfile(), nullptr);
    EXPECT_EQ(currentUser(), "bob");
    // Hard gives complexity 1 and easy 0, both in the game state and in the profile's own key.
    EXPECT_EQ(g_gameState->m_complexity, hard ? 1 : 0);
    EXPECT_EQ(Engine::cProfile::getInt(kProfileComplexity, -1), hard ? 1 : 0);
    EXPECT_EQ(profilesCaption(), L"bob");
}

// Parameter: whether the layout has the name-exists message.
TEST_P(CreateProfileTest, ANameTakenInAnotherLetterCaseIsRefused)
{
    const bool message = GetParam();
    // Replaces the fixture's layout so the dialog is built with or without its exists message.
    resources->addFile(cCreateProfile::kFileName, createProfileLayout(message));
    startWith({"Élodie", "anna"});
    // "anna" was added last, so it is current; (305, 205) opens the profiles list, and (105, 405)
    // then presses its new button.
    click(305, 205);
    ASSERT_NE(g_mainMenu->getProfiles(), nullptr);
    click(105, 405);
    cCreateProfile* create = g_mainMenu->getProfiles()->getCreateProfile();
    ASSERT_NE(create, nullptr);
    // Each name matches an existing one except for letter case.
    for (const wchar_t* name : {L"ANNA", L"éLODIE"}) {
        create->getEditBox()->setText(name);
        click(305, 105);
        EXPECT_EQ(g_mainMenu->getProfiles()->getCreateProfile(), create);
        // The message shows only when the layout has one; otherwise the refusal is silent and the
        // dialog simply stays open.
        EXPECT_EQ(create->getExistsMessage() != nullptr && create->getExistsMessage()->isShown(), message);
        if (message)
            click(505, 305);
        EXPECT_FALSE(create->getExistsMessage() != nullptr && create->getExistsMessage()->isShown());
    }
    // Neither refused name was added, and the current profile is unchanged.
    EXPECT_EQ(profileNames(), (std::vector<std::string>{"anna", "Élodie"}));
    EXPECT_EQ(currentUser(), "anna");
}

INSTANTIATE_TEST_SUITE_P(Both, CreateProfileTest, ::testing::Bool());

// With no profile open while players are on disk, the dialog that cannot be
// cancelled still refuses their names: the player keeps the progress made.
TEST_F(ProfilesTest, TheDialogOfAGameWithoutAProfileRefusesTheNameOfAPlayerOnDisk)
{
    startWith({"anna"});
    g_gameState->setStars(22);
    g_gameState->saveGame();
    // Deleting the instance leaves the saved player on disk but no profile open, so the next frame
    // opens the creation dialog.
    delete Engine::cProfile::s_instance;
    frame();
    cCreateProfile* create = g_mainMenu->getCreateProfile();
    ASSERT_NE(create, nullptr);
    for (const wchar_t* name : {L"ANNA", L"anna"}) {
        create->getEditBox()->setText(name);
        click(305, 105);
        EXPECT_EQ(g_mainMenu->getCreateProfile(), create);
        // Both spellings are refused; a new profile named like the player on disk would take over
        // its save.
        ASSERT_TRUE(create->getExistsMessage()->isShown()) << toString(name);
        click(505, 305);
    }
    EXPECT_EQ(Engine::cProfile::s_instance, nullptr);

    // After a restart the player on disk is found again with the 22 stars saved before, so nothing
    // overwrote them.
    restart();
    startFresh();
    frame();
    EXPECT_EQ(currentUser(), "anna");
    EXPECT_EQ(g_gameState->getStars(), 22);
}

// The profile store throws when it cannot open a profile: the dialog stays
// open with the message, and the player keeps the profile they had.
TEST_F(ProfilesTest, ANameTheProfileStoreRefusesKeepsTheDialogAndTheProfile)
{
    startWith({"anna"});
    click(305, 205);
    click(105, 405);
    cCreateProfile* create = g_mainMenu->getProfiles()->getCreateProfile();
    ASSERT_NE(create, nullptr);
    // A static counter lets the lambda capture nothing; it is reset here because a static keeps
    // its value between runs.
    static int calls = 0;
    calls = 0;
    Engine::cProfile::setNewProfileHandler([] {
        // Only the first call throws; any later call goes on to the usual handler.
        if (calls++ == 0)
            throw "refused";
        onNewProfile();
    });
    create->getEditBox()->setText(L"bob");
    click(305, 105);
    // The usual handler is restored right after the click, before any assertion can end the test.
    Engine::cProfile::setNewProfileHandler(&onNewProfile);
    EXPECT_EQ(g_mainMenu->getProfiles()->getCreateProfile(), create);
    ASSERT_NE(create->getExistsMessage(), nullptr);
    // The store's refusal is shown with the same exists message as a taken name.
    EXPECT_TRUE(create->getExistsMessage()->isShown());
    EXPECT_EQ(currentUser(), "anna");
    EXPECT_EQ(profileNames(), std::vector<std::string>{"anna"});
}

TEST_F(ProfilesTest, TheListShowsTheProfilesInOrderWithTheCurrentOneSelected)
{
    // "bob" comes last, so it is current.
    startWith({"carl", "anna", "bob"});
    click(305, 205);
    const cProfiles* profiles = g_mainMenu->getProfiles();
    ASSERT_NE(profiles, nullptr);
    // The list is sorted by name, not kept in the order the profiles were made, and the current
    // "bob" at index 1 is selected.
    EXPECT_EQ(profiles->getProfileNames(), (std::vector<std::string>{"anna", "bob", "carl"}));
    ASSERT_EQ(profiles->getList()->getItemCount(), 3);
    EXPECT_EQ(dynamic_cast<guiButton*>(profiles->getList()->getItem(2))->getCaption(0)->getText(), L"carl");
    EXPECT_EQ(profiles->getList()->getSelectedIndex(), 1);
    EXPECT_TRUE(profiles->getDeleteButton()->isEnabled());

    // Choosing another and confirming it makes it current.
    click(55, 51 + 2 * 30);
    click(305, 405);
    EXPECT_EQ(g_mainMenu->getProfiles(), nullptr);
    EXPECT_EQ(currentUser(), "carl");
    EXPECT_EQ(profilesCaption(), L"carl");
}

TEST_F(ProfilesTest, WithoutAProfileNothingIsSelected)
{
    startWith({"anna"});
    delete Engine::cProfile::s_instance;
    // Builds the dialog directly while no profile is open, outside the main menu.
    cProfiles profiles;
    profiles.show(true);
    EXPECT_TRUE(profiles.getProfileNames().empty());
    EXPECT_EQ(profiles.getList()->getSelectedIndex(), -1);
    // The delete button's state is only read after an update, and with no selection it stays
    // disabled.
    profiles.update(0.1f);
    EXPECT_FALSE(profiles.getDeleteButton()->isEnabled());
}

TEST_F(ProfilesTest, TheNewButtonIsEnabledUpToTenProfiles)
{
    // With ten profiles, the tenth ("p10") is current.
    startWith({"p01", "p02", "p03", "p04", "p05", "p06", "p07", "p08", "p09", "p10"});
    click(305, 205);
    cProfiles* profiles = g_mainMenu->getProfiles();
    ASSERT_NE(profiles, nullptr);
    frame();
    EXPECT_TRUE(profiles->getNewButton()->isEnabled());
    click(105, 405);
    ASSERT_NE(profiles->getCreateProfile(), nullptr);
    profiles->getCreateProfile()->getEditBox()->setText(L"p11");
    click(305, 105);
    EXPECT_EQ(profiles->getCreateProfile(), nullptr);
    EXPECT_EQ(profileNames().size(), 11u);
    frame();
    // At eleven profiles the new button turns off; at ten it is still on.
    EXPECT_FALSE(profiles->getNewButton()->isEnabled());
    // Deleting the selected one (the new current profile) enables it again.
    click(205, 405);
    click(105, 505);
    EXPECT_EQ(profileNames().size(), 10u);
    frame();
    EXPECT_TRUE(profiles->getNewButton()->isEnabled());
}

TEST(DeleteConfirmation, TheFirstPercentSStandsForTheNameAndEverythingElseIsPlainText)
{
    const struct {
        const wchar_t* format;
        const wchar_t* name;
        const wchar_t* text;
    } cases[] = {
        {L"Delete %s?", L"anna", L"Delete anna?"},
        {L"Delete %s?", L"100%s %d %n", L"Delete 100%s %d %n?"},
        {L"%d%% %s %s", L"bob", L"%d%% bob %s"},
        {L"No name here", L"bob", L"No name here"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cProfiles::formatConfirmation(c.format, c.name), c.text) << toString(c.format);
}

TEST_F(ProfilesTest, TheConfirmationNamesTheProfileAndOnlyItsLeftButtonDeletes)
{
    // "50% off" was added last, so it is current and selected; its "%" checks that the name is not
    // read as a format.
    startWith({"anna", "50% off"});
    click(305, 205);
    cProfiles* profiles = g_mainMenu->getProfiles();
    ASSERT_NE(profiles, nullptr);
    click(205, 405);
    ASSERT_NE(profiles->getDeleteConfirmation(), nullptr);
    const auto* text = dynamic_cast<const guiText*>(profiles->getDeleteConfirmation()->getObject(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getText(), L"Delete 50% off?");
    // (205, 505) is the right button: it closes the confirmation and deletes nothing.
    click(205, 505);
    EXPECT_EQ(profiles->getDeleteConfirmation(), nullptr);
    EXPECT_EQ(profileNames(), (std::vector<std::string>{"50% off", "anna"}));
    // The left one deletes; the profile left becomes current with its own values.
    Engine::cProfile::setInt("marker", 7);
    click(205, 405);
    click(105, 505);
    EXPECT_EQ(profileNames(), std::vector<std::string>{"anna"});
    EXPECT_EQ(currentUser(), "anna");
    EXPECT_EQ(Engine::cProfile::getInt("marker", -1), -1);
    EXPECT_EQ(profiles->getList()->getSelectedIndex(), 0);
}

TEST_F(ProfilesTest, DeletingAnotherProfileKeepsTheCurrentOne)
{
    // The marker is set on "bob", the current profile.
    startWith({"anna", "bob"});
    Engine::cProfile::setInt("marker", 7);
    click(305, 205);
    cProfiles* profiles = g_mainMenu->getProfiles();
    // (55, 51) selects the first item, "anna", so the deletion targets a profile that is not
    // current.
    click(55, 51);
    click(205, 405);
    click(105, 505);
    EXPECT_EQ(profileNames(), std::vector<std::string>{"bob"});
    EXPECT_EQ(currentUser(), "bob");
    // The current profile is not reloaded, so its marker survives.
    EXPECT_EQ(Engine::cProfile::getInt("marker", -1), 7);
    EXPECT_EQ(profiles->getList()->getSelectedIndex(), 0);
}

TEST_F(ProfilesTest, AnEmptyListOpensTheCreationAndCancellingReturnsToIt)
{
    startWith({"anna"});
    click(305, 205);
    cProfiles* profiles = g_mainMenu->getProfiles();
    ASSERT_NE(profiles, nullptr);
    // Deleting the only profile leaves the list empty.
    click(205, 405);
    click(105, 505);
    EXPECT_TRUE(profiles->getProfileNames().empty());
    // With an empty list, OK opens the creation dialog instead of closing, and this time it has a
    // close button.
    click(305, 405);
    ASSERT_NE(profiles->getCreateProfile(), nullptr);
    ASSERT_NE(profiles->getCreateProfile()->getCloseButton(), nullptr);
    click(405, 105);
    EXPECT_EQ(profiles->getCreateProfile(), nullptr);
    EXPECT_EQ(g_mainMenu->getProfiles(), profiles);
    // The back key does the same as OK: a profile must be made first.
    back();
    ASSERT_NE(profiles->getCreateProfile(), nullptr);
    profiles->getCreateProfile()->getEditBox()->setText(L"zoe");
    click(305, 105);
    EXPECT_EQ(profiles->getProfileNames(), std::vector<std::string>{"zoe"});
    click(305, 405);
    EXPECT_EQ(g_mainMenu->getProfiles(), nullptr);
    EXPECT_EQ(currentUser(), "zoe");
}

/** Refuses the writes of the player list ("profiles.xml", not its backup) as a full disk refuses them. */
uint32_t refuseTheList(Engine::iFileManager& files, const std::string& name, const std::string& text)
{
    // 12 is the length of "profiles.xml"; the size check comes first because compare throws when
    // its start lies past the end of the string.
    if (name.size() >= 12 && name.compare(name.size() - 12, 12, "profiles.xml") == 0) {
        // The refusal is reported as a full disk and 0 bytes are returned; every other name goes
        // on to the normal write.
        Engine::reportFileWrite(name, ENOSPC);
        return 0;
    }
    return Engine::writeTextFile(files, name, text);
}

// A creation or a deletion whose list the disk refuses is undone: the list
// shown is the list on disk, as the next start finds it, and the player is
// told why each time, even after an earlier notice of the same reason (a
// mission's save refused).
TEST_F(ProfilesTest, ACreationAndADeletionTheDiskRefusesAreUndoneAndEachIsAnswered)
{
    startWith({"anna", "bob"});
    // Starts from no reports, then reports a refused save so that a notice for the same reason has
    // already been shown once.
    Engine::resetWriteReports();
    Engine::reportFileWrite("profiles/00000002.save", ENOSPC);
    frame();
    ASSERT_NE(g_mainMenu->getNotice(), nullptr) << "the refused save is told";
    // (110, 110) closes the notice.
    click(110, 110);
    ASSERT_EQ(g_mainMenu->getNotice(), nullptr);
    // The guard installs the refusing writer and removes it when destroyed; holding it in a
    // unique_ptr lets it end before the restart below.
    struct sRefusedList {
        sRefusedList() { Engine::setProfileWriter(&refuseTheList); }
        ~sRefusedList() { Engine::setProfileWriter(nullptr); }
    };
    auto refused = std::make_unique<sRefusedList>();
    click(305, 205);
    click(105, 405);
    cCreateProfile* create = g_mainMenu->getProfiles()->getCreateProfile();
    ASSERT_NE(create, nullptr);
    create->getEditBox()->setText(L"cid");
    click(305, 105);
    // The refusal is not a taken name, so no exists message shows and the typed name is kept.
    EXPECT_EQ(g_mainMenu->getProfiles()->getCreateProfile(), create) << "the name stays typed for another try";
    EXPECT_FALSE(create->getExistsMessage()->isShown()) << "the name is not taken";
    EXPECT_EQ(profileNames(), (std::vector<std::string>{"anna", "bob"}));
    EXPECT_EQ(currentUser(), "bob");
    frame();
    // A notice follows again, although one for the same reason was already shown.
    ASSERT_NE(g_mainMenu->getNotice(), nullptr) << "the player is told";
    click(110, 110);
    EXPECT_EQ(g_mainMenu->getNotice(), nullptr);
    click(405, 105);
    ASSERT_EQ(g_mainMenu->getProfiles()->getCreateProfile(), nullptr);

    // (55, 51) selects "anna", and the left confirmation button deletes her.
    click(55, 51);
    click(205, 405);
    click(105, 505);
    EXPECT_EQ(profileNames(), (std::vector<std::string>{"anna", "bob"})) << "anna stays, as the list on disk has her";
    EXPECT_EQ(currentUser(), "bob");
    frame();
    ASSERT_NE(g_mainMenu->getNotice(), nullptr) << "the refused deletion is answered too";
    click(110, 110);
    EXPECT_EQ(g_mainMenu->getNotice(), nullptr);
    // After the notice is closed, one more frame shows no second notice for the same refusal.
    frame();
    EXPECT_EQ(g_mainMenu->getNotice(), nullptr) << "once for each";
    click(305, 405);
    // The usual writer is restored before the restart, which must find the list as it stands on
    // disk.
    refused.reset();

    restart();
    startFresh();
    frame();
    EXPECT_EQ(profileNames(), (std::vector<std::string>{"anna", "bob"}));
    EXPECT_EQ(currentUser(), "bob");
    // Clears the reports this test made so none remain for later tests.
    Engine::resetWriteReports();
}

} // namespace

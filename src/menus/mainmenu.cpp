/*
 * Builds and runs the main menu screen, reading the layout XML into the background layers, logo,
 * text and a button manager. Each update first polls the message client, insists on a current
 * profile and raises pending notices. It then lets the first open dialog of the modal chain take
 * the frame, and only after that dispatches a button id to a result of kStay, kOpenOptions or
 * kPlay. The modal chain's state is simply which dialog pointers are non-null, and m_noticeThen
 * holds what a closing notice returns. Drawing happens in measurePerformance, which on the first
 * draws also times frames, then classifies and stores the device's performance level.
 */
#include "menus/mainmenu.h"

#include <algorithm>

#include "app/app.h"
#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "filemanager.h"
#include "game/game.h"
#include "menus/achievementsdialog.h"
#include "gfx/font.h"
#include "gfx/renderer.h"
#include "gfx/sprite.h"
#include "gui/buttonex.h"
#include "gui/image.h"
#include "gui/manager.h"
#include "menus/createprofile.h"
#include "menus/credits.h"
#include "menus/moregames.h"
#include "menus/profiles.h"
#include "menus/profileswitch.h"
#include "platform/clock.h"
#include "profile.h"
#include "reports.h"
#include "resource/resourcemanager.h"
#include "settings.h"
#include "stringmanager.h"
#include "textconv.h"
#include "trace.h"
#include "writereport.h"
#include "ui/background.h"
#include "ui/dialog.h"
#include "ui/mailbutton.h"
#include "ui/noticedialog.h"
#include "ui/starsdialog.h"
#include "xml.h"

#include "safeguards.h"

cMainMenu* g_mainMenu = nullptr;
// Starts at class 1 (normal) until the constructor reads a stored class or the probe measures one.
std::int32_t g_performanceLevel = 1;

namespace {

// Class 0 below this rate, class 1 below kNormalFramesPerSecond, class 2 otherwise.
constexpr float kSlowFramesPerSecond = 16.0f;
constexpr float kNormalFramesPerSecond = 25.0f;
/** What the probe counter becomes once the class is stored: it never runs again. */
constexpr std::int32_t kProbeDone = -10;

// True only when the lookup succeeds and yields a node; this decides whether an optional button is
// created.
bool hasChild(const Engine::iXML& node, const char* name)
{
    Engine::iXML* child = nullptr;
    return node.getChild(name, child) && child != nullptr;
}

// Returns the child even when the lookup succeeds with null, so callers must still test the
// pointer.
const Engine::iXML* findChild(const Engine::iXML& node, const char* name)
{
    Engine::iXML* child = nullptr;
    return node.getChild(name, child) ? child : nullptr;
}

// Dialog callbacks carry a void* context, which here is the dialog itself.
void hideDialog(void* dialog) { static_cast<cDialog*>(dialog)->show(false); }

// The save goes before the dialog hides, so the kPlay that follows the close starts a fresh game.
void deleteSaveAndHide(void* dialog)
{
    cGame::removeSaveFile();
    hideDialog(dialog);
}

} // namespace

cMainMenu::cMainMenu()
{
    readPrecacheSection(kPrecacheSection);
    // Read once and reused for every elapsedMicroseconds conversion.
    m_probeFrequency = Platform::performanceFrequency();
    std::int32_t stored = -1;
    if (Engine::iSettings* settings = Engine::iSettings::s_instance)
        settings->getInt(kPerformanceSection, kPerformanceKey, stored);
    // Any stored class, 0 included, is trusted; -1 stops runProbe before it ever counts. For
    // example, a stored 0 gives level 0 and no measurement.
    if (stored >= 0) {
        m_probeCounter = -1;
        g_performanceLevel = stored;
    }
}

cMainMenu::~cMainMenu() = default;

void cMainMenu::precache()
{
    setLoadAllAtOnce(true);
    collectResources();
    if (Engine::cReportSystem* reports = Engine::getReportSystem())
        reports->logEvent("show_mainmenu");
}

bool cMainMenu::loadPending()
{
    if (!cResourceLoader::loadPending())
        return false;
    // unloadResources drops the client, so only the first completed load after an unload asks the
    // server; later calls while a client exists do not resend.
    if (!m_httpClient)
        sendMessageRequest();
    // Rebuilds every screen object, replacing whatever an earlier load left.
    buildScreen();
    return true;
}

void cMainMenu::unloadResources()
{
    cResourceLoader::unloadResources();
    // Cleared first because the manager that owns this button is destroyed just below.
    m_profilesButton = nullptr;
    m_buttons.reset();
    m_logo.reset();
    m_logoText.reset();
    m_logoText2.reset();
    m_background.reset();
    m_backgroundOnTop.reset();
    m_backgroundImage.reset();
    m_credits.reset();
    m_moregames.reset();
    m_achievements.reset();
    // A request still under way is dropped with the client: its reply never arrives.
    m_httpClient.reset();
}

void cMainMenu::buildScreen()
{
    m_background = std::make_unique<cBackground>();
    m_backgroundOnTop = std::make_unique<cBackground>();
    // Stays null until createButtons runs, so refreshProfileName does nothing when the layout is
    // missing or fails to read.
    m_profilesButton = nullptr;
    m_buttons = std::make_unique<guiManager>();
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    // The resource manager hands out an empty document for a missing file.
    if (resources == nullptr || files == nullptr || !files->isIndexed(kFileName)) {
        Engine::trace("(EE) cMainMenu: the layout %s is missing.", kFileName);
    } else {
        try {
            if (const Engine::iXML* layout = resources->getXML(kFileName))
                buildFromLayout(*layout);
        } catch (const char* error) {
            // A broken per-user copy of the layout leaves the screen as far as it was built.
            Engine::trace("(EE) cMainMenu: %s: %s", kFileName, error != nullptr ? error : "");
        }
        // Released on every path through the try block, including after an exception.
        resources->releaseResource(kFileName);
    }
    // Created even without a layout, so the buttons' and the modal chain's checks still find both
    // panels.
    m_credits = std::make_unique<cCredits>();
    m_moregames = std::make_unique<cMoregames>();
}

void cMainMenu::buildFromLayout(const Engine::iXML& layout)
{
    const float origin[2] = {0.0f, 0.0f};
    m_background->load(&layout, origin, true);
    if (const Engine::iXML* music = findChild(layout, "music"))
        playMusic(toString(music->getAttribute(L"path")).c_str());
    if (const Engine::iXML* name = findChild(layout, "defaultprofilename")) {
        // The attribute is treated as a key into the string manager when one exists.
        m_defaultProfileName = name->getAttribute(L"string");
        if (Engine::iStringManager* strings = Engine::iStringManager::s_instance)
            m_defaultProfileName = strings->getString(m_defaultProfileName);
    }
    if (const Engine::iXML* onTop = findChild(layout, "particlesontop"))
        m_backgroundOnTop->load(onTop, origin, true);
    m_logo = std::make_unique<gfxSprite>(&layout, "logo");
    m_logoText = std::make_unique<gfxSprite>(&layout, "logo_text");
    if (const Engine::iXML* text = findChild(layout, "logo_text2"))
        m_logoText2 = std::make_unique<gfxFont>(*text);
    m_backgroundImage = std::make_unique<guiImage>(0, &layout, "background");
    createButtons(layout);
}

void cMainMenu::createButtons(const Engine::iXML& layout)
{
    // Manager order is the table's; the two optional buttons exist only when the layout has them.
    if (hasChild(layout, "btnmoregames"))
        m_buttons->addObject(new guiButtonEx(kButtonMoreGames, &layout, "btnmoregames"));
    if (hasChild(layout, "btncredits"))
        m_buttons->addObject(new guiButtonEx(kButtonCredits, &layout, "btncredits"));
    m_buttons->addObject(new guiButtonEx(kButtonOptions, &layout, "btnoptions"));
    m_buttons->addObject(new guiButtonEx(kButtonPlay, &layout, "btnplay"));
    // A raw pointer is kept for caption updates; the manager owns the object.
    m_profilesButton = new guiButtonEx(kButtonProfiles, &layout, "btnprofiles");
    m_buttons->addObject(m_profilesButton);
    m_buttons->addObject(new guiButtonEx(kButtonExit, &layout, "btnexit"));
    m_buttons->addObject(new guiButtonEx(kButtonAchievements, &layout, "btnachievements"));
    m_buttons->addObject(new cMailButton(kButtonSubscribe, &layout, "btnsubscribe"));
}

void cMainMenu::refreshProfileName()
{
    if (m_profilesButton == nullptr)
        return;
    const Engine::cProfile* profile = Engine::cProfile::s_instance;
    m_profilesButton->setCaption(profile != nullptr ? toWString(profile->getCurrentUser()) : std::wstring(), 0);
}

// The profile of the default name stands in where the player could not name
// one (the profiles were all deleted, or the creation has no layout), so that
// nothing played is lost. A player of that name on disk is opened as it is,
// never started anew.
void cMainMenu::openDefaultProfile()
{
    const std::string existing = findPlayer(toString(m_defaultProfileName));
    if (!existing.empty()) {
        // The game state is loaded only when the existing player actually became current.
        if (replaceCurrentProfile(existing) && g_gameState != nullptr)
            g_gameState->load();
        refreshProfileName();
        return;
    }
    // The current profile is destroyed before a fresh one of the default name is constructed.
    delete Engine::cProfile::s_instance;
    new Engine::cProfile(m_defaultProfileName);
    if (g_gameState != nullptr) {
        // A failed reset is passed on to retellLastWriteFailure; the game state loads either way.
        if (!g_gameState->resetUserProfile())
            Engine::retellLastWriteFailure();
        g_gameState->load();
    }
    refreshProfileName();
}

std::int32_t cMainMenu::update(float dt)
{
    // Polled first, so a reply that arrives this frame can open the gift dialog before the modal
    // chain runs.
    if (m_httpClient)
        m_httpClient->update();
    if (Engine::cProfile::s_instance == nullptr)
        requireProfile();
    // Notices are raised before the chain runs, so a new notice takes this same frame.
    tellDamagedPlayer();
    tellWriteFailure();
    std::int32_t result = kStay;
    if (updateModalChain(dt, result))
        return result;
    // With no button manager the id is 0, which falls to the default case and stays.
    return onButton(m_buttons ? m_buttons->update(dt) : 0);
}

// A dialog whose layout could not be read never reports closing; it is
// taken as closed at once so that it cannot hold the menu for ever.
bool cMainMenu::updateModalChain(float dt, std::int32_t& result)
{
    // Every branch returns true, even on the frame its dialog closes, so the buttons never see
    // that frame. For example, a closing resume dialog makes update return kPlay.
    result = kStay;
    if (m_notice) {
        if (m_notice->update(dt) || !m_notice->isActive()) {
            m_notice.reset();
            result = m_noticeThen;
        }
        return true;
    }
    if (m_resumeDialog) {
        if (m_resumeDialog->update(dt) || !m_resumeDialog->isActive()) {
            m_resumeDialog.reset();
            result = kPlay;
        }
        return true;
    }
    if (m_giftDialog) {
        if (m_giftDialog->update(dt) || !m_giftDialog->isActive()) {
            m_giftDialog.reset();
            // The currency popups appear only after the gift dialog is closed.
            showGiftPopups();
        }
        return true;
    }
    if (m_moregames && m_moregames->isActive()) {
        // The panel stays allocated and is only deactivated.
        if (m_moregames->update(dt))
            m_moregames->setActive(false);
        return true;
    }
    return updateProfileDialogs(dt);
}

void cMainMenu::requireProfile()
{
    // Any open profiles dialog is dropped; without a profile only the creation dialog may run.
    m_profiles.reset();
    // Created only once and kept across frames until it closes.
    if (!m_createProfile) {
        m_createProfile = std::make_unique<cCreateProfile>(false);
        m_createProfile->show(true);
    }
    // A creation without its layout cannot name anyone: the default profile
    // stands in at once, and the frame goes on to the menu's buttons.
    if (!m_createProfile->isActive()) {
        m_createProfile.reset();
        openDefaultProfile();
    }
}

bool cMainMenu::updateProfileDialogs(float dt)
{
    if (m_profiles) {
        if (m_profiles->update(dt) || !m_profiles->isActive()) {
            m_profiles.reset();
            // If the dialog closes with no profiles file left, the default profile opens so that a
            // current profile still exists.
            if (isProfilesFileMissing())
                openDefaultProfile();
        }
        return true;
    }
    if (m_createProfile) {
        // Closes only when its update reports it; an inactive creation with no profile is dropped
        // by requireProfile instead.
        if (m_createProfile->update(dt))
            m_createProfile.reset();
        return true;
    }
    if (m_achievements) {
        if (m_achievements->update(dt) || !m_achievements->isActive())
            m_achievements.reset();
        return true;
    }
    return false;
}

void cMainMenu::openProfiles()
{
    m_profiles = std::make_unique<cProfiles>();
    m_profiles->show(true);
}

std::int32_t cMainMenu::onButton(std::int32_t id)
{
    switch (id) {
    case kButtonMoreGames:
        if (m_moregames)
            m_moregames->setActive(true);
        return kStay;
    case kButtonCredits:
        if (m_credits)
            m_credits->open();
        return kStay;
    case kButtonProfiles:
        openProfiles();
        return kStay;
    case kButtonAchievements:
        // A new dialog is made on every click, replacing the old one.
        m_achievements = std::make_unique<cAchievements>();
        m_achievements->show(true);
        return kStay;
    case kButtonOptions:
        return kOpenOptions;
    case kButtonPlay:
        return onPlay();
    case kButtonExit:
        showExitConfirmation();
        return kStay;
    // The subscribe id and any unknown id land here.
    default:
        return kStay;
    }
}

// Resume is offered only for a save that can be restored; one that cannot
// goes, and the player is told before play goes on.
std::int32_t cMainMenu::onPlay()
{
    // Filled by inspectSave but not used further here.
    std::int32_t worldNumber = 0;
    std::int32_t mission = 0;
    switch (cGame::inspectSave(worldNumber, mission)) {
    case cGame::eSaveState::Whole:
        openResumeConfirmation();
        return kStay;
    case cGame::eSaveState::Refused:
        cGame::removeSaveFile();
        // After the player closes the notice, update returns kPlay, so play starts fresh.
        openNotice(cGame::kSaveRefusedFile, std::wstring(), kPlay);
        return kStay;
    case cGame::eSaveState::None:
        break;
    }
    return kPlay;
}

void cMainMenu::openNotice(const char* file, const std::wstring& name, std::int32_t then)
{
    // Replaces any notice already open, along with its follow-up result.
    m_notice = std::make_unique<cNoticeDialog>(file, name);
    m_noticeThen = then;
    m_notice->show(true);
}

void cMainMenu::tellDamagedPlayer()
{
    const std::string& name = Engine::cProfile::getDamagedPlayer();
    // While another notice is shown, the name is kept and the check runs again on the next frame.
    if (name.empty() || m_notice)
        return;
    Engine::trace(" --- Telling the player that the progress of '%s' could not be read", name.c_str());
    openNotice(kDamagedProfileFile, toWString(name), kStay);
    // Cleared only after the notice opens, so each damaged player is told once.
    Engine::cProfile::clearDamagedPlayer();
    refreshProfileName();
}

void cMainMenu::tellWriteFailure()
{
    if (m_notice)
        return;
    // When no failure is pending the pointer stays empty and the chain skips it.
    m_notice = cNoticeDialog::takeWriteFailureNotice();
    m_noticeThen = kStay;
}

// Either button closes it and play follows; the right one deletes the save first.
void cMainMenu::openResumeConfirmation()
{
    m_resumeDialog = std::make_unique<cDialog>(kResumeFile);
    // Both callbacks get the dialog's own pointer, which is valid for as long as m_resumeDialog
    // owns it.
    m_resumeDialog->setCallback(&hideDialog, m_resumeDialog.get());
    m_resumeDialog->setCallback2(&deleteSaveAndHide, m_resumeDialog.get());
    m_resumeDialog->show(true);
}

bool cMainMenu::isCovered() const
{
    // The resume and gift dialogs are left out; isUncovered adds them. Covering stops only the
    // particle layers.
    return (m_credits && m_credits->isVisible()) || (m_moregames && m_moregames->isActive()) || m_profiles || m_createProfile ||
           m_achievements || m_notice;
}

void cMainMenu::measurePerformance()
{
    // Runs before drawing, so each counter read falls between whole draws.
    runProbe();
    const bool covered = isCovered();
    // The picture may leave the sides of a wide screen uncovered.
    gfxRenderer::getInstance()->clear(0.0f, 0.0f, 0.0f, 1.0f);
    if (m_backgroundImage)
        m_backgroundImage->render();
    if (m_background && !covered)
        m_background->render();
    if (m_buttons)
        m_buttons->render();
    if (m_logo)
        m_logo->drawSelf();
    if (m_logoText)
        m_logoText->drawSelf();
    if (m_logoText2)
        m_logoText2->draw();
    if (m_backgroundOnTop && !covered)
        m_backgroundOnTop->render();
    if (m_resumeDialog)
        m_resumeDialog->render();
    if (m_moregames)
        m_moregames->render();
    if (m_profiles)
        m_profiles->render();
    if (m_createProfile)
        m_createProfile->render();
    if (m_achievements)
        m_achievements->render();
    if (m_giftDialog)
        m_giftDialog->render();
    if (m_notice)
        m_notice->render();
}

void cMainMenu::runProbe()
{
    // Stays negative once probing is off: -1 from the constructor, or -9 after a measurement
    // (kProbeDone plus one).
    if (m_probeCounter < 0)
        return;
    // The counter goes 0, 1, 2 and so on, one per draw. Draw 15 reads the start and draw 17 reads
    // the end, so 17 - 15 = 2 frames are timed.
    if (m_probeCounter == kProbeStartFrame) {
        m_probeStart = Platform::performanceCounter();
    } else if (m_probeCounter >= kProbeEndFrame) {
        m_probeEnd = Platform::performanceCounter();
        const std::uint32_t microseconds = elapsedMicroseconds(m_probeStart, m_probeEnd, m_probeFrequency);
        g_performanceLevel = classifyPerformance(m_probeCounter - kProbeStartFrame, microseconds);
        if (Engine::iSettings* settings = Engine::iSettings::s_instance)
            settings->setInt(kPerformanceSection, kPerformanceKey, g_performanceLevel);
        // Saved at once, so the next start reads the class and skips the probe.
        Engine::saveSettings();
        m_probeCounter = kProbeDone;
    }
    ++m_probeCounter;
}

std::uint32_t cMainMenu::elapsedMicroseconds(std::uint64_t start, std::uint64_t end, std::uint64_t frequency)
{
    // A zero frequency or a non-advancing counter gives 0, which classifyPerformance treats as
    // class 2.
    if (frequency == 0 || end <= start)
        return 0;
    // Split so that a long span cannot overflow the product.
    const std::uint64_t span = end - start;
    // For example, a frequency of 1,000,000 and a span of 2,500,000 give whole 2 and part 500,000,
    // which is 2,500,000 µs.
    const std::uint64_t whole = span / frequency;
    const std::uint64_t part = span % frequency * 1000000u / frequency;
    // 4295 whole seconds already exceed 32 bits of microseconds; 4294 seconds, or 4,294,000,000
    // µs, still fit.
    if (whole >= UINT32_MAX / 1000000u + 1)
        return UINT32_MAX;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(whole * 1000000u + part, UINT32_MAX));
}

std::int32_t cMainMenu::classifyPerformance(std::int32_t frames, std::uint32_t microseconds)
{
    // No measurable time: nothing is faster.
    if (microseconds == 0)
        return 2;
    // For example, 2 frames in 100,000 µs is 20 fps, class 1; in 50,000 µs it is 40 fps, class 2;
    // in 200,000 µs it is 10 fps, class 0.
    const double framesPerSecond = static_cast<double>(frames) * 1000000.0 / static_cast<double>(microseconds);
    if (framesPerSecond < kSlowFramesPerSecond)
        return 0;
    return framesPerSecond < kNormalFramesPerSecond ? 1 : 2;
}

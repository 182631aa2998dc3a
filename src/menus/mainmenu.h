#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/resourceloader.h"
#include "net/httpclient.h"

class cAchievements;
class cBackground;
class cCreateProfile;
class cCredits;
class cDialog;
class cMoregames;
class cNoticeDialog;
class cProfiles;
class cStarsDialog;
class gfxFont;
class gfxSprite;
class guiButtonEx;
class guiImage;
class guiManager;
struct sServerMessage;

/**
 * The screen of mode 1: a background picture with two particle layers, the
 * logo and a row of buttons, and above them one modal dialog at a time (a
 * message the player is told, the resume confirmation, then the message
 * server's gift dialog). Each load
 * that follows an unload asks the message server once for a message and a
 * gift. On the first draws of an installation it measures the frame rate and
 * stores a performance class in the settings.
 */
class cMainMenu : public cResourceLoader {
public:
    static constexpr const char* kFileName = "mainmenu/mainmenu.xml";
    /** The screen's section of the precache map. */
    static constexpr const char* kPrecacheSection = "main_menu";
    static constexpr const char* kResumeFile = "game/resume_saved_game_confirmation.xml";
    static constexpr const char* kGiftFile = "common/gift_msg.xml";
    /** Told when the current player's progress could not be read. */
    static constexpr const char* kDamagedProfileFile = "common/profile_damaged.xml";
    /** The profile name a first start opens unless the layout's "defaultprofilename" names another. */
    static constexpr const wchar_t* kDefaultProfileName = L"Player";

    /** Button ids, dispatched on by update. */
    static constexpr std::int32_t kButtonCredits = 1;
    static constexpr std::int32_t kButtonOptions = 2;
    static constexpr std::int32_t kButtonPlay = 3;
    static constexpr std::int32_t kButtonSubscribe = 4;
    static constexpr std::int32_t kButtonProfiles = 5;
    static constexpr std::int32_t kButtonAchievements = 6;
    static constexpr std::int32_t kButtonExit = 7;
    static constexpr std::int32_t kButtonMoreGames = 10;

    /** Update results. */
    static constexpr std::int32_t kStay = 0;
    static constexpr std::int32_t kOpenOptions = 1;
    static constexpr std::int32_t kPlay = 2;

    /** The probe reads the counter on the draw that finds it here, and ends two draws later. */
    static constexpr std::int32_t kProbeStartFrame = 15;
    static constexpr std::int32_t kProbeEndFrame = 17;
    /** The setting that keeps the measured class. */
    static constexpr const char* kPerformanceSection = "device";
    static constexpr const char* kPerformanceKey = "performance";

    /**
     * Reads the precache section "main_menu", the counter frequency and the
     * stored performance class: a stored class (0 or more) becomes the
     * current one and turns the probe off.
     */
    cMainMenu();
    ~cMainMenu() override;

    /** Always everything at once; reports "show_mainmenu". */
    void precache() override;
    /** The base, then the screen, its panels, the achievements dialog and the message client go; the profile, resume and gift dialogs stay. */
    void unloadResources() override;
    /** The base; once it is done, asks the message server (when no client exists) and builds the screen. */
    bool loadPending() override;

    /** One frame: kStay, kOpenOptions or kPlay. */
    std::int32_t update(float dt);
    /** Draws the screen; on the first draws it also runs the frame-rate probe. */
    void measurePerformance();
    /** The profiles button's caption: the current profile's name, empty without one. */
    void refreshProfileName();

    /** Completion of the message request: shows the message, grants and saves the gift. */
    static void onMessagesReply(Engine::cHttpClient::cRequest* request, const std::vector<char>& reply, void* context);

    /** Whole microseconds between two counter readings, held at the 32-bit limit. */
    static std::uint32_t elapsedMicroseconds(std::uint64_t start, std::uint64_t end, std::uint64_t frequency);
    /**
     * The performance class of frames drawn in that time: 0 below 16 frames
     * a second, 1 below 25, else 2 (also when no time at all was measured).
     */
    static std::int32_t classifyPerformance(std::int32_t frames, std::uint32_t microseconds);

    const cDialog* getResumeDialog() const { return m_resumeDialog.get(); }
    /** The message the player is being told (a damaged profile or save), above every other dialog. */
    const cNoticeDialog* getNotice() const { return m_notice.get(); }
    const cStarsDialog* getGiftDialog() const { return m_giftDialog.get(); }
    const std::string& getPendingGift() const { return m_pendingGift; }
    const Engine::cHttpClient* getHttpClient() const { return m_httpClient.get(); }
    const guiManager* getButtons() const { return m_buttons.get(); }
    cCredits* getCredits() const { return m_credits.get(); }
    cMoregames* getMoregames() const { return m_moregames.get(); }
    cProfiles* getProfiles() const { return m_profiles.get(); }
    cCreateProfile* getCreateProfile() const { return m_createProfile.get(); }
    cAchievements* getAchievements() const { return m_achievements.get(); }
    const std::wstring& getDefaultProfileName() const { return m_defaultProfileName; }
    std::int32_t getProbeCounter() const { return m_probeCounter; }
    /** Nothing over the screen: no dialog, panel or message, so that only its ambient effects can move. */
    bool isUncovered() const { return !isCovered() && !m_resumeDialog && !m_giftDialog; }

private:
    void sendMessageRequest();
    void showMessage(const sServerMessage& message);
    void showGiftPopups();
    void buildScreen();
    void buildFromLayout(const Engine::iXML& layout);
    void createButtons(const Engine::iXML& layout);
    void openDefaultProfile();
    /** Without a profile the player must name one first: the profiles dialog gives way to a creation that cannot be cancelled. */
    void requireProfile();
    /** The profile dialogs' and the achievements' slots of the modal chain; false when none is open. */
    bool updateProfileDialogs(float dt);
    void openProfiles();
    /** The first open dialog takes the frame; false when none is open. */
    bool updateModalChain(float dt, std::int32_t& result);
    std::int32_t onButton(std::int32_t id);
    std::int32_t onPlay();
    void openResumeConfirmation();
    /** Shows a message; once it is closed the menu's update returns `then`. */
    void openNotice(const char* file, const std::wstring& name, std::int32_t then);
    /** Tells the player, once, that a profile's progress could not be read. */
    void tellDamagedPlayer();
    /** The notice of a write the disk refused, once (see cNoticeDialog::takeWriteFailureNotice). */
    void tellWriteFailure();
    void runProbe();
    bool isCovered() const;

    std::unique_ptr<cBackground> m_background;
    std::unique_ptr<cBackground> m_backgroundOnTop;
    std::unique_ptr<guiImage> m_backgroundImage;
    std::unique_ptr<guiManager> m_buttons;
    std::unique_ptr<gfxSprite> m_logo;
    std::unique_ptr<gfxSprite> m_logoText;
    std::unique_ptr<gfxFont> m_logoText2;
    std::unique_ptr<cCredits> m_credits;
    std::unique_ptr<cMoregames> m_moregames;
    std::unique_ptr<cProfiles> m_profiles;
    std::unique_ptr<cCreateProfile> m_createProfile;
    std::unique_ptr<cAchievements> m_achievements;
    std::wstring m_defaultProfileName = kDefaultProfileName;
    std::int32_t m_probeCounter = 0;
    std::uint64_t m_probeStart = 0;
    std::uint64_t m_probeEnd = 0;
    std::uint64_t m_probeFrequency = 0;
    std::unique_ptr<cDialog> m_resumeDialog;
    std::unique_ptr<cNoticeDialog> m_notice;
    std::int32_t m_noticeThen = kStay;
    std::unique_ptr<Engine::cHttpClient> m_httpClient;
    std::unique_ptr<cStarsDialog> m_giftDialog;
    std::string m_pendingGift;
    /** Owned by the button manager. */
    guiButtonEx* m_profilesButton = nullptr;

public:
    cMainMenu(const cMainMenu&) = delete;
    cMainMenu& operator=(const cMainMenu&) = delete;
};

/** The main menu screen; created during the splash, deleted at shutdown. */
extern cMainMenu* g_mainMenu;

/**
 * The performance class: 0 low (lighter content), 1 normal (until measured
 * or read), 2 high. The main menu measures it once per installation.
 */
extern std::int32_t g_performanceLevel;

#pragma once

#include <cstdint>
#include <memory>
#include <string>

class cDialog;

/**
 * @file
 * The application's callbacks and the small services around them: the back
 * request raised by the keyboard, the pause handler, the global pause, music
 * switching, the exit confirmation, the sorry dialog and the message-box hook.
 * Everything runs on the window thread.
 */

/** The receiver of showMessageBox; the shell attaches none. */
class iMessageView {
public:
    virtual ~iMessageView() = default;
    virtual void clear() = 0;
    virtual void showText(std::string text) = 0;
};

/** 0 not started, 1 running, 2 loading a mode's resources, 3 waiting for the fade before the comics. */
extern std::int32_t g_loadState;
/** The current application mode 0..6; -1 before the first mode change. */
extern std::int32_t g_appMode;
/** The application mode of a mission on screen. */
constexpr std::int32_t kMissionMode = 3;
/** A back request from the keyboard; cleared by the update handler every frame. */
extern bool g_backRequested;
/** While set, only the restore, the events, the effects and the exit confirmation run, and nothing is drawn. */
extern bool g_globalPause;
/** The first frame prepared the renderer. */
extern bool g_rendererReady;
/** The open exit confirmation; the update handler deletes it when it closes. */
extern cDialog* g_exitDialog;
/** The open sorry dialog. */
extern std::unique_ptr<cDialog> g_sorryDialog;
/** The music file last started through playMusic. */
extern std::string g_currentMusic;
extern iMessageView* g_messageView;

/** The init callback: registers the frame, pause and character handlers and the resource updater factory. Returns true. */
bool appInit(void* context);
/** The shutdown callback: saves the player's progress and deletes the game's objects in a fixed order. Returns true. */
bool appShutdown(void* context);

/** Told of each step of the shutdown's fixed order of deletions as it is taken; for tests. */
using ShutdownObserver = void (*)(const char* step);
void setShutdownObserver(ShutdownObserver observer);

/** Draws one frame of the application (the logic presents it afterwards). */
void onRender();
/** Advances the application by the scaled frame step in seconds. */
void onUpdate(float dt);
/** The logic was paused or resumed. */
void onPause(bool paused);
/** The character handler: 14 raises the back request; any other code clears it, and Escape (27) then raises it again. */
bool onKey(uint16_t unit, void* instance);
bool isBackRequested();

void setGlobalPause(bool on);
/** Starts the music file unless it is the one playing; null stops the music. */
void playMusic(const char* path);
/** Asks the player whether to quit; before the first frame was prepared, quits at once. */
void showExitConfirmation();
/** Opens the sorry dialog; the main menu runs it until it closes. */
void showSorryDialog();
/** Hands the text to the message view, when one is attached. */
void showMessageBox(const std::string& text);

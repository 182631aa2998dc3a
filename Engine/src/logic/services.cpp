/*
 * Defines each engine service's create and destroy functions and the two fixed lists that cEngine
 * walks. Most create steps keep no pointer: the new object is reached later through its
 * interface's s_instance or a setter, and the matching destroy step deletes or clears it there.
 * Order matters, because later steps read what earlier ones left behind. The timer reads the
 * constants, and the renderer uses the window handle that the window step writes into the start
 * record. destructionOrder deletes the core services roughly in reverse, then the purchase,
 * achievement and report systems. A single observer hears each step by name.
 */
#include "logic/services.h"

#include <type_traits>

#include "config/cconstants.h"
#include "config/csettings.h"
#include "config/cstringmanager.h"
#include "achievements.h"
#include "file/cfilemanager.h"
#include "graphics/cgraphics.h"
#include "image.h"
#include "input/cinput.h"
#include "logic/framedriver.h"
#include "logic/frametimer.h"
#include "logic/mainengine.h"
#include "logic/mainwindow.h"
#include "reports.h"
#include "resource/resourcedevice.h"
#include "net/inapppurchase.h"
#include "pfxparticles/PfxInterfaces.h"
#include "platform/window.h"
#include "resource/resourcemanager.h"
#include "sound/soundadapters.h"
#include "sound/soundmanager.h"
#include "startparams.h"
#include "trace.h"

namespace Engine {

// A compile-time check that the start record's filter can go straight to cFileManager with no
// conversion.
static_assert(std::is_same_v<EngineStartParams::FileFilter, cFileManager::tPackFilter>,
              "the start record's pack filter is handed to the file manager as it is");

namespace {

// Holds one observer for the whole process; nullptr means that notifications are dropped.
ServiceObserver g_observer = nullptr;

// The sound manager reaches the resource manager and the settings through
// these; they hold nothing of their own, so one pair serves every engine.
cResourceSoundLookup g_soundLookup;
cSettingsVolumeStore g_volumeStore;

void createFileManager(cEngine& engine, EngineStartParams& params)
{
    // The pointer is not kept here, because destroyFileManager deletes the object through
    // iFileManager::s_instance.
    auto* files = new cFileManager(engine.getBaseFolder(), "pack", params.m_file_filter);
    // A running copy has handed over and exited before this point, so no
    // write of another copy is under way: what is left is from a crash.
    files->removeStaleTemporaries();
}
void destroyFileManager() { delete iFileManager::s_instance; }

void createResourceManager(cEngine&, EngineStartParams&)
{
    auto* manager = new cResourceManager();
    // The sound and model kinds are registered right after the manager exists, before any later
    // step can ask it for a resource.
    registerSoundKind();
    registerModelKinds(*manager);
    // Effect files embed frames in formats the particle kit does not read itself.
    PfxParticles::SetPfxImageDecoder(&decodeEmbeddedImage);
}
void destroyResourceManager()
{
    // The decoder is cleared before the manager goes, undoing the create step in reverse order.
    PfxParticles::SetPfxImageDecoder(nullptr);
    delete iResourceManager::s_instance;
}

// This comes after the file manager in creationOrder, and the timer step later reads its Time
// values.
void createConstants(cEngine&, EngineStartParams&) { new cConstants("sys/constants.xml"); }
void destroyConstants() { delete iConstants::s_instance; }

void createSettings(cEngine&, EngineStartParams&)
{
    auto* settings = new cSettings("sys/settings.xml");
    bool chatter = false;
    // Tracing chatter is on only when getBool reports the key as read and its value is true; a
    // missing key leaves it off.
    setTraceChatter(settings->getBool(kTraceSettingsSection, kTraceSettingsKey, chatter) && chatter);
}
void destroySettings() { delete iSettings::s_instance; }

void createWindow(cEngine& engine, EngineStartParams& params)
{
    // A window supplied by the caller is adopted as it is. Otherwise a new one is made and written
    // back into params, where the renderer step reads it.
    if (params.m_window != nullptr) {
        engine.setWindowHandle(params.m_window);
        return;
    }
    // createMainWindow throws when no window can be made, and the throw passes out of the cEngine
    // constructor.
    Platform::WindowHandle window = createMainWindow(params.m_instance, engine.getClassName());
    engine.setWindowHandle(window);
    params.m_window = window;
}

// The renderer sizes and shows the window.
void createGraphics(cEngine&, EngineStartParams& params)
{
    // This needs params.m_window, which the window step just before has filled.
    new cGraphics(createWindowVideoHost(params.m_window));
}
void destroyGraphics()
{
    delete iGraphics::s_instance;
}

void createInput(cEngine&, EngineStartParams& params) { new cInput(params); }
void destroyInput() { delete iInput::s_instance; }

// A null source makes the timer use the system clock; its constructor reads MinFps, MaxFps and
// RestFps from the constants made earlier.
void createTimer(cEngine&, EngineStartParams&) { new cTimer(); }
void destroyTimer() { delete iTime::s_instance; }

void createSoundManager(cEngine&, EngineStartParams& params)
{
    // With m_no_sound set, no sound manager is created at all.
    if (!params.m_no_sound)
        new cSoundManager(&g_soundLookup, &g_volumeStore);
}
void destroySoundManager() { delete cSoundManager::s_instance; }

void createLogic(cEngine&, EngineStartParams&) { new cLogic(); }
void destroyLogic() { delete iLogic::s_instance; }

void createStrings(cEngine&, EngineStartParams&) { new cStringManager("sys/strings.xml"); }
void destroyStrings() { delete iStringManager::s_instance; }

// The purchase service is registered through a setter, and iEngine::idle polls it on every pass.
void createPurchaseService(cEngine&, EngineStartParams&) { setInAppPurchaseService(new cDummyInAppPurchase()); }
void destroyPurchaseService() { setInAppPurchaseService(nullptr); }

void createAchievements(cEngine&, EngineStartParams&) { setAchievementsSystem(new cAchievementsSystem()); }
void destroyAchievements() { setAchievementsSystem(nullptr); }

void createReports(cEngine&, EngineStartParams&) { setReportSystem(new cReportSystem()); }
void destroyReports() { setReportSystem(nullptr); }

} // namespace

// The list is built once, on the first call. The main-window entry has no destroy function:
// ~cEngine destroys the window itself after all the other services.
const std::vector<cServiceStep>& creationOrder()
{
    // The services of the other engine areas take their places in this list
    // as they are built; the comments mark where each goes.
    static const std::vector<cServiceStep> steps = {
        {"file manager", &createFileManager, &destroyFileManager},
        {"resource manager", &createResourceManager, &destroyResourceManager},
        {"constants", &createConstants, &destroyConstants},
        {"settings", &createSettings, &destroySettings},
        {"main window", &createWindow, nullptr},
        {"renderer", &createGraphics, &destroyGraphics},
        {"input", &createInput, &destroyInput},
        {"timer", &createTimer, &destroyTimer},
        {"sound manager", &createSoundManager, &destroySoundManager},
        {"logic", &createLogic, &destroyLogic},
        {"strings", &createStrings, &destroyStrings},
        {"purchase service", &createPurchaseService, &destroyPurchaseService},
        {"achievements system", &createAchievements, &destroyAchievements},
        {"report system", &createReports, &destroyReports},
    };
    return steps;
}

const std::vector<cServiceStep>& destructionOrder()
{
    // Logic goes first and the file manager after the resource manager; the purchase, achievement
    // and report systems go last. A service left out of this list is never removed by ~cEngine.
    static const std::vector<cServiceStep> steps = {
        {"logic", nullptr, &destroyLogic},
        {"strings", nullptr, &destroyStrings},
        {"sound manager", nullptr, &destroySoundManager},
        {"timer", nullptr, &destroyTimer},
        {"input", nullptr, &destroyInput},
        {"renderer", nullptr, &destroyGraphics},
        {"settings", nullptr, &destroySettings},
        {"constants", nullptr, &destroyConstants},
        {"resource manager", nullptr, &destroyResourceManager},
        {"file manager", nullptr, &destroyFileManager},
        {"purchase service", nullptr, &destroyPurchaseService},
        {"achievements system", nullptr, &destroyAchievements},
        {"report system", nullptr, &destroyReports},
    };
    return steps;
}

void setServiceObserver(ServiceObserver observer) { g_observer = observer; }

void notifyServiceObserver(const char* service, bool created)
{
    // When no observer is set, notifications do nothing.
    if (g_observer != nullptr)
        g_observer(service, created);
}

} // namespace Engine

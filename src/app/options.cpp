/*
 * Runs the options screen. The constructor takes the layout document; precache and loadPending
 * load the screen's resources, and only then does build create the sliders and the optional
 * widgets from that layout. Each update does one of three things. An open full-screen notice takes
 * the frame for itself. Otherwise, every kSyncPeriod, the sliders' moves are pushed to the profile
 * and the live volumes and the check box is reset from the settings, and then the clicked widget
 * is handled. build, the sync methods and unloadResources share the slider pointers and the last
 * applied values, so unloadResources clears them together with the widgets they point into.
 */
#include "app/options.h"

#include <cmath>

#include "app/gamestate.h"
#include "desktop.h"
#include "filemanager.h"
#include "graphics.h"
#include "gui/buttonex.h"
#include "gui/manager.h"
#include "gui/slider.h"
#include "gui/text.h"
#include "menus/credits.h"
#include "profile.h"
#include "reports.h"
#include "resource/resourcemanager.h"
#include "settings.h"
#include "sound/musicdefault.h"
#include "sound/soundmanager.h"
#include "textconv.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

cOptions* g_options = nullptr;

namespace {

constexpr const char* kSettingsSection = "graphics";
constexpr const char* kFullscreenKey = "fullscreen";
constexpr float kPercent = 100.0f;

// Stays false when there is no settings object; otherwise it holds whatever getBool leaves in the
// local, which starts as false.
bool isFullscreenSet()
{
    bool fullscreen = false;
    if (Engine::iSettings* settings = Engine::iSettings::s_instance)
        settings->getBool(kSettingsSection, kFullscreenKey, fullscreen);
    return fullscreen;
}

// True only when getChild succeeds and yields a non-null node; build uses it to create a widget
// only when the layout names it.
bool hasChild(const Engine::iXML& node, const char* name)
{
    Engine::iXML* child = nullptr;
    return node.getChild(name, child) && child != nullptr;
}

} // namespace

cOptions::cOptions()
{
    readPrecacheSection("options");
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    // The resource manager hands out an empty document for a file it cannot find.
    if (resources != nullptr && files != nullptr && files->isIndexed(kFileName))
        m_layoutXml = resources->getXML(kFileName);
    // Construction goes on without the layout; build then stops after creating the credits, so no
    // widgets exist.
    if (m_layoutXml == nullptr)
        Engine::trace("(EE) cOptions: the layout %s is missing.", kFileName);
}

cOptions::~cOptions()
{
    if (m_layoutXml != nullptr && Engine::iResourceManager::s_instance != nullptr)
        Engine::iResourceManager::s_instance->releaseResource(kFileName);
}

void cOptions::precache()
{
    setLoadAllAtOnce(true);
    collectResources();
}

bool cOptions::loadPending()
{
    // The base reports false while resources are still loading, so build runs only on the call
    // that finishes the load.
    if (!cResourceLoader::loadPending())
        return false;
    build();
    return true;
}

void cOptions::build()
{
    // Cleared first so that a build without a layout leaves no pointers into widgets of an earlier
    // load. A zero timer makes the first update sync at once, and that sync changes nothing until
    // a slider moves.
    m_musicSlider = nullptr;
    m_soundSlider = nullptr;
    m_refreshTimer = 0.0f;
    // Like the main menu's, built anew with every load, layout or not; it reports "show_credits".
    m_credits = std::make_unique<cCredits>();
    if (m_layoutXml == nullptr)
        return;
    const Engine::iXML& layout = *m_layoutXml;
    load(layout);
    // Volumes are 0 to 1 and the sliders 0 to 100: a music volume of 0.7 shows as 70.
    m_musicValue = Engine::musicGetVolume() * kPercent;
    m_musicSlider = new guiSlider(kMusicSliderId, &layout, "slidermusic");
    m_musicSlider->setRange(0.0f, kPercent);
    m_musicSlider->setValue(m_musicValue);
    addObject(m_musicSlider);
    const Engine::cSoundManager* sounds = Engine::cSoundManager::s_instance;
    // Without a sound manager the sound slider starts at 100.
    m_soundValue = (sounds != nullptr ? sounds->getVolume() : 1.0f) * kPercent;
    m_soundSlider = new guiSlider(kSoundSliderId, &layout, "slidersound");
    m_soundSlider->setRange(0.0f, kPercent);
    m_soundSlider->setValue(m_soundValue);
    addObject(m_soundSlider);
    // These widgets are optional, so getFullscreenCheckBox and getObject may find nothing.
    if (hasChild(layout, "btnfullscreen")) {
        auto* box = new guiCheckBox(kFullscreenId, &layout, "btnfullscreen");
        box->setState(isFullscreenSet() ? 1 : 0);
        addObject(box);
    }
    if (hasChild(layout, "btnuserid")) {
        auto* button = new guiButtonEx(kUserIdButtonId, &layout, "btnuserid");
        button->setCaption(toWString(Engine::getPlatformName()), 0);
        addObject(button);
    }
    if (hasChild(layout, "gameversion")) {
        auto* version = new guiText(kVersionId, &layout, "gameversion");
        version->setText(toWString(getGameVersion()));
        addObject(version);
    }
    if (hasChild(layout, "btncredits"))
        addObject(new guiButtonEx(kCreditsButtonId, &layout, "btncredits"));
    m_manager->setOffset(m_position.x, m_position.y);
    show(true);
}

void cOptions::show(bool on)
{
    cDialog::show(on);
    if (!on)
        return;
    if (Engine::cReportSystem* reports = Engine::getReportSystem())
        reports->logEvent("show_options");
}

void cOptions::render()
{
    cDialog::render();
    if (m_active && m_shown && m_fullscreenNotice)
        m_fullscreenNotice->render();
}

bool cOptions::update(float dt)
{
    // While the notice is open the options get no input and stay open; the notice is destroyed on
    // the frame its own update returns true.
    if (m_fullscreenNotice) {
        if (m_fullscreenNotice->update(dt))
            m_fullscreenNotice.reset();
        return false;
    }
    if (!m_active) {
        // Without its layout nothing could ever close the screen.
        return true;
    }
    // With kSyncPeriod 0.2 and frames of 0.05 s, the sync runs on every fourth frame.
    m_refreshTimer -= dt;
    if (m_refreshTimer <= 0.0f) {
        m_refreshTimer = kSyncPeriod;
        syncMusicSlider();
        syncSoundSlider();
        syncFullscreenCheckBox();
    }
    if (!cDialog::update(dt))
        return false;
    // A click is handled only when the base update returned true; id 1 is the only click that
    // makes update return true.
    switch (m_clickedId) {
    case 1:
        return true;
    case kFullscreenId:
        switchFullscreen();
        break;
    case kUserIdButtonId:
        Engine::copyTextToClipboard(Engine::getPlatformName());
        break;
    case kCreditsButtonId:
        // The dialogs manager runs the credits from here on, above the options.
        if (m_credits)
            m_credits->open();
        break;
    default:
        break;
    }
    return false;
}

// Null when no widget has the id or when that widget is not a check box.
guiCheckBox* cOptions::getFullscreenCheckBox() const { return dynamic_cast<guiCheckBox*>(getObject(kFullscreenId)); }

void cOptions::switchFullscreen()
{
    guiCheckBox* box = getFullscreenCheckBox();
    Engine::iGraphics* graphics = Engine::iGraphics::s_instance;
    if (box == nullptr || graphics == nullptr)
        return;
    // The setting is not written here, and the box is forced back to checked.
    if (!graphics->isModeSupported()) {
        // The configured window would not fit the screen: it stays full screen.
        box->setState(1);
        m_fullscreenNotice = std::make_unique<cDialog>(kNoticeFile);
        m_fullscreenNotice->show(true);
        return;
    }
    if (Engine::iSettings* settings = Engine::iSettings::s_instance)
        settings->setBool(kSettingsSection, kFullscreenKey, box->isChecked());
    graphics->requestWindowUpdate(true);
}

void cOptions::syncMusicSlider()
{
    if (m_musicSlider == nullptr)
        return;
    const float value = m_musicSlider->getValue();
    // The stored value changes only when a change is applied. From 70, a slider at 70.8 applies
    // nothing, but at 71.5 the profile's "Music" and the volume both become 0.715. Slow drags are
    // applied once they add up to more than 1.
    if (std::fabs(value - m_musicValue) <= kSyncThreshold)
        return;
    m_musicValue = value;
    Engine::cProfile::setFloat("Music", value / kPercent);
    Engine::musicSetVolume(value / kPercent);
}

void cOptions::syncSoundSlider()
{
    if (m_soundSlider == nullptr)
        return;
    const float value = m_soundSlider->getValue();
    if (std::fabs(value - m_soundValue) <= kSyncThreshold)
        return;
    m_soundValue = value;
    // The profile is written even when there is no sound manager to take the volume.
    Engine::cProfile::setFloat("Sound", value / kPercent);
    if (Engine::cSoundManager* sounds = Engine::cSoundManager::s_instance)
        sounds->setVolume(value / kPercent);
}

void cOptions::syncFullscreenCheckBox()
{
    // Each sync puts the box back to what the setting holds, so a state that was never written
    // does not last.
    if (guiCheckBox* box = getFullscreenCheckBox())
        box->setState(isFullscreenSet() ? 1 : 0);
}

void cOptions::unloadResources()
{
    // The widgets go with the manager, so the slider pointers are nulled. show(false) logs no
    // event.
    cResourceLoader::unloadResources();
    show(false);
    m_musicSlider = nullptr;
    m_soundSlider = nullptr;
    m_manager.reset();
    m_active = false;
    m_fullscreenNotice.reset();
    m_credits.reset();
    if (g_gameState != nullptr)
        g_gameState->saveGame();
}

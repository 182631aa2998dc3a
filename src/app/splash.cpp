#include "app/splash.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "app/creation.h"
#include "gui/pointer.h"
#include "menus/mainmenu.h"
#include "gfx/sprite.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "textconv.h"
#include "timer.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

cSplash* g_splash = nullptr;

namespace {

constexpr std::int32_t kCentreAnchor = 4;

// A finite decimal number at the start of the attribute, read in the classic
// format; nothing for an absent, empty or non-numeric text.
std::optional<float> readNumber(const Engine::iXML& node, const wchar_t* name)
{
    const std::string text = toString(node.getAttribute(name));
    const char* begin = text.data();
    const char* const end = begin + text.size();
    while (begin < end && *begin == ' ')
        ++begin;
    if (begin < end && *begin == '+')
        ++begin;
    float value = 0.0f;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr == begin || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A fade speed of 0 or less would hold an image for ever or never show it.
void readSpeed(const Engine::iXML& node, const wchar_t* name, float& speed)
{
    if (const std::optional<float> value = readNumber(node, name); value && *value > 0.0f)
        speed = *value;
}

} // namespace

cSplash::cSplash() = default;

cSplash::~cSplash()
{
    paceFrames(false);
    m_sprite.reset();
    if (m_document != nullptr && Engine::iResourceManager::s_instance != nullptr)
        Engine::iResourceManager::s_instance->releaseResource(kFileName);
}

void cSplash::precache()
{
    setLoadAllAtOnce(true);
    collectResources();
}

bool cSplash::loadPending()
{
    if (!cResourceLoader::loadPending())
        return false;
    if (m_document == nullptr) {
        Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
        m_document = resources != nullptr ? resources->getXML(kFileName) : nullptr;
    }
    if (m_document != nullptr)
        readTimings(*m_document);
    showNextImage();
    return true;
}

void cSplash::readTimings(const Engine::iXML& node)
{
    readSpeed(node, L"speed_normal", m_speedNormal);
    readSpeed(node, L"speed_hi", m_speedHi);
    if (const std::optional<float> timeout = readNumber(node, L"timeout"))
        m_timeout = *timeout;
}

void cSplash::showNextImage()
{
    for (;;) {
        Engine::iXML* entry = nullptr;
        if (m_document == nullptr || !m_document->getChildAt(static_cast<size_t>(m_nextImage), entry) || entry == nullptr) {
            m_state = kDone;
            return;
        }
        readTimings(*entry);
        m_sprite = std::make_unique<gfxSprite>(*entry);
        m_sprite->setAlpha(0.0f);
        ++m_nextImage;
        if (!m_sprite->hasTexture()) {
            // Nothing to show: the entry is skipped, and a sprite without texture is never drawn.
            m_sprite.reset();
            continue;
        }
        const Engine::cTexture* texture = m_sprite->getTexture();
        const std::int32_t width = texture->getImageWidth(), height = texture->getImageHeight();
        m_sprite->setRect(gfxRect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), false});
        m_sprite->setAnchor(kCentreAnchor);
        m_sprite->setHotspot(gfxIntPair{width / 2, height / 2});
        m_state = kFadingIn;
        m_elapsed = 0.0f;
        if (m_nextImage == 1) {
            // The very first image stands at once: the game starts without a black moment.
            m_state = kHolding;
            m_sprite->setAlpha(1.0f);
        }
        m_speed = m_speedNormal;
        return;
    }
}

void cSplash::createEverything()
{
    while (!createScreens()) {
    }
    m_screensReady = true;
    paceFrames(false);
}

// The frames that create the objects run back to back: the image stands
// still meanwhile, and every wait would only keep the main menu away.
void cSplash::paceFrames(bool creating)
{
    if (Engine::iTime* timer = Engine::iTime::s_instance)
        timer->setLoading(creating);
}

bool cSplash::update(float dt)
{
    // Without any image to hold, the objects the next screens need are created here at once.
    if (m_state == kDone && !m_screensReady)
        createEverything();
    float alpha = m_sprite ? m_sprite->getAlpha() : 0.0f;
    if (m_state != kFadingOut && isPointerPressedOnce(0)) {
        m_speed = m_speedHi;
        m_state = kFadingOut;
        createEverything();
    }
    switch (m_state) {
    case kFadingIn:
        alpha += m_speed * dt;
        if (alpha > 1.0f) {
            alpha = 1.0f;
            m_state = kHolding;
        }
        if (m_sprite)
            m_sprite->setAlpha(alpha);
        break;
    case kHolding:
        m_elapsed += dt;
        if (createScreens())
            m_screensReady = true;
        paceFrames(!m_screensReady);
        // The image stands still: time for the main menu's textures, one a frame.
        if (m_screensReady) {
            startWarmUp(cMainMenu::kPrecacheSection);
            stepWarmUp();
        }
        if (m_screensReady && m_elapsed >= m_timeout)
            m_state = kFadingOut;
        break;
    case kFadingOut:
        alpha -= m_speed * dt;
        m_fadingOut += dt;
        if (m_sprite)
            m_sprite->setAlpha(alpha > 0.0f ? alpha : 0.0f);
        if (alpha < 0.0f) {
            // In the game's own time, which a slow machine's frames do not stretch.
            Engine::trace(" --- Splash: image %d faded out in %.2f s", m_nextImage, m_fadingOut);
            m_fadingOut = 0.0f;
            showNextImage();
        }
        break;
    default:
        break;
    }
    return m_finished;
}

void cSplash::draw()
{
    if (m_sprite)
        m_sprite->drawSelf();
    m_finished = m_state == kDone;
}

#include "ui/fade.h"

#include <algorithm>
#include <cmath>

#include "filemanager.h"
#include "gfx/sprite.h"
#include "resource/resourcemanager.h"
#include "xml.h"

#include "safeguards.h"

float g_fadeLevel = 0.0f;
float g_fadeRate = 0.0f;
float g_fadeMaxAlpha = 1.0f;
gfxSprite* g_fadeSprite = nullptr;

namespace {

constexpr const char* kFadeFile = "common/fadeeffect.xml";
constexpr float kHalfPi = 1.5707964f;

} // namespace

void loadFade()
{
    if (g_fadeSprite != nullptr)
        return;
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    if (files == nullptr || resources == nullptr || !files->isIndexed(kFadeFile))
        return;
    Engine::iXML* document = resources->getXML(kFadeFile);
    if (document == nullptr)
        return;
    g_fadeSprite = new gfxSprite(document, "sprite");
    g_fadeSprite->setColor(0);
    resources->releaseResource(kFadeFile);
}

void unloadFade()
{
    delete g_fadeSprite;
    g_fadeSprite = nullptr;
}

void fadeIn(float duration)
{
    loadFade();
    // No time to fade in (none at all, or not a number): the screen is clear
    // at once. A rate of 1 / 0 would make the level infinite, and a step of 0
    // over it not a number, which never reads as done.
    if (!(duration > 0.0f)) {
        g_fadeRate = 0.0f;
        g_fadeLevel = -1.0f;
        return;
    }
    g_fadeRate = -1.0f / duration;
    if (!(g_fadeLevel > 0.0f && g_fadeLevel <= 1.0f))
        g_fadeLevel = 1.0f;
}

void fadeOut(float duration, float maxAlpha)
{
    loadFade();
    g_fadeMaxAlpha = maxAlpha;
    // The same at once: the screen is covered.
    if (!(duration > 0.0f)) {
        g_fadeRate = 0.0f;
        g_fadeLevel = 2.0f;
        return;
    }
    g_fadeRate = 1.0f / duration;
    if (!(g_fadeLevel >= 0.0f && g_fadeLevel < 1.0f))
        g_fadeLevel = 0.0f;
}

void updateFade(float dt) { g_fadeLevel += g_fadeRate * dt; }

bool isFadeDone() { return g_fadeLevel < 0.0f || g_fadeLevel > 1.0f; }

void renderFade()
{
    if (g_fadeSprite == nullptr || g_fadeLevel <= 0.0f)
        return;
    const float a = std::min(g_fadeLevel, 1.0f) * kHalfPi;
    const float v = g_fadeRate > 0.0f ? std::sin(a) : 1.0f - std::cos(a);
    g_fadeSprite->setAlpha(g_fadeMaxAlpha * v);
    g_fadeSprite->drawSelf();
}

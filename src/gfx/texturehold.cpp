/*
 * Two texture helpers: one fetches a texture by name and turns a thrown C-string into a trace and
 * null. The other swaps the pointer a holder keeps while keeping its reference count at one.
 */
#include "gfx/texturehold.h"

#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "trace.h"

#include "safeguards.h"

Engine::cTexture* gfxTextureOrTrace(const std::string& name, const char* owner)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    if (resources == nullptr)
        return nullptr;
    try {
        return resources->getTexture(name);
    } catch (const char* error) {
        Engine::trace("(WW:%s) texture '%s': %s", owner, name.c_str(), error);
    }
    return nullptr;
}

void gfxHoldTexture(Engine::cTexture*& held, Engine::cTexture* next)
{
    // The manager handed out a second reference to the texture already held; giving that reference
    // back leaves `held` unchanged with one reference.
    if (held != nullptr && held == next) {
        next->release();
        return;
    }
    if (held != nullptr && held->isUsed() && held->release())
        delete held;
    held = next;
}

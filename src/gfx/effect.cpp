/*
 * Keeps the one installed effects service and forwards both calls to it, doing nothing or
 * returning null while a function pointer is unset.
 */
#include "gfx/effect.h"

#include "safeguards.h"

namespace {

gfxEffectService s_service;

} // namespace

void gfxSetEffectService(const gfxEffectService& service) { s_service = service; }

gfxEffect* gfxStartOwnedEffect(const char* name, const float* point, bool force)
{
    return s_service.startOwned != nullptr ? s_service.startOwned(name, point, force) : nullptr;
}

void gfxFlushEffectQuads()
{
    if (s_service.flushQuads != nullptr)
        s_service.flushQuads();
}

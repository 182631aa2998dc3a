#pragma once

// Broken invariants of the kit: reported with the expression text. Debug builds stop.
namespace PfxParticles {
void PfxAssertFailed(const char* expression, const char* file, int line);
}

#define PFX_ASSERT(expr) \
    ((expr) ? static_cast<void>(0) : ::PfxParticles::PfxAssertFailed(#expr, __FILE__, __LINE__))

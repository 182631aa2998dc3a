#pragma once

#include <string>

namespace Engine {
class cTexture;
}

/**
 * The texture of a name that a layout gives (already resolved through the
 * textures registry). A name that the resource cache holds as another kind of resource (a
 * damaged layout, or a per-user file shadowing the data) gives no texture
 * and a trace naming the owner, never an exception: the owner then draws
 * untextured. Null without a resource manager.
 */
Engine::cTexture* gfxTextureOrTrace(const std::string& name, const char* owner);

/**
 * Makes `held` hold `next`, keeping one reference: the earlier texture's
 * reference goes back (the texture with its last one), and loading the
 * texture that is already held gives back the second reference.
 */
void gfxHoldTexture(Engine::cTexture*& held, Engine::cTexture* next);

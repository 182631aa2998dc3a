#pragma once

// The renderer's batch records and the texture resource, as the view tree
// uses them; stand-ins fill in while those are not part of the engine yet.

#if __has_include("spritebatch.h")
#include "spritebatch.h"
#else
#include "ui/standin/spritebatch.h"
#endif

#if __has_include("resource/texture.h")
#include "resource/texture.h"
#else
#include "ui/standin/texture.h"
#endif

#pragma once

// The renderer's batch records and the texture resource, as the view tree uses them.

#include "resource/texture.h"
#include "spritebatch.h"

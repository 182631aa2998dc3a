#include "gfx/graphicssource.h"

namespace {
gfxGraphicsSource* g_source = nullptr;
}

gfxGraphicsSource* gfxGetGraphicsSource() { return g_source; }

void gfxSetGraphicsSource(gfxGraphicsSource* source) { g_source = source; }

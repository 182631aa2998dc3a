#include "close_request_stub.h"

#include "engine.h"

namespace {
int g_closeRequests = 0;
}

// The game's close handler, as the engine's window procedure calls it.
void onCloseRequest() { ++g_closeRequests; }

int closeRequests() { return g_closeRequests; }
void resetCloseRequests() { g_closeRequests = 0; }

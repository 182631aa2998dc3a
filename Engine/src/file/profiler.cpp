/*
 * Holds the one process-wide sFileProfiler and lets reads add to it. It prints every counter
 * through trace, along with resource and view-set sizes.
 */
#include "file/profiler.h"

#include "platform/clock.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "ui/viewsets.h"

namespace Engine {

sFileProfiler g_fileProfiler{};

void resetFileProfiler()
{
    // Value-initialising a fresh sFileProfiler zeroes every field.
    g_fileProfiler = sFileProfiler{};
}

void profileRead(uint32_t startMs, uint32_t bytes)
{
    g_fileProfiler.readCount += 1;
    // The duration is the current tick minus the caller's start tick, so callers must take the
    // tick before the read begins.
    g_fileProfiler.readTime += Platform::tickCountMs() - startMs;
    g_fileProfiler.readSize += bytes;
}

void printProfilerReport()
{
    const sFileProfiler& p = g_fileProfiler;
    // Widens each counter to unsigned long to match the %lu conversions.
    const auto ul = [](uint32_t v) { return static_cast<unsigned long>(v); };
    trace("Profiler info:");
    trace("Open - T: %lu ms C: %lu", ul(p.openTime), ul(p.openCount));
    trace("Read - T: %lu ms C: %lu S: %lu", ul(p.readTime), ul(p.readCount), ul(p.readSize));
    trace("XML - T: %lu ms C: %lu", ul(p.xmlTime), ul(p.xmlCount));
    trace("getResource - T: %lu ms C: %lu", ul(p.getResourceTime), ul(p.getResourceCount));
    trace("new FileManager - T: %lu ms", ul(p.constructionTime));
    trace("load MainMenu - T: %lu ms", ul(p.loadMainMenuTime));
    trace("load Map - T: %lu ms", ul(p.loadMapTime));
    trace("load GameLevel - T: %lu ms", ul(p.loadGameLevelTime));
    // This is null when no resource manager exists or when it is not a cResourceManager, and the
    // three resource counts then print as 0.
    const auto* resources = dynamic_cast<const cResourceManager*>(iResourceManager::s_instance);
    // Converts the size_t counts to int to match the %d conversions in the trace formats.
    const auto count = [](size_t n) { return static_cast<int>(n); };
    trace("Resource - r: %d, rn: %d, gr: %d", resources != nullptr ? count(resources->getNameCount()) : 0,
          resources != nullptr ? count(resources->getOwnerCount()) : 0,
          resources != nullptr ? count(resources->getDeviceResourceCount()) : 0);
    const cViewSetSizes views = getViewSetSizes();
    trace("UI - e: %d, ae: %d, d: %d, ad: %d, t: %d", count(views.enabled), count(views.absolute),
          count(views.enabledRemovals), count(views.absoluteRemovals), count(views.transitions));
    trace("Sizeof views: %lu", static_cast<unsigned long>(40 * views.enabled));
}

} // namespace Engine

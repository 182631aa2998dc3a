#include "glwindow.h"
#include "platform/system.h"

#include <malloc.h>

namespace Platform {

namespace {

// Blocks from this size on come straight from the system while a load runs:
// decoded pictures, whole files, a texture's pixels in the driver.
constexpr int kLoadMmapThreshold = 128 * 1024;
// glibc's largest accepted value on 64-bit.
constexpr int kDriverMmapThreshold = 32 * 1024 * 1024;

bool g_driverThresholds = false;
int g_loadDepth = 0;

} // namespace

namespace gpu {

void keepDriverBuffersMapped()
{
    // A software GL driver (Mesa's llvmpipe, on machines without a GPU driver)
    // allocates and frees its vertex and binning buffers, up to a few
    // megabytes, every frame. With glibc's default thresholds those go
    // straight back to the system (mmap'd blocks, trimmed heap top) and are
    // faulted in page by page again the next frame, which costs more than
    // drawing them. Raising both thresholds keeps that memory in the heap for
    // reuse; what a load frees is given back by returnFreedMemory instead.
    // Setting them once is enough; setting them again is harmless.
    if (g_loadDepth == 0)
        mallopt(M_MMAP_THRESHOLD, kDriverMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    g_driverThresholds = true;
}

} // namespace gpu

MappedLoadBlocks::MappedLoadBlocks()
{
    // Without the driver's thresholds glibc maps large blocks by itself.
    if (g_loadDepth++ == 0 && g_driverThresholds)
        mallopt(M_MMAP_THRESHOLD, kLoadMmapThreshold);
}

MappedLoadBlocks::~MappedLoadBlocks()
{
    if (--g_loadDepth == 0 && g_driverThresholds)
        mallopt(M_MMAP_THRESHOLD, kDriverMmapThreshold);
}

void returnFreedMemory()
{
    malloc_trim(0);
}

} // namespace Platform

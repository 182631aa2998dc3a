#include "glwindow.h"

#include <malloc.h>

namespace Platform::gpu {

void keepDriverBuffersMapped()
{
    // A software GL driver (Mesa's llvmpipe, on machines without a GPU driver)
    // allocates and frees its vertex and binning buffers, several megabytes,
    // every frame. With glibc's default thresholds those go straight back to
    // the system (mmap'd blocks, trimmed heap top) and are faulted in page by
    // page again the next frame, which costs more than drawing them. Raising
    // both thresholds keeps that memory in the heap for reuse. Setting them
    // once is enough; setting them again is harmless.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024); // glibc's largest accepted value on 64-bit
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

} // namespace Platform::gpu

// A library opened at run time whose thread-local block is exactly one
// allocation of 32 bytes, as the GL driver's libraries are opened by SDL:
// the C library allocates such a block for each thread on its first use.
#include <cstddef>
#include <cstdlib>

namespace {

struct sBlock {
    void* held;
    char rest[24];
};

thread_local sBlock t_block;

} // namespace

extern "C" {

/** Uses this thread's block (which allocates it) and leaves in it the only pointer to a heap allocation. */
__attribute__((noinline)) void* braxTlsUse()
{
    if (t_block.held == nullptr)
        t_block.held = std::malloc(100);
    return &t_block;
}

/**
 * Overwrites the stack below the caller's frame, where braxTlsUse's frame
 * held a copy of the pointer: the leak checker scans a waiting thread's
 * stack, and a stale copy there would hide whether the block itself is
 * scanned.
 */
__attribute__((noinline)) void braxScrubStack()
{
    volatile char scratch[16384];
    for (std::size_t i = 0; i < sizeof scratch; ++i)
        scratch[i] = 0;
}

/** Frees what braxTlsUse left in this thread's block. */
void braxTlsRelease()
{
    std::free(t_block.held);
    t_block.held = nullptr;
}

}

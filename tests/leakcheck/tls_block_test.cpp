// The leak checker's runtime (GCC 12's) takes a thread's
// dynamic TLS block that begins 16 bytes into a page for one of an old C
// library, whose header it reads from the 16 bytes before the block: the
// allocator's own chunk header. The checker then scans the bogus range those
// bytes give and crashes ("Tracer caught signal 11", "LeakSanitizer has
// encountered a fatal error") before any report. The blocks are ordinary
// allocations, so it happens now and then, by chance, to a program that
// opens a library with thread-local data (the GL driver). The tests' settings
// keep the runtime from reading such headers (intercept_tls_get_addr=0): a
// thread's blocks are then reached like any other allocation, from the
// thread's descriptor (at the top of its stack) through its table of blocks. Here a thread's block
// is put exactly there and the leak check runs while the thread lives; and a
// real leak must still be reported under the same settings.
#include <dlfcn.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define BRAX_LEAK_CHECKS 1
#endif

namespace {

constexpr std::size_t kBlockSize = 32;  // the module's thread-local block
constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kOldHeaderSize = 16;

using tUse = void* (*)();
using tRelease = void (*)();
using tScrub = void (*)();

struct sModule {
    tUse use;
    tScrub scrub;
    tRelease release;
};

/**
 * One thread that takes allocations of the block's size until the
 * allocator's next one would begin 16 bytes into a page, then uses the
 * module's block, and waits until it is let go.
 */
class cPlacedThread {
public:
    explicit cPlacedThread(const sModule& module) : m_thread([this, module] { run(module); })
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_ready; });
    }
    ~cPlacedThread()
    {
        {
            std::lock_guard lock(m_mutex);
            m_letGo = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    bool placed() const { return m_placed; }

private:
    void run(const sModule& module)
    {
        // On this thread's stack, so that the checker finds them.
        void* taken[2048];
        std::size_t count = 0;
        std::intptr_t last = 0;
        while (count < std::size(taken)) {
            taken[count] = std::malloc(kBlockSize);
            const auto at = reinterpret_cast<std::intptr_t>(taken[count++]);
            const std::intptr_t stride = at - last;
            const bool nextBeginsThere = last != 0 && stride > -4096 && stride < 4096 &&
                                         static_cast<std::uintptr_t>(at + stride) % kPage == kOldHeaderSize;
            last = at;
            if (nextBeginsThere)
                break;
        }
        const bool placed = reinterpret_cast<std::uintptr_t>(module.use()) % kPage == kOldHeaderSize;
        module.scrub();
        {
            std::unique_lock lock(m_mutex);
            m_placed = placed;
            m_ready = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_letGo; });
        }
        module.release();
        for (std::size_t i = 0; i < count; ++i)
            std::free(taken[i]);
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ready = false;
    bool m_placed = false;
    bool m_letGo = false;
    std::thread m_thread;
};

TEST(LeakCheck, ScansAThreadWhoseTlsBlockBeginsSixteenBytesIntoAPage)
{
#ifndef BRAX_LEAK_CHECKS
    GTEST_SKIP() << "needs the sanitized build's leak checker";
#else
    const char* path = std::getenv("BRAX_TLS_MODULE");
    ASSERT_NE(path, nullptr) << "BRAX_TLS_MODULE names the module; ctest sets it";
    void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    const sModule functions{reinterpret_cast<tUse>(dlsym(module, "braxTlsUse")),
                            reinterpret_cast<tScrub>(dlsym(module, "braxScrubStack")),
                            reinterpret_cast<tRelease>(dlsym(module, "braxTlsRelease"))};
    ASSERT_NE(functions.use, nullptr);
    ASSERT_NE(functions.scrub, nullptr);
    ASSERT_NE(functions.release, nullptr);

    // A new thread starts a new block; the allocator's order is the same on
    // every run, but not on every machine, so a few tries are allowed.
    bool checked = false;
    for (int attempt = 0; attempt < 32 && !checked; ++attempt) {
        const cPlacedThread thread(functions);
        if (!thread.placed())
            continue;
        // Without the setting the process ends here; with it, the pointer the
        // block holds is found, so nothing leaks.
        EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
        checked = true;
    }
    EXPECT_TRUE(checked) << "no thread's block began 16 bytes into a page: the allocator's order has changed";
#endif
}

#ifdef BRAX_LEAK_CHECKS
// A pointer kept only in a masked form: the checker sees no reference.
std::uintptr_t g_masked = 0;
constexpr std::uintptr_t kMask = 0x5a5a5a5a5a5a5a5a;

__attribute__((noinline)) void leakMasked()
{
    g_masked = reinterpret_cast<std::uintptr_t>(std::malloc(48)) ^ kMask;
}

__attribute__((noinline)) void scrubStack()
{
    volatile char scratch[16384];
    for (std::size_t i = 0; i < sizeof scratch; ++i)
        scratch[i] = 0;
}
#endif

TEST(LeakCheck, ReportsALeakUnderTheTestsSettings)
{
#ifndef BRAX_LEAK_CHECKS
    GTEST_SKIP() << "needs the sanitized build's leak checker";
#else
    leakMasked();
    scrubStack();
    EXPECT_NE(__lsan_do_recoverable_leak_check(), 0) << "a block nothing points to was not reported";
    std::free(reinterpret_cast<void*>(g_masked ^ kMask));
#endif
}

} // namespace

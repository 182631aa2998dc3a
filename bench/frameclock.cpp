// A frame clock for the real game, loaded into it with LD_PRELOAD by the
// bench scripts: every buffer swap appends one line to the file named by
// $BRAX_FRAME_CLOCK,
//
//   <wall clock, ns> <frame, us> <busy, us> <process CPU, us> <swapping thread's CPU, us>
//
// where frame is the time since the last swap, busy that time less what the
// swapping thread slept in between (the frame timer's pacing sleep), and the
// two CPU times are spent since the last swap (process: every thread, the
// software rasteriser's included). The game's frames are paced to a maximum
// rate, so busy and CPU time show the work of a frame where the frame time
// alone would show the pace. Without the variable the library does nothing
// but pass the calls on.
#include <dlfcn.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::int64_t nowNs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

struct Clock {
    int fd = -1;
    bool started = false;
    std::int64_t lastWall = 0;
    std::int64_t lastProcess = 0;
    std::int64_t lastThread = 0;
};

Clock& clock()
{
    static Clock c = [] {
        Clock made;
        if (const char* path = std::getenv("BRAX_FRAME_CLOCK"); path != nullptr && *path != '\0')
            made.fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        return made;
    }();
    return c;
}

// Nanoseconds the calling thread slept since it last swapped.
thread_local std::int64_t t_slept = 0;

template <class F>
F next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void recordSwap()
{
    Clock& c = clock();
    if (c.fd < 0)
        return;
    const std::int64_t wall = nowNs(CLOCK_MONOTONIC);
    const std::int64_t process = nowNs(CLOCK_PROCESS_CPUTIME_ID);
    const std::int64_t thread = nowNs(CLOCK_THREAD_CPUTIME_ID);
    if (c.started) {
        const std::int64_t frame = wall - c.lastWall;
        char line[160];
        const int n = std::snprintf(line, sizeof line, "%lld %lld %lld %lld %lld\n", static_cast<long long>(nowNs(CLOCK_REALTIME)),
                                    static_cast<long long>(frame / 1000), static_cast<long long>((frame - t_slept) / 1000),
                                    static_cast<long long>((process - c.lastProcess) / 1000),
                                    static_cast<long long>((thread - c.lastThread) / 1000));
        if (n > 0 && write(c.fd, line, static_cast<size_t>(n)) < 0) {
            close(c.fd);
            c.fd = -1;
        }
    }
    c.started = true;
    c.lastWall = wall;
    c.lastProcess = process;
    c.lastThread = thread;
    t_slept = 0;
}

} // namespace

extern "C" {

// The swap of SDL's GL windows: the game presents every frame through it.
void SDL_GL_SwapWindow(void* window)
{
    static const auto real = next<void (*)(void*)>("SDL_GL_SwapWindow");
    if (real != nullptr)
        real(window);
    recordSwap();
}

int nanosleep(const timespec* request, timespec* remaining)
{
    static const auto real = next<int (*)(const timespec*, timespec*)>("nanosleep");
    const std::int64_t start = nowNs(CLOCK_MONOTONIC);
    const int result = real != nullptr ? real(request, remaining) : (errno = ENOSYS, -1);
    t_slept += nowNs(CLOCK_MONOTONIC) - start;
    return result;
}

} // extern "C"

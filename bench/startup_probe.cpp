// The launch benchmark's one probe of the screen (bench/startup.sh): a single
// X client, started once, that watches a pixel of the root window for each
// program in turn at the same rate, so that neither launch is read later than
// the other. It reads commands from stdin, one a line, and answers each with
// one line on stdout:
//
//   wait X Y SUM TIMEOUT_MS
//     polls the pixel (X, Y) every 20 ms until its red, green and blue add up
//     to more than SUM; answers "ready T", or "timeout T" after TIMEOUT_MS,
//     T being the wall clock of the deciding poll in microseconds since the
//     epoch (the clock of bash's EPOCHREALTIME).
//
// A line it cannot read is answered "error" and the probe reads on.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>

namespace {

constexpr long kPollNs = 20'000'000;

long long wallMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

/** The sum of the pixel's red, green and blue, or -1 when it cannot be read. */
int pixelSum(Display* display, Window root, int x, int y)
{
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return -1;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return static_cast<int>(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF));
}

/** Polls on a fixed schedule (a slow poll does not push the later ones back) until the pixel shows or time is up. */
bool waitFor(Display* display, Window root, int x, int y, int sum, long timeoutMs, long long& decided)
{
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    const long long deadline = wallMicroseconds() + timeoutMs * 1000;
    for (;;) {
        const int seen = pixelSum(display, root, x, y);
        decided = wallMicroseconds();
        if (seen > sum)
            return true;
        if (decided >= deadline)
            return false;
        next.tv_nsec += kPollNs;
        if (next.tv_nsec >= 1'000'000'000) {
            next.tv_nsec -= 1'000'000'000;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
}

} // namespace

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    // A pixel off the screen is answered with an X error: reported as unreadable, never fatal.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Window root = DefaultRootWindow(display);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        int x = 0, y = 0, sum = 0;
        long timeoutMs = 0;
        if (!(words >> command >> x >> y >> sum >> timeoutMs) || command != "wait" || timeoutMs < 0) {
            std::printf("error\n");
            std::fflush(stdout);
            continue;
        }
        long long decided = 0;
        const bool shown = waitFor(display, root, x, y, sum, timeoutMs, decided);
        std::printf("%s %lld\n", shown ? "ready" : "timeout", decided);
        std::fflush(stdout);
    }
    XCloseDisplay(display);
    return 0;
}

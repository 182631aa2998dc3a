#pragma once
// A program killed at any moment of a write: a forked child writes again and
// again until the parent kills it with SIGKILL. Even rounds kill after a
// delay that moves from 0 to a span a few writes long; odd rounds kill when a
// write's temporary file has just appeared in the watched folder, after an
// offset that moves over the write itself. So the kills land at every stage
// of a write (the temporary file half written, flushed, renamed). After each
// kill the caller checks that what is left on disk is whole.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace testing_io {

/** Waits (at most a few seconds) until a hidden file is created in the folder. */
inline void waitForTemporary(int watch)
{
    alignas(inotify_event) char buffer[4096];
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0)
            continue;
        const ssize_t got = ::read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && event->name[0] == '.')
                return;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

/** Hidden temporaries ("." names) lying directly in the folder. */
inline int hiddenFiles(const std::filesystem::path& folder)
{
    int count = 0;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        count += entry.path().filename().string().front() == '.' ? 1 : 0;
    return count;
}

/**
 * `kills` rounds: write(n) for n = 1, 2, ... in a child until it is killed,
 * then check(). Delays count from the end of write(1), which may set the
 * writer up. write runs in the child only and must not use the test's
 * assertions; it never returns control to the test there. The folder is
 * where the writes' temporary files appear. Returns how many kills landed
 * in the middle of a write (they left a new temporary file behind).
 */
template <class Write, class Check>
int killWhileWriting(int kills, std::chrono::microseconds span, const std::filesystem::path& folder, Write write, Check check)
{
    std::filesystem::create_directories(folder);
    int interrupted = 0;
    int temporaries = hiddenFiles(folder);
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        std::fflush(nullptr);
        int ready[2];
        if (pipe(ready) != 0)
            ADD_FAILURE() << "no pipe";
        const pid_t child = fork();
        if (child < 0) {
            ADD_FAILURE() << "no child";
            break;
        }
        if (child == 0) {
            write(1);
            const char byte = 1;
            (void)!::write(ready[1], &byte, 1);
            for (std::uint32_t n = 2;; ++n)
                write(n);
        }
        ::close(ready[1]);
        char byte = 0;
        const bool started = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        const int step = round / 2;
        const int steps = (kills + 1) / 2;
        if (started && round % 2 == 0) {
            std::this_thread::sleep_for(span * step / steps);
        } else if (started) {
            const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
            inotify_add_watch(watch, folder.c_str(), IN_CREATE);
            waitForTemporary(watch);
            std::this_thread::sleep_for(span / 10 * step / steps);
            ::close(watch);
        }
        kill(child, SIGKILL);
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer died on its own: " << status;
        const int left = hiddenFiles(folder);
        interrupted += left > temporaries ? 1 : 0;
        temporaries = left;
        check();
        if (::testing::Test::HasFailure())
            break;
    }
    return interrupted;
}

} // namespace testing_io

#pragma once
// A program killed at any moment of a write: a forked child writes again and
// again until the parent kills it with SIGKILL. Even rounds kill after a
// delay that moves from 0 to a span a few writes long, so they land anywhere:
// inside a file, between two files of a save, after the last rename. Odd
// rounds are aimed: the child stops itself at a step of its replacing writes
// (a temporary file just created, half written, complete before its rename),
// the rounds spread over every file it writes, and the parent kills it there. So at least half of the kills land between a temporary file's
// creation and its rename, whatever the load of the machine.
//
// After each kill the caller's check starts the program's files anew, as the
// program's start does (that removes the temporary files interrupted writes
// left), and checks that what is on disk is whole.
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "file/realfile.h"

namespace testing_io {

/** Hidden temporaries ("." names) lying directly in the folder. */
inline int hiddenFiles(const std::filesystem::path& folder)
{
    int count = 0;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        count += entry.path().filename().string().front() == '.' ? 1 : 0;
    return count;
}

namespace detail {

/**
 * The child's side of an aimed round. While learning, one round of writes
 * records how large each of its files grows; while aiming, the writer stops
 * at the chosen point of a round: point 3i is file i's temporary just
 * created, 3i + 1 the first write that brings it to half its size, 3i + 2 the
 * file complete before its rename.
 */
struct sAim {
    enum class eMode { Learning, Aiming };
    eMode mode = eMode::Learning;
    std::vector<long long> sizes;
    size_t file = 0;
    size_t target = 0;
    int signal = -1;

    static sAim& get()
    {
        static sAim aim;
        return aim;
    }
    static long long sizeOf(const std::string& path)
    {
        struct stat st{};
        return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
    }
    /** Tells the parent, then waits for the kill. */
    [[noreturn]] void stopHere() const
    {
        const char byte = 2;
        (void)!::write(signal, &byte, 1);
        for (;;)
            ::pause();
    }
    static void observe(Engine::eReplaceStep step, const std::string& temporary)
    {
        sAim& aim = get();
        using Step = Engine::eReplaceStep;
        if (aim.mode == eMode::Learning) {
            if (step == Step::Created)
                aim.sizes.push_back(0);
            else if (step == Step::Renaming && !aim.sizes.empty())
                aim.sizes.back() = sizeOf(temporary);
            return;
        }
        if (step == Step::Created)
            ++aim.file;
        if (aim.file == 0 || aim.file - 1 != aim.target / 3)
            return;
        const size_t at = aim.target % 3;
        const long long half = (aim.sizes[aim.file - 1] + 1) / 2;
        if ((at == 0 && step == Step::Created) || (at == 1 && step == Step::Written && sizeOf(temporary) >= half)
            || (at == 2 && step == Step::Renaming))
            aim.stopHere();
    }
};

} // namespace detail

/**
 * `kills` rounds: write(n) for n = 1, 2, ... in a child until it is killed,
 * then check(). Delays count from the end of write(1), which may set the
 * writer up; an aimed round learns the writer's files from write(2) and
 * aims at write(3) and later ones. write runs in the child only and must not
 * use the test's assertions; it never returns control to the test there.
 * The folder is where the writes' temporary files appear. check() must start
 * the program's files as the program's start does: afterwards no temporary
 * may be left in the folder. At least a quarter of the kills must leave a
 * temporary behind, that is land between its creation and its rename.
 */
template <class Write, class Check>
void killWhileWriting(int kills, std::chrono::microseconds span, const std::filesystem::path& folder, Write write, Check check)
{
    std::filesystem::create_directories(folder);
    int interrupted = 0;
    const int aimed = kills / 2;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        const int before = hiddenFiles(folder);
        const bool aim = round % 2 == 1;
        const int step = round / 2;
        std::fflush(nullptr);
        int ready[2];
        if (pipe(ready) != 0) {
            ADD_FAILURE() << "no pipe";
            break;
        }
        const pid_t child = fork();
        if (child < 0) {
            ADD_FAILURE() << "no child";
            break;
        }
        if (child == 0) {
            // A writer that throws must not go back into the test runner.
            try {
                ::close(ready[0]);
                write(1);
                std::uint32_t n = 2;
                char byte = 1;
                if (aim) {
                    detail::sAim& state = detail::sAim::get();
                    state.signal = ready[1];
                    Engine::setReplaceObserver(&detail::sAim::observe);
                    write(n++);
                    // The aimed rounds spread over the points of a round, from its first to its last.
                    const size_t points = state.sizes.size() * 3;
                    state.target = points == 0 || aimed < 2
                                       ? 0
                                       : static_cast<size_t>(step) * (points - 1) / static_cast<size_t>(aimed - 1);
                    state.mode = detail::sAim::eMode::Aiming;
                    byte = points == 0 ? 3 : 1;
                }
                (void)!::write(ready[1], &byte, 1);
                for (;; ++n) {
                    detail::sAim::get().file = 0;
                    write(n);
                }
            } catch (...) {
            }
            std::_Exit(1);
        }
        ::close(ready[1]);
        char byte = 0;
        const bool started = ::read(ready[0], &byte, 1) == 1;
        if (started && byte == 3) {
            ADD_FAILURE() << "the writer replaced no file that a kill could aim at";
        } else if (started && aim) {
            // No timing here: the child waits at its point until it is killed.
            pollfd stopped{ready[0], POLLIN, 0};
            if (poll(&stopped, 1, 120000) != 1 || ::read(ready[0], &byte, 1) != 1 || byte != 2)
                ADD_FAILURE() << "the writer never reached the aimed point";
        } else if (started) {
            std::this_thread::sleep_for(span * step / std::max(1, kills - aimed));
        }
        ::close(ready[0]);
        kill(child, SIGKILL);
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer died on its own: " << status;
        interrupted += hiddenFiles(folder) > before ? 1 : 0;
        check();
        EXPECT_EQ(hiddenFiles(folder), 0) << "the next start removes what the kill left";
        if (::testing::Test::HasFailure())
            break;
    }
    std::printf("%d of %d kills landed between a temporary file's creation and its rename\n", interrupted, kills);
    EXPECT_GE(interrupted * 4, kills) << interrupted << " of " << kills
                                      << " kills landed between a temporary file's creation and its rename";
}

} // namespace testing_io

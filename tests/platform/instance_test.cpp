#include "platform/instance.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "listener.h"
#include "platform/window.h"

namespace {

namespace fs = std::filesystem;
using Platform::InstanceCheck;

std::string className() { return "braxwell_instance_test_" + std::to_string(getpid()); }

socklen_t toAddress(const std::string& name, sockaddr_un& addr)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, name.data(), name.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
}

// What a squatter leaves: a listener under the name that never accepts,
// with its queue full when `fill` is set. Only plain system calls, so that a
// forked child may call it too. Returns the listener, or -1.
int holdName(const std::string& name, bool fill, int* held, int room)
{
    sockaddr_un addr;
    const socklen_t len = toAddress(name, addr);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0 || bind(listener, reinterpret_cast<const sockaddr*>(&addr), len) != 0 ||
        listen(listener, fill ? 0 : 8) != 0)
        return -1;
    for (int i = 0; fill && i < room; ++i) {
        held[i] = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (connect(held[i], reinterpret_cast<const sockaddr*>(&addr), len) != 0)
            return errno == EAGAIN ? listener : -1;
    }
    return fill ? -1 : listener;
}

// The name held by the account `nobody` until the returned process is killed:
// the first copy of another user, or someone keeping this user's game out.
pid_t holdNameAsNobody(const std::string& name, bool fill)
{
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr)
        return -1;
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return -1;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Gone with the test, however it ends (a change of user clears the death signal, so it is set after).
        int held[64];
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0 ||
            prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent || holdName(name, fill, held, 64) < 0 ||
            write(ready[1], "r", 1) != 1)
            _exit(1);
        for (;;)
            pause();
    }
    close(ready[1]);
    char answer = 0;
    const bool held = pid > 0 && read(ready[0], &answer, 1) == 1;
    close(ready[0]);
    if (pid > 0 && !held) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

std::optional<std::string> variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void setVariable(const char* name, const std::optional<std::string>& value)
{
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

enum class Where { RuntimeFolder, AbstractName };

class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/brax-runtime-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    // With a private runtime folder the socket is a file there; without one
    // it has an abstract name, which any account can take.
    void place(Where where)
    {
        setVariable("XDG_RUNTIME_DIR", where == Where::RuntimeFolder ? std::optional<std::string>(folder)
                                                                     : std::nullopt);
        name = Platform::instanceSocketName(className());
        ASSERT_EQ(name[0] != '\0', where == Where::RuntimeFolder) << name;
    }
    void TearDown() override
    {
        for (Platform::WindowHandle window : windows)
            Platform::destroyWindow(window);
        Platform::Message m;
        while (Platform::peekMessage(m)) {
        }
        if (squatter > 0) {
            kill(squatter, SIGKILL);
            waitpid(squatter, nullptr, 0);
        }
        for (int fd : fds)
            close(fd);
        Platform::releaseInstanceName();
        setVariable("XDG_RUNTIME_DIR", runtime);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    Platform::WindowHandle open()
    {
        Platform::WindowDesc desc;
        desc.className = className();
        Platform::WindowHandle window = Platform::createWindow(desc);
        if (window != nullptr)
            windows.push_back(window);
        return window;
    }
    void holdWithoutAnswer()
    {
        int held[64];
        std::fill(std::begin(held), std::end(held), -1);
        const int listener = holdName(name, true, held, 64);
        ASSERT_GE(listener, 0) << std::strerror(errno);
        fds.push_back(listener);
        for (int fd : held) {
            if (fd >= 0)
                fds.push_back(fd);
        }
    }

    const std::optional<std::string> runtime = variable("XDG_RUNTIME_DIR");
    std::string folder;
    std::string name;
    std::vector<Platform::WindowHandle> windows;
    std::vector<int> fds;
    pid_t squatter = -1;
};

class InstanceEitherWay : public InstanceTest, public ::testing::WithParamInterface<Where> {
protected:
    void SetUp() override
    {
        InstanceTest::SetUp();
        place(GetParam());
    }
};

TEST_P(InstanceEitherWay, TheRunningCopyOfTheSameUserIsFoundUntilItsWindowGoes)
{
    EXPECT_EQ(Platform::activateRunningInstance(className()), InstanceCheck::NotRunning);
    Platform::WindowHandle window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Platform::activateRunningInstance(className()), InstanceCheck::Activated);

    Platform::destroyWindow(window);
    windows.clear();
    if (GetParam() == Where::RuntimeFolder) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(name))) << "the socket file stays behind its window";
    }
    EXPECT_EQ(Platform::activateRunningInstance(className()), InstanceCheck::NotRunning);
}

// Copies started at the same moment: the name is taken at the check itself,
// so exactly one of them holds it and every other hands over to it, however
// their starts interleave. Each round starts four copies at once.
TEST_P(InstanceEitherWay, OfCopiesStartedAtOnceExactlyOneTakesTheName)
{
    constexpr int kCopies = 4;
    const std::string shared = className();
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int go[2];
        int results[2];
        int done[2];
        ASSERT_EQ(pipe2(go, O_CLOEXEC), 0);
        ASSERT_EQ(pipe2(results, O_CLOEXEC), 0);
        ASSERT_EQ(pipe2(done, O_CLOEXEC), 0);
        std::vector<pid_t> copies;
        for (int i = 0; i < kCopies; ++i) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                close(go[1]);
                close(results[0]);
                close(done[1]);
                char byte = 0;
                (void)!read(go[0], &byte, 1);
                byte = static_cast<char>(Platform::activateRunningInstance(shared));
                (void)!write(results[1], &byte, 1);
                // The copy that took the name keeps it until every other one has looked.
                (void)!read(done[0], &byte, 1);
                _exit(0);
            }
            copies.push_back(pid);
        }
        close(go[0]);
        close(results[1]);
        close(done[0]);
        close(go[1]);  // every copy starts now
        int running = 0;
        int handedOver = 0;
        for (int i = 0; i < kCopies; ++i) {
            char byte = -1;
            ASSERT_EQ(read(results[0], &byte, 1), 1) << "a copy ended without an answer";
            running += byte == static_cast<char>(InstanceCheck::NotRunning) ? 1 : 0;
            handedOver += byte == static_cast<char>(InstanceCheck::Activated) ? 1 : 0;
        }
        close(results[0]);
        close(done[1]);
        for (const pid_t pid : copies)
            waitpid(pid, nullptr, 0);
        EXPECT_EQ(running, 1);
        // The holder ends without a window to remove its socket file: the
        // next round's copies find it left behind, as after a crash.
        EXPECT_EQ(handedOver, kCopies - 1);
    }
}

// A listener that never accepts, its queue full, once held the second start
// in connect for good: now the start goes on, and the game runs without the
// name (which stays the holder's).
TEST_P(InstanceEitherWay, ANameHeldByAListenerThatNeverAcceptsDoesNotHoldTheStartUp)
{
    holdWithoutAnswer();
    EXPECT_EQ(Platform::activateRunningInstance(className()), InstanceCheck::Unanswered);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(Platform::activateRunningInstance(className()), InstanceCheck::Unanswered);
}

// Another account cannot reach into the private runtime folder: only the
// abstract name can be taken first.
TEST_F(InstanceTest, AnotherAccountHoldingTheNameIsNeitherTrustedNorWaitedFor)
{
    if (getuid() != 0)
        GTEST_SKIP() << "only root can hold the name as another account";
    place(Where::AbstractName);
    const struct {
        bool fill;
        InstanceCheck found;
    } cases[] = {{false, InstanceCheck::Foreign}, {true, InstanceCheck::Unanswered}};
    for (const auto& c : cases) {
        squatter = holdNameAsNobody(name, c.fill);
        ASSERT_GT(squatter, 0) << "fill " << c.fill;
        EXPECT_EQ(Platform::activateRunningInstance(className()), c.found) << "fill " << c.fill;
        // The game's own listener cannot take the name, and the game runs all the same.
        ASSERT_NE(open(), nullptr);
        EXPECT_EQ(Platform::activateRunningInstance(className()), c.found) << "fill " << c.fill;
        Platform::destroyWindow(windows.back());
        windows.pop_back();
        kill(squatter, SIGKILL);
        waitpid(squatter, nullptr, 0);
        squatter = -1;
    }
}

// A copy that crashed leaves its socket file: nobody answers on it, and the
// next start neither waits for it nor is kept from listening by it.
TEST_F(InstanceTest, ASocketFileLeftByACrashedCopyIsReplaced)
{
    place(Where::RuntimeFolder);
    {
        sockaddr_un addr;
        const socklen_t len = toAddress(name, addr);
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&addr), len), 0) << std::strerror(errno);
        ASSERT_EQ(listen(fd, 8), 0);
        close(fd);
    }
    ASSERT_TRUE(fs::is_socket(name));
    EXPECT_EQ(Platform::activateRunningInstance(className()), InstanceCheck::NotRunning);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(Platform::activateRunningInstance(className()), InstanceCheck::Activated);
}

// Only a folder that the user owns and nobody else may enter keeps other
// accounts from the name: any other runtime folder leaves the abstract name.
TEST(InstanceName, LivesInTheRuntimeFolderOnlyWhenItIsPrivate)
{
    const std::optional<std::string> runtime = variable("XDG_RUNTIME_DIR");
    char pattern[] = "/tmp/brax-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    const fs::path open = root / "open", file = root / "file", theirs = root / "theirs";
    const fs::path deep = root / std::string(100, 'd');
    for (const fs::path& folder : {open, theirs, deep}) {
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms(folder == open ? 0755 : 0700));
    }
    std::FILE* plain = std::fopen(file.c_str(), "w");
    ASSERT_NE(plain, nullptr);
    std::fclose(plain);
    const bool root_user = getuid() == 0;
    if (root_user) {
        ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
    }

    const struct {
        std::optional<std::string> folder;
        bool private_folder;
    } cases[] = {
        {root.string(), true},       {std::nullopt, false},        {std::string(), false},
        {open.string(), false},      {file.string(), false},       {(root / "none").string(), false},
        {root.filename().string(), false}, {theirs.string(), !root_user},
        {deep.string(), false}, // no room for the name in a socket address
    };
    for (const auto& c : cases) {
        setVariable("XDG_RUNTIME_DIR", c.folder);
        const std::string name = Platform::instanceSocketName(className());
        if (c.private_folder)
            EXPECT_EQ(name.rfind(*c.folder + "/", 0), 0u) << name;
        else
            EXPECT_EQ(name[0], '\0') << c.folder.value_or("(not set)") << ": " << name;
    }
    setVariable("XDG_RUNTIME_DIR", runtime);
    std::error_code ec;
    fs::remove_all(root, ec);
}

INSTANTIATE_TEST_SUITE_P(Where, InstanceEitherWay, ::testing::Values(Where::RuntimeFolder, Where::AbstractName),
                         [](const ::testing::TestParamInfo<Where>& info) {
                             return info.param == Where::RuntimeFolder ? "RuntimeFolder" : "AbstractName";
                         });

} // namespace

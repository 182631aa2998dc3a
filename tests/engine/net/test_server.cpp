#include "test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/source_dir.h"
#include "platform/clock.h"

// Passed to every spawn so children inherit this process's environment, PATH included, which
// posix_spawnp searches.
extern char** environ;

namespace NetTest {

namespace {

// Handed to openssl as -pkeyopt so every generated key uses the same EC curve.
const char* kCurve = "ec_paramgen_curve:prime256v1";
// Limits that only keep a hung child from holding a test for ever: a loaded
// machine may take many seconds to start python or openssl.
constexpr int kProgramLimitMs = 120000;
constexpr uint32_t kStartLimitMs = 120000;

// The pointers borrow each string's buffer, so the result is valid only while args lives
// unchanged; the trailing nullptr is the terminator posix_spawn requires.
std::vector<char*> argvOf(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Waits for a child up to a limit; a child that outstays it is killed.
int reap(pid_t pid, int limitMs)
{
    int status = 0;
    const uint32_t start = Platform::tickCountMs();
    // Unsigned subtraction keeps the elapsed time right even when the tick counter wraps.
    while (Platform::tickCountMs() - start < static_cast<uint32_t>(limitMs)) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return status;
        Platform::sleepMs(10);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// The stream state after writing covers both a file that could not be opened and a failed write.
bool writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out);
}

} // namespace

// Stdout and stderr go to /dev/null so openssl's chatter stays out of test output, while stdin is
// inherited.
bool runProgram(const std::vector<std::string>& args)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = argvOf(args);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return false;
    const int status = reap(pid, kProgramLimitMs);
    // False for a spawn failure, a child killed at the limit, a child ended by a signal, or any
    // non-zero exit code.
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

cTestCertificates::cTestCertificates()
{
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp; mkdtemp replaces the XXXXXX in place, hence the
    // mutable buffer.
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/brax-net-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return;
    m_folder = pattern;
    m_ok = make();
}

cTestCertificates::~cTestCertificates()
{
    if (!m_folder.empty()) {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing.
        std::filesystem::remove_all(m_folder, ignored);
    }
}

// The steps are chained with &&, so the first failing openssl call stops the rest; every signing
// step needs ca.key and ca.pem from the first one.
bool cTestCertificates::make()
{
    // Creates an unencrypted (-nodes) key and a signing request with the given subject.
    auto newKeyRequest = [&](const std::string& name, const std::string& subject) {
        return runProgram({"openssl", "req", "-newkey", "ec", "-pkeyopt", kCurve, "-nodes", "-keyout",
                           path(name + ".key"), "-out", path(name + ".csr"), "-subj", subject});
    };
    // Writes an extension file giving the subject alternative name, marking the certificate as no
    // CA and for server use, then signs the request with the test CA for two days.
    auto signByCa = [&](const std::string& name, const std::string& altName) {
        const std::string ext = path(name + ".ext");
        return writeText(ext, "subjectAltName=" + altName + "\nbasicConstraints=CA:FALSE\n"
                                  "extendedKeyUsage=serverAuth\n")
            && runProgram({"openssl", "x509", "-req", "-in", path(name + ".csr"), "-CA", path("ca.pem"), "-CAkey",
                           path("ca.key"), "-CAcreateserial", "-out", path(name + ".pem"), "-days", "2",
                           "-extfile", ext});
    };
    return runProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", kCurve, "-nodes", "-keyout",
                       path("ca.key"), "-out", path("ca.pem"), "-days", "2", "-subj", "/CN=Local Test CA",
                       "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                       "keyUsage=critical,keyCertSign,cRLSign"})
        // The server's own certificate, signed by the test CA.
        && newKeyRequest("server", "/CN=127.0.0.1") && signByCa("server", "IP:127.0.0.1")
        // Signed by the test CA, but for another host.
        && newKeyRequest("other", "/CN=other.invalid") && signByCa("other", "DNS:other.invalid")
        // Self-signed: no trusted CA vouches for it.
        && runProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", kCurve, "-nodes", "-keyout",
                       path("rogue.key"), "-out", path("rogue.pem"), "-days", "2", "-subj", "/CN=127.0.0.1",
                       "-addext", "subjectAltName=IP:127.0.0.1"});
}

cTestServer::cTestServer(const std::string& certFile, const std::string& keyFile)
{
    int in[2];
    int out[2];
    // A failed pipe leaves m_pid, m_stdin and m_stdout at -1, so waitReady returns false and the
    // destructor does nothing.
    if (pipe2(in, O_CLOEXEC) != 0)
        return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 in the child gives fds 0 and 1 without close-on-exec, so the child keeps them while the
    // original pipe ends close at exec.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const std::string script = (testpaths::sourceDir() / "tests/engine/net/https_test_server.py").string();
    // The lifetime lets the script end on its own even if its stdin were never closed.
    std::vector<std::string> args = {"python3", script, "--cert", certFile, "--key", keyFile, "--lifetime", "900"};
    std::vector<char*> argv = argvOf(args);
    const int failed = posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // The parent drops the child's ends; without closing out[1], read in waitReady would never see
    // end of file when the script exits.
    close(out[1]);
    // Kept even when the spawn fails, so stop closes it.
    m_stdin = in[1];
    if (failed != 0) {
        // m_pid is reset because its value after a failed spawn cannot be relied on, and the
        // destructor reaps only a positive pid.
        m_pid = -1;
        close(out[0]);
        return;
    }

    // The pipes are close-on-exec, so a later server does not hold this
    // one's input open.
    m_stdout = out[0];
}

bool cTestServer::waitReady()
{
    // The result is cached: after the first call m_stdout is -1, so later calls only report
    // whether a port was found.
    if (m_port != 0 || m_stdout < 0)
        return m_port != 0;
    // The script prints "PORT <n>" once it listens; the pipe ends when it
    // exits without. A loaded machine may take many seconds to start python,
    // so the limit only keeps a hung start from holding the test for ever.
    std::string line;
    const uint32_t start = Platform::tickCountMs();
    // Reads until a newline arrives, the pipe ends, or the limit passes; each poll waits at most
    // 100 ms so the limit is rechecked.
    while (line.find('\n') == std::string::npos && Platform::tickCountMs() - start < kStartLimitMs) {
        pollfd p{m_stdout, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char buffer[64];
        const ssize_t n = read(m_stdout, buffer, sizeof buffer);
        // Zero is end of file, meaning the script exited without announcing a port.
        if (n <= 0)
            break;
        line.append(buffer, static_cast<size_t>(n));
    }
    // The pipe is closed whatever happened, so a failed start is never retried.
    close(m_stdout);
    m_stdout = -1;
    if (line.rfind("PORT ", 0) == 0)
        std::from_chars(line.data() + 5, line.data() + line.size(), m_port);
    return m_port != 0;
}

void cTestServer::stop()
{
    // Closing the write end gives the script end of file on stdin, its signal to stop; setting -1
    // makes a second call harmless.
    if (m_stdin >= 0)
        close(m_stdin);
    m_stdin = -1;
}

cTestServer::~cTestServer()
{
    // The stop request comes first so the script can exit before the 5 s reap, which kills it if
    // it does not.
    stop();
    if (m_stdout >= 0)
        close(m_stdout);
    if (m_pid > 0)
        reap(m_pid, 5000);
}

std::string cTestServer::url(const std::string& path) const
{
    // With port 0 before waitReady; path is appended unchanged.
    return "https://127.0.0.1:" + std::to_string(m_port) + path;
}

// Binding to port 0 on loopback makes the kernel pick a free port, read back with getsockname; the
// socket is closed without listen, so nothing accepts there. Returns 0 if the bind or lookup
// fails.
int closedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

} // namespace NetTest

/*
 * Tests cSockTransition, a transport that sends queued requests over one TCP connection and hands
 * each answer to that request's callback, against a loopback server whose behaviour per connection
 * is a script run on the server's thread. Every packet is a 2-byte little-endian length and a
 * body; an answer's body starts with a status byte, and the tests show status 0 reaching the
 * request callback and status 5 reaching the server-error callback. Transport time comes from a
 * fake clock installed through s_clock, so a test advances it by adding seconds to g_fakeNow.
 * Callbacks append to globals that SetUp clears, and each test first queues a "hello" exchange.
 */
#include "net/socktransition.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

using Engine::cSockTransition;

namespace {

// A blocking loopback server run on its own thread: each accepted connection
// is handed to the test's script.
class cTestServer {
public:
    using Script = std::function<void(int fd)>;

    // Binding to port 0 of a zeroed address lets the kernel choose a free port, which getsockname
    // then reads back; the thread starts last, so run sees every member set.
    explicit cTestServer(Script script) : m_script(std::move(script))
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(m_listener, 4);
        socklen_t len = sizeof a;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    // Setting m_stop first keeps run from starting a script on a connection accepted during
    // teardown; shutting the listener makes accept fail so run returns and join can finish.
    ~cTestServer()
    {
        m_stop = true;
        if (const int fd = m_current.load(); fd >= 0)
            shutdown(fd, SHUT_RDWR); // unblocks a script still reading
        shutdown(m_listener, SHUT_RDWR);
        close(m_listener);
        m_thread.join();
    }
    uint16_t port() const { return m_port; }
    // Counts accepted connections; atomic because the server thread increments it while the test
    // reads it.
    int connections() const { return m_connections; }

    // Reads one request framed by the test protocol (2-byte length + body).
    static bool readRequest(int fd, std::string& body)
    {
        uint8_t h[2];
        if (!readAll(fd, h, 2))
            return false;
        // Low byte first: the header bytes 4, 0 give a body of 4 bytes, and the largest body is
        // 65535.
        body.resize(h[0] | (h[1] << 8));
        return readAll(fd, body.data(), body.size());
    }
    static void writeAnswer(int fd, const std::string& body)
    {
        // The body must stay below 65536 bytes, since the header holds only 16 bits of its size.
        const uint8_t h[2] = {static_cast<uint8_t>(body.size() & 0xFF), static_cast<uint8_t>(body.size() >> 8)};
        writeAll(fd, h, 2);
        writeAll(fd, body.data(), body.size());
    }
    static void writeAll(int fd, const void* p, size_t n)
    {
        const char* c = static_cast<const char*>(p);
        while (n > 0) {
            // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
            // would end the test process; on error the rest is silently dropped.
            const ssize_t w = send(fd, c, n, MSG_NOSIGNAL);
            if (w <= 0)
                return;
            c += w;
            n -= static_cast<size_t>(w);
        }
    }
    static bool readAll(int fd, void* p, size_t n)
    {
        char* c = static_cast<char*>(p);
        while (n > 0) {
            const ssize_t r = recv(fd, c, n, 0);
            // Zero means the peer closed; readRequest then returns false, which ends the scripts'
            // read loops.
            if (r <= 0)
                return false;
            c += r;
            n -= static_cast<size_t>(r);
        }
        return true;
    }

private:
    // Serves one connection at a time on the server thread: a second connection waits in the
    // backlog until the current script returns, and m_current lets the destructor interrupt it.
    void run()
    {
        while (!m_stop) {
            const int fd = accept(m_listener, nullptr, nullptr);
            if (fd < 0)
                return;
            ++m_connections;
            m_current = fd;
            // Checked again because the destructor may have begun while accept was blocked.
            if (!m_stop)
                m_script(fd);
            m_current = -1;
            close(fd);
        }
    }

    Script m_script;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::atomic<int> m_current{-1};
    std::thread m_thread;
};

struct cAnswer {
    uint32_t context;
    int status;
    std::string body;
};
std::vector<cAnswer> g_answers;
std::vector<bool> g_connectionErrors;
std::vector<std::string> g_serverErrors;

// Streams the answer out one byte at a time until the packet ends; a null packet leaves the body
// empty, as for a request that got no answer. The second context is not recorded.
void onAnswer(uint32_t context1, uint32_t, cSockTransition::cRecvPacket* answer, int status)
{
    std::string body;
    if (answer != nullptr)
        while (!answer->isEnd()) {
            char c = 0;
            *answer << c;
            body += c;
        }
    g_answers.push_back({context1, status, body});
}

void onConnectionError(bool lost) { g_connectionErrors.push_back(lost); }

void onServerError(uint8_t status, cSockTransition::cRecvPacket& packet)
{
    // The status byte is put in front of the body, so a test compares status and payload as one
    // string such as "\x05push".
    std::string body(1, static_cast<char>(status));
    while (!packet.isEnd()) {
        char c = 0;
        packet << c;
        body += c;
    }
    g_serverErrors.push_back(body);
}

// Counted in seconds, as the 15-second answer wait in the tests shows; SetUp puts it back to 1000.
int64_t g_fakeNow = 1000;
int64_t fakeClock() { return g_fakeNow; }

class SockTransition : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_answers.clear();
        g_connectionErrors.clear();
        g_serverErrors.clear();
        g_fakeNow = 1000;
        // s_clock is static, so each test installs the fake clock again before using the
        // transport.
        cSockTransition::s_clock = fakeClock;
        // Cleared so that the host's proxy settings play no part in these tests.
        unsetenv("https_proxy");
        unsetenv("HTTPS_PROXY");
        unsetenv("http_proxy");
        unsetenv("HTTP_PROXY");
        m_transport.m_connectionErrorCallback = onConnectionError;
        m_transport.m_serverErrorCallback = onServerError;
    }

    void queue(uint32_t context, const std::string& text, bool requeue = false)
    {
        // The payload is a 16-bit length followed by the raw text; context becomes the context1
        // that onAnswer records, and requeue asks for a copy to be handed over on timeout.
        cSockTransition::cSendPacket& p = m_transport.addRequest(context, 0, requeue, onAnswer, false);
        uint16_t len = static_cast<uint16_t>(text.size());
        p << len;
        p.writeRaw(text.c_str());
    }

    // Pumps frames until the predicate holds. The transport's time is the
    // fake clock, so the limit only guards against a hang: the server's
    // thread may wait long for its turn on a loaded machine.
    template <class Pred>
    bool pumpUntil(Pred done)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < limit) {
            // Each call passes one 60 Hz frame of time; timeouts follow the fake clock, which only
            // the tests move.
            m_transport.update(0.016f);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    cSockTransition m_transport;
};

// Answers "ok:" + request, status byte 0 first.
void echoScript(int fd)
{
    std::string body;
    // Answers until the peer closes: the request "two" comes back as status 0 and "ok:two", which
    // onAnswer records as body "ok:two".
    while (cTestServer::readRequest(fd, body))
        cTestServer::writeAnswer(fd, std::string(1, '\0') + "ok:" + body);
}

} // namespace

TEST_F(SockTransition, RequestsAreAnsweredInOrder)
{
    cTestServer server(echoScript);
    m_transport.readProxySettings("127.0.0.1", server.port());
    queue(1, "hello"); // the first exchange: finished, its answer bytes not passed on
    queue(2, "two");
    queue(3, "three");
    ASSERT_TRUE(pumpUntil([] { return g_answers.size() == 3; }));
    EXPECT_EQ(g_answers[0].context, 1u);
    EXPECT_EQ(g_answers[0].status, 1);
    EXPECT_EQ(g_answers[0].body, "");
    EXPECT_EQ(g_answers[1].context, 2u);
    EXPECT_EQ(g_answers[1].body, "ok:two");
    EXPECT_EQ(g_answers[2].context, 3u);
    EXPECT_EQ(g_answers[2].body, "ok:three");
    EXPECT_EQ(m_transport.getQueueSize(), 0u);
    // All three exchanges shared one connection.
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(SockTransition, SilentServerTimesOutAndNextRequestReconnects)
{
    std::atomic<int> seen{0};
    // The server answers nothing until the third request it reads, so the first two can only end
    // by timeout.
    cTestServer server([&](int fd) {
        std::string body;
        while (cTestServer::readRequest(fd, body)) {
            if (++seen >= 3)
                cTestServer::writeAnswer(fd, std::string(1, '\0') + "late");
        }
    });
    m_transport.readProxySettings("127.0.0.1", server.port());
    queue(1, "hello");
    ASSERT_TRUE(pumpUntil([&] { return seen.load() == 1; }));
    g_fakeNow += 15; // the first exchange waits 15 s at most for its answer
    ASSERT_TRUE(pumpUntil([] { return g_answers.size() == 1; }));
    // The first exchange still reports status 1 when its wait runs out without an answer.
    EXPECT_EQ(g_answers[0].status, 1);
    queue(2, "silence");
    ASSERT_TRUE(pumpUntil([&] { return seen.load() == 2; }));
    g_fakeNow += 15;
    ASSERT_TRUE(pumpUntil([] { return g_answers.size() == 2; }));
    // A regular request that waited out the limit reports -1 and leaves the queue.
    EXPECT_EQ(g_answers[1].status, -1);
    EXPECT_EQ(m_transport.getQueueSize(), 0u);
    queue(3, "again");
    ASSERT_TRUE(pumpUntil([] { return g_answers.size() == 3; }));
    EXPECT_EQ(g_answers[2].body, "late");
    EXPECT_GE(server.connections(), 2); // a timed-out connection is not reused
}

TEST_F(SockTransition, TimeoutWithRequeueHandsOverACopy)
{
    // Static so the captureless lambda assigned to the callback can reach it.
    static std::vector<uint32_t> requeued;
    requeued.clear();
    m_transport.m_requeueCallback = [](const cSockTransition::cRequest& copy) {
        requeued.push_back(copy.m_request.m_context1);
    };
    std::atomic<int> seen{0};
    cTestServer server([&](int fd) {
        std::string body;
        cTestServer::readRequest(fd, body);
        cTestServer::writeAnswer(fd, std::string(1, '\0'));
        while (cTestServer::readRequest(fd, body))
            ++seen;
    });
    m_transport.readProxySettings("127.0.0.1", server.port());
    queue(1, "hello");
    ASSERT_TRUE(pumpUntil([] { return g_answers.size() == 1; }));
    queue(7, "slow", true);
    queue(8, "behind");
    ASSERT_TRUE(pumpUntil([&] { return seen.load() == 1; }));
    // Sixteen seconds passes the 15-second wait, so the requeued request times out.
    g_fakeNow += 16;
    ASSERT_TRUE(pumpUntil([] { return requeued.size() == 1; }));
    EXPECT_EQ(requeued[0], 7u);
    EXPECT_EQ(m_transport.getQueueSize(), 0u); // the whole queue went with it
}

TEST_F(SockTransition, ServerClosingMidAnswerIsReported)
{
    cTestServer server([](int fd) {
        std::string body;
        cTestServer::readRequest(fd, body);
        cTestServer::writeAnswer(fd, std::string(1, '\0'));
        cTestServer::readRequest(fd, body);
        const uint8_t cut[] = {10, 0, 0, 'p', 'a'}; // announces 10 bytes, sends 3
        cTestServer::writeAll(fd, cut, sizeof cut);
    });
    m_transport.readProxySettings("127.0.0.1", server.port());
    queue(1, "hello");
    queue(2, "doomed");
    ASSERT_TRUE(pumpUntil([] { return !g_connectionErrors.empty(); }));
    // True: the connection was lost while an answer was in progress.
    EXPECT_TRUE(g_connectionErrors[0]);
    // Only the hello exchange reached a callback.
    ASSERT_EQ(g_answers.size(), 1u); // the cut answer never reached its callback
    EXPECT_EQ(m_transport.getQueueSize(), 0u);
}

// A peer that closes a regular request's connection without an answer: the
// callback hears "no answer" once, and the request is not sent again (a
// later connection would answer it and call it a second time).
TEST_F(SockTransition, APeerClosingWithoutAnAnswerCallsBackOnce)
{
    std::atomic<int> sessions{0};
    cTestServer server([&](int fd) {
        std::string body;
        // The first connection reads request 2 and closes without answering; every later
        // connection echoes.
        if (sessions++ == 0) {
            cTestServer::readRequest(fd, body);
            cTestServer::writeAnswer(fd, std::string(1, '\0'));
            cTestServer::readRequest(fd, body); // and closes
            return;
        }
        echoScript(fd);
    });
    m_transport.readProxySettings("127.0.0.1", server.port());
    queue(1, "hello");
    queue(2, "dropped");
    ASSERT_TRUE(pumpUntil([] { return g_answers.size() >= 2; }));
    ASSERT_TRUE(pumpUntil([&] { return m_transport.getQueueSize() == 0; }));
    // Extra frames give a second callback for the dropped request the chance to appear before the
    // count is checked.
    for (int i = 0; i < 20; ++i)
        m_transport.update(0.016f);
    ASSERT_EQ(g_answers.size(), 2u) << "one callback for the dropped request";
    EXPECT_EQ(g_answers[1].context, 2u);
    EXPECT_EQ(g_answers[1].status, -1);

    queue(3, "next");
    ASSERT_TRUE(pumpUntil([] { return g_answers.size() == 3; }));
    EXPECT_EQ(g_answers[2].body, "ok:next") << "the next request goes out on a new connection";
}

TEST_F(SockTransition, SplitHeaderAndUnsolicitedPacket)
{
    std::atomic<bool> sentPush{false};
    cTestServer server([&](int fd) {
        std::string body;
        cTestServer::readRequest(fd, body);
        cTestServer::writeAnswer(fd, std::string(1, '\0'));
        cTestServer::readRequest(fd, body);
        // The header arrives one byte at a time.
        const uint8_t first = 4;
        cTestServer::writeAll(fd, &first, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // With the first byte these form the header 4, 0 and the body 0, 'a', 'b', 'c': status 0
        // and the text "abc".
        const uint8_t rest[] = {0, 0, 'a', 'b', 'c'};
        cTestServer::writeAll(fd, rest, sizeof rest);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // Status 5 answers no request, so it goes to the server-error callback.
        cTestServer::writeAnswer(fd, std::string(1, '\x05') + "push");
        sentPush = true;
        // Keeps the connection open until the transport closes it.
        cTestServer::readRequest(fd, body);
    });
    m_transport.readProxySettings("127.0.0.1", server.port());
    queue(1, "hello");
    queue(2, "split");
    ASSERT_TRUE(pumpUntil([] { return g_answers.size() == 2; }));
    EXPECT_EQ(g_answers[1].body, "abc");
    ASSERT_TRUE(pumpUntil([] { return g_serverErrors.size() == 1; }));
    EXPECT_EQ(g_serverErrors[0], "\x05push");
}

TEST_F(SockTransition, RoundTripAverageMoves)
{
    std::atomic<bool> received{false};
    std::atomic<bool> release{false};
    cTestServer server([&](int fd) {
        std::string body;
        cTestServer::readRequest(fd, body);
        cTestServer::writeAnswer(fd, std::string(1, '\0'));
        cTestServer::readRequest(fd, body);
        received = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        cTestServer::writeAnswer(fd, std::string(1, '\0') + "late");
        cTestServer::readRequest(fd, body);
    });
    m_transport.readProxySettings("127.0.0.1", server.port());
    queue(1, "hello");
    ASSERT_TRUE(pumpUntil([] { return g_answers.size() == 1; }));
    queue(2, "timed");
    ASSERT_TRUE(pumpUntil([&] { return received.load(); }));
    g_fakeNow += 3; // the answer comes three seconds after the request started
    release = true;
    ASSERT_TRUE(pumpUntil([] { return g_answers.size() == 2; }));
    EXPECT_EQ(g_answers[1].status, 1);
    // The average stays 0 until an averaging period has passed.
    EXPECT_EQ(m_transport.getAverageRoundTrip(), 0.0f);
    // The hello exchange took no fake time and the second took 3 seconds, which gives the two
    // samples averaged below.
    m_transport.update(5.0f); // the averaging period elapses
    EXPECT_FLOAT_EQ(m_transport.getAverageRoundTrip(), 1.5f); // samples 0 and 3
}

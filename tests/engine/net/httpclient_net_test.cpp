// The HTTP client against a local HTTPS server on 127.0.0.1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "net/httpclient.h"
#include "platform/clock.h"
#include "test_server.h"

using Engine::cHttpClient;
using Engine::eHttpResult;

namespace {

struct Completion {
    int calls = 0;
    uint32_t tag = 0;
    eHttpResult result = eHttpResult::pending;
    CURLcode curlCode = CURLE_OK;
    long httpStatus = 0;
    curl_off_t totalTimeUs = 0;
    std::vector<char> reply;
    std::vector<int>* order = nullptr; ///< shared log of completed tags
};

void record(cHttpClient::cRequest* request, const std::vector<char>& reply, void* context)
{
    auto* c = static_cast<Completion*>(context);
    ++c->calls;
    c->tag = request->m_tag;
    c->result = request->m_result;
    c->curlCode = request->m_curlCode;
    c->httpStatus = request->m_httpStatus;
    c->totalTimeUs = request->m_totalTimeUs;
    c->reply = reply;
    if (c->order != nullptr)
        c->order->push_back(static_cast<int>(request->m_tag));
}

// Only a guard against a hang: a loaded machine may take seconds over a
// handshake with the python server.
constexpr uint32_t kHangLimitMs = 60000;

// Polls like a frame loop, every client given, until done() holds or the hang limit passes.
bool pumpUntil(std::initializer_list<cHttpClient*> clients, const std::function<bool()>& done)
{
    const uint32_t start = Platform::tickCountMs();
    while (!done()) {
        if (Platform::tickCountMs() - start > kHangLimitMs)
            return false;
        for (cHttpClient* client : clients)
            client->update();
        Platform::sleepMs(2);
    }
    return true;
}
bool pumpUntil(cHttpClient& client, const std::function<bool()>& done) { return pumpUntil({&client}, done); }

class HttpClientNet : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Requests to 127.0.0.1 must not wander off to a proxy of the host.
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(name);
        s_certs = std::make_unique<NetTest::cTestCertificates>();
        if (!s_certs->ok())
            return;
        s_server = std::make_unique<NetTest::cTestServer>(s_certs->path("server.pem"), s_certs->path("server.key"));
        s_rogue = std::make_unique<NetTest::cTestServer>(s_certs->path("rogue.pem"), s_certs->path("rogue.key"));
        s_otherHost = std::make_unique<NetTest::cTestServer>(s_certs->path("other.pem"), s_certs->path("other.key"));
        // Started together, then awaited: each takes a moment to come up.
        for (auto* server : {s_server.get(), s_rogue.get(), s_otherHost.get()})
            server->waitReady();
    }

    static void TearDownTestSuite()
    {
        for (auto* server : {s_server.get(), s_rogue.get(), s_otherHost.get()})
            if (server != nullptr)
                server->stop();
        s_server.reset();
        s_rogue.reset();
        s_otherHost.reset();
        s_certs.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_certs->ok()) << "openssl could not make the test certificates";
        ASSERT_NE(s_server->port(), 0);
        ASSERT_NE(s_rogue->port(), 0);
        ASSERT_NE(s_otherHost->port(), 0);
    }

    // The client's limits are far beyond any wait on a loaded machine, so
    // that only a request meant to time out does.
    static cHttpClient::Config config(uint32_t timeoutMs = kHangLimitMs)
    {
        cHttpClient::Config c;
        c.caFile = s_certs->path("ca.pem");
        c.connectTimeoutMs = timeoutMs;
        c.timeoutMs = timeoutMs;
        return c;
    }

    /** Lets the request the server holds under the name answer. */
    static void release(const std::string& name)
    {
        cHttpClient client(config());
        Completion done;
        const std::string url = s_server->url("/release/" + name);
        ASSERT_EQ(client.get(url.c_str(), 0, nullptr, record, &done), 0);
        ASSERT_TRUE(pumpUntil(client, [&] { return done.calls > 0; }));
        ASSERT_EQ(done.result, eHttpResult::ok);
    }

    static inline std::unique_ptr<NetTest::cTestCertificates> s_certs;
    static inline std::unique_ptr<NetTest::cTestServer> s_server;
    static inline std::unique_ptr<NetTest::cTestServer> s_rogue;
    static inline std::unique_ptr<NetTest::cTestServer> s_otherHost;
};

TEST_F(HttpClientNet, PostSendsMultipartFieldsAndTheJsonReplyReachesTheCallback)
{
    cHttpClient client(config());
    Completion done;
    const std::string url = s_server->url("/echo");
    ASSERT_EQ(client.post(url.c_str(), 7, record, &done, "device_id", "win", "app_id", "", "locale", "en", nullptr),
              0);
    ASSERT_TRUE(pumpUntil(client, [&] { return done.calls > 0; }));

    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(done.tag, 7u);
    ASSERT_EQ(done.result, eHttpResult::ok);
    EXPECT_EQ(done.httpStatus, 200);
    EXPECT_EQ(client.pendingCount(), 0u);

    rapidjson::Document doc;
    ASSERT_TRUE(Engine::parseServerReply(done.reply, doc));
    EXPECT_STREQ(doc["method"].GetString(), "POST");
    EXPECT_EQ(std::string(doc["content_type"].GetString()).rfind("multipart/form-data", 0), 0u);
    const auto& fields = doc["fields"];
    EXPECT_STREQ(fields["device_id"].GetString(), "win");
    EXPECT_STREQ(fields["app_id"].GetString(), "");
    EXPECT_STREQ(fields["locale"].GetString(), "en");
    const auto& order = doc["order"];
    ASSERT_EQ(order.Size(), 3u);
    EXPECT_STREQ(order[0].GetString(), "device_id");
    EXPECT_STREQ(order[2].GetString(), "locale");
    EXPECT_EQ(doc["parts_with_file_or_type"].Size(), 0u) << "parts are plain values";
}

TEST_F(HttpClientNet, NullValueEndsTheFieldListAndGetWithoutFormIsPlainGet)
{
    cHttpClient client(config());
    Completion posted;
    Completion fetched;
    const std::string url = s_server->url("/echo");
    ASSERT_EQ(client.post(url.c_str(), 1, record, &posted, "a", "1", "dropped", nullptr, "b", "2", nullptr), 0);
    ASSERT_EQ(client.get(url.c_str(), 2, nullptr, record, &fetched), 0);
    ASSERT_TRUE(pumpUntil(client, [&] { return posted.calls > 0 && fetched.calls > 0; }));

    rapidjson::Document doc;
    ASSERT_TRUE(Engine::parseServerReply(posted.reply, doc));
    EXPECT_EQ(doc["fields"].MemberCount(), 1u);
    EXPECT_STREQ(doc["fields"]["a"].GetString(), "1");
    ASSERT_TRUE(Engine::parseServerReply(fetched.reply, doc));
    EXPECT_STREQ(doc["method"].GetString(), "GET");
}

// Every way a request can go wrong reaches the callback once, as a failure,
// with no reply: an error page or a cut-off body is never handed on.
TEST_F(HttpClientNet, FailuresReachTheCallbackWithoutAReply)
{
    struct Case {
        const char* name;
        std::string url;
        eHttpResult expected;
        Completion done;
    };
    const std::string closed = "https://127.0.0.1:" + std::to_string(NetTest::closedPort()) + "/echo";
    std::vector<Case> cases = {
        {"untrusted certificate", s_rogue->url("/echo"), eHttpResult::transferFailed, {}},
        {"certificate for another host", s_otherHost->url("/echo"), eHttpResult::transferFailed, {}},
        {"status 500", s_server->url("/status/500"), eHttpResult::httpError, {}},
        {"redirect is not followed", s_server->url("/redirect"), eHttpResult::httpError, {}},
        {"refused connection", closed, eHttpResult::transferFailed, {}},
        {"announced oversize reply", s_server->url("/big"), eHttpResult::replyTooLarge, {}},
        {"unannounced oversize reply", s_server->url("/bigstream"), eHttpResult::replyTooLarge, {}},
        {"plain http", "http://127.0.0.1:" + std::to_string(s_server->port()) + "/echo",
         eHttpResult::transferFailed, {}},
    };

    cHttpClient client(config());
    for (auto& c : cases)
        ASSERT_EQ(client.post(c.url.c_str(), 0, record, &c.done, "k", "v", nullptr), 0) << c.name;
    // A server that never answers: the request ends by the client's own
    // time-out; libcurl's default would wait for ever (past the hang limit).
    constexpr uint32_t kHastyLimitMs = 1500;
    cHttpClient hasty(config(kHastyLimitMs));
    Completion stalled;
    const std::string stall = s_server->url("/stall");
    ASSERT_EQ(hasty.post(stall.c_str(), 0, record, &stalled, "k", "v", nullptr), 0);
    ASSERT_TRUE(pumpUntil({&client, &hasty}, [&] { return client.pendingCount() == 0 && hasty.pendingCount() == 0; }));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.done.calls, 1);
        EXPECT_EQ(c.done.result, c.expected);
        EXPECT_TRUE(c.done.reply.empty());
    }
    EXPECT_EQ(cases[2].done.httpStatus, 500);
    EXPECT_EQ(stalled.calls, 1);
    EXPECT_EQ(stalled.result, eHttpResult::transferFailed);
    EXPECT_EQ(stalled.curlCode, CURLE_OPERATION_TIMEDOUT);
    // The time libcurl measured for the transfer shows which limit ended it:
    // the configured one, not a longer one such as the client's defaults.
    // libcurl checks its limits in whole milliseconds, so the time it reports
    // may fall short of the limit by less than one.
    const curl_off_t limitUs = curl_off_t{kHastyLimitMs} * 1000;
    EXPECT_GT(stalled.totalTimeUs, limitUs - 1000);
    EXPECT_LT(stalled.totalTimeUs, curl_off_t{cHttpClient::Config{}.connectTimeoutMs} * 1000)
        << "a limit longer than the configured " << kHastyLimitMs << " ms ended the request";
    EXPECT_TRUE(stalled.reply.empty());
}

// The server holds two requests until the test lets each go: the third
// completes while they wait, then each completes as it is let go, in the
// order the test chose.
TEST_F(HttpClientNet, RequestsInFlightCompleteIndependently)
{
    cHttpClient client(config());
    std::vector<int> order;
    Completion slow, middle, fast;
    for (Completion* c : {&slow, &middle, &fast})
        c->order = &order;
    const std::string urls[] = {s_server->url("/hold/slow"), s_server->url("/hold/middle"), s_server->url("/echo")};
    ASSERT_EQ(client.post(urls[0].c_str(), 1, record, &slow, "n", "1", nullptr), 0);
    ASSERT_EQ(client.post(urls[1].c_str(), 2, record, &middle, "n", "2", nullptr), 0);
    ASSERT_EQ(client.post(urls[2].c_str(), 3, record, &fast, "n", "3", nullptr), 0);
    EXPECT_EQ(client.pendingCount(), 3u);

    ASSERT_TRUE(pumpUntil(client, [&] { return fast.calls > 0; }));
    EXPECT_EQ(client.pendingCount(), 2u);
    release("middle");
    ASSERT_TRUE(pumpUntil(client, [&] { return middle.calls > 0; }));
    EXPECT_EQ(slow.calls, 0);
    release("slow");
    ASSERT_TRUE(pumpUntil(client, [&] { return client.pendingCount() == 0; }));

    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
    const char* held[] = {"slow", "middle"};
    Completion* all[] = {&slow, &middle, &fast};
    for (int i = 0; i < 3; ++i) {
        rapidjson::Document doc;
        ASSERT_EQ(all[i]->result, eHttpResult::ok);
        ASSERT_TRUE(Engine::parseServerReply(all[i]->reply, doc));
        if (i < 2) {
            EXPECT_STREQ(doc["held"].GetString(), held[i]);
        }
        EXPECT_EQ(all[i]->calls, 1);
    }
}

TEST_F(HttpClientNet, DestroyingTheClientDropsRequestsWithoutCallbacks)
{
    Completion done;
    {
        cHttpClient client(config());
        const std::string url = s_server->url("/stall");
        ASSERT_EQ(client.post(url.c_str(), 0, record, &done, "k", "v", nullptr), 0);
        for (int frame = 0; frame < 20; ++frame) {
            client.update();
            Platform::sleepMs(5);
        }
        EXPECT_EQ(client.pendingCount(), 1u);
    }
    EXPECT_EQ(done.calls, 0);
}

} // namespace

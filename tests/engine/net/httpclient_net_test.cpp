// The HTTP client against a local HTTPS server on 127.0.0.1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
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
    c->reply = reply;
    if (c->order != nullptr)
        c->order->push_back(static_cast<int>(request->m_tag));
}

// Polls like a frame loop until done() holds or the limit passes.
bool pumpUntil(cHttpClient& client, const std::function<bool()>& done, uint32_t limitMs = 10000)
{
    const uint32_t start = Platform::tickCountMs();
    while (!done()) {
        if (Platform::tickCountMs() - start > limitMs)
            return false;
        client.update();
        Platform::sleepMs(2);
    }
    return true;
}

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

    static cHttpClient::Config config()
    {
        cHttpClient::Config c;
        c.caFile = s_certs->path("ca.pem");
        c.connectTimeoutMs = 1500;
        c.timeoutMs = 1500;
        return c;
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
        {"stalled server", s_server->url("/stall"), eHttpResult::transferFailed, {}},
        {"announced oversize reply", s_server->url("/big"), eHttpResult::replyTooLarge, {}},
        {"unannounced oversize reply", s_server->url("/bigstream"), eHttpResult::replyTooLarge, {}},
        {"plain http", "http://127.0.0.1:" + std::to_string(s_server->port()) + "/echo",
         eHttpResult::transferFailed, {}},
    };

    cHttpClient client(config());
    for (auto& c : cases)
        ASSERT_EQ(client.post(c.url.c_str(), 0, record, &c.done, "k", "v", nullptr), 0) << c.name;
    const uint32_t start = Platform::tickCountMs();
    ASSERT_TRUE(pumpUntil(client, [&] { return client.pendingCount() == 0; }));
    // The stalled request ends by the configured time-out, not libcurl's default.
    EXPECT_LT(Platform::tickCountMs() - start, 6000u);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.done.calls, 1);
        EXPECT_EQ(c.done.result, c.expected);
        EXPECT_TRUE(c.done.reply.empty());
    }
    EXPECT_EQ(cases[2].done.httpStatus, 500);
    EXPECT_EQ(cases[5].done.curlCode, CURLE_OPERATION_TIMEDOUT);
}

TEST_F(HttpClientNet, RequestsInFlightCompleteIndependently)
{
    cHttpClient client(config());
    std::vector<int> order;
    Completion slow, middle, fast;
    for (Completion* c : {&slow, &middle, &fast})
        c->order = &order;
    const std::string urls[] = {s_server->url("/delay/900"), s_server->url("/delay/450"), s_server->url("/delay/0")};
    ASSERT_EQ(client.post(urls[0].c_str(), 1, record, &slow, "n", "1", nullptr), 0);
    ASSERT_EQ(client.post(urls[1].c_str(), 2, record, &middle, "n", "2", nullptr), 0);
    ASSERT_EQ(client.post(urls[2].c_str(), 3, record, &fast, "n", "3", nullptr), 0);
    EXPECT_EQ(client.pendingCount(), 3u);

    ASSERT_TRUE(pumpUntil(client, [&] { return fast.calls > 0; }));
    EXPECT_EQ(slow.calls, 0);
    ASSERT_TRUE(pumpUntil(client, [&] { return client.pendingCount() == 0; }));

    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
    int delays[] = {900, 450, 0};
    Completion* all[] = {&slow, &middle, &fast};
    for (int i = 0; i < 3; ++i) {
        rapidjson::Document doc;
        ASSERT_EQ(all[i]->result, eHttpResult::ok);
        ASSERT_TRUE(Engine::parseServerReply(all[i]->reply, doc));
        EXPECT_EQ(doc["delay"].GetInt(), delays[i]);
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

// The main menu's message request against a local HTTPS server: what is
// sent and when, a request dropped by unloading, and transport failures that
// must show and grant nothing.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/test_server.h"
#include "gui/text.h"
#include "mainmenu_fixture.h"
#include "net/httpclient.h"
#include "platform/clock.h"
#include "ui/starsdialog.h"

namespace {

using namespace mainmenutest;
using Engine::cHttpClient;

// Only a guard against a hang: a loaded machine may take seconds over a
// handshake with the python server.
constexpr std::uint32_t kLimitMs = 60000;

// One trusted server plus two whose certificates the test cases call untrusted and issued for
// another host, all shared across the suite and started once.
class MainMenuNet : public MainMenuTest {
protected:
    static void SetUpTestSuite()
    {
        // The requests must reach the local servers directly; clearing every proxy variable keeps
        // the environment from routing them elsewhere.
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(name);
        s_certs = std::make_unique<NetTest::cTestCertificates>();
        // On a certificate failure the servers are never made; each test's SetUp then fails with a
        // message instead of touching them.
        if (!s_certs->ok())
            return;
        s_server = std::make_unique<NetTest::cTestServer>(s_certs->path("server.pem"), s_certs->path("server.key"));
        s_rogue = std::make_unique<NetTest::cTestServer>(s_certs->path("rogue.pem"), s_certs->path("rogue.key"));
        s_otherHost = std::make_unique<NetTest::cTestServer>(s_certs->path("other.pem"), s_certs->path("other.key"));
        // Every server is awaited before any test sends to it.
        for (auto* server : {s_server.get(), s_rogue.get(), s_otherHost.get()})
            server->waitReady();
    }
    static void TearDownTestSuite()
    {
        // Servers may be null when the certificates failed, hence the check; they are stopped and
        // released before the certificates.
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
        for (auto* server : {s_server.get(), s_rogue.get(), s_otherHost.get()})
            ASSERT_NE(server->port(), 0);
        // LC_ALL and LC_MESSAGES would take precedence over LANG, so they are cleared to let
        // "de_DE.UTF-8" decide the request's locale field, expected as "de".
        for (const char* name : {"LC_ALL", "LC_MESSAGES"})
            unsetenv(name);
        setenv("LANG", "de_DE.UTF-8", 1);
        MainMenuTest::SetUp();
        constants = std::make_unique<cMenuConstants>();
        constants->values = {{"game/message_server_url", s_server->url("/get_messages")},
                             {"net/ca_bundle", s_certs->path("ca.pem")},
                             // The longest the game allows: no request here is meant to time out.
                             {"net/connect_timeout_ms", "30000"},
                             {"net/timeout_ms", "120000"}};
        // The default reply: message "Hi" with 10 stars and 500 coins, which the first test
        // expects granted.
        canned(200, R"({"messages":{"msg":"Hi","gift":"10S;500M"}})");
        // The server's log spans the whole suite, so each test counts its message requests
        // relative to this size.
        before = recorded().Size();
    }
    void TearDown() override
    {
        // The shell goes down before the constants it was started with are released.
        MainMenuTest::TearDown();
        constants.reset();
    }

    /** A request of the test's own to the server (trusting the test CA), awaited. */
    static std::vector<char> control(const char* path, const cHttpClient::FormFields* form)
    {
        // A client of its own that trusts the test CA, independent of the game's client and of the
        // constants above.
        cHttpClient::Config config;
        config.caFile = s_certs->path("ca.pem");
        cHttpClient client(config);
        struct Done {
            bool done = false;
            std::vector<char> reply;
        } done;
        // A capture-free lambda, so it converts to the plain callback pointer; the Done struct
        // travels through the context pointer.
        const auto record = [](cHttpClient::cRequest*, const std::vector<char>& reply, void* context) {
            auto* d = static_cast<Done*>(context);
            d->done = true;
            d->reply = reply;
        };
        // A nonzero return counts as a failure; the loop then waits out the full limit because
        // done never turns true.
        EXPECT_EQ(client.get(s_server->url(path).c_str(), 0, form, record, &done), 0);
        const std::uint32_t start = Platform::tickCountMs();
        // Polls every 2 ms; the unsigned difference of tick counts stays correct even if the
        // 32-bit counter wraps between the two reads.
        while (!done.done && Platform::tickCountMs() - start < kLimitMs) {
            client.update();
            Platform::sleepMs(2);
        }
        EXPECT_TRUE(done.done);
        return done.reply;
    }
    /** The reply to the next requests; held ones wait for release(). */
    static void canned(int status, const std::string& body, bool held = false)
    {
        // The server takes the reply as form fields: status code, body, and "1" to hold it until
        // release() or "0" to answer at once.
        const cHttpClient::FormFields form = {{"status", std::to_string(status)}, {"body", body}, {"hold", held ? "1" : "0"}};
        control("/canned", &form);
    }
    /** Lets the held reply go. */
    static void release() { control("/release/messages", nullptr); }
    /** Every request the server recorded, oldest first. */
    rapidjson::Value recorded()
    {
        // A reply that is not a JSON array yields an empty array, so Size() is 0 rather than an
        // error; an array is deep-copied with the log's allocator.
        Engine::parseServerReply(control("/recorded", nullptr), log);
        return log.IsArray() ? rapidjson::Value(log, log.GetAllocator()) : rapidjson::Value(rapidjson::kArrayType);
    }
    /** Frames until the condition holds (bounded). */
    bool runUntil(const std::function<bool()>& done)
    {
        // Same bound as control(): false after kLimitMs, so callers wrap it in ASSERT_TRUE.
        const std::uint32_t start = Platform::tickCountMs();
        while (!done()) {
            if (Platform::tickCountMs() - start > kLimitMs)
                return false;
            // One full shell frame lets the menu's HTTP client move its request along.
            frame();
            Platform::sleepMs(2);
        }
        return true;
    }
    static bool giftShown() { return g_mainMenu != nullptr && g_mainMenu->getGiftDialog() != nullptr; }
    static bool requestSettled()
    {
        // Settled means either no client at all, as after an unload, or a client with nothing
        // pending, as after a reply or a failure.
        return g_mainMenu != nullptr && (g_mainMenu->getHttpClient() == nullptr || g_mainMenu->getHttpClient()->pendingCount() == 0);
    }

    // Static so that every test of the suite reuses the servers started once in SetUpTestSuite.
    static inline std::unique_ptr<NetTest::cTestCertificates> s_certs;
    static inline std::unique_ptr<NetTest::cTestServer> s_server;
    static inline std::unique_ptr<NetTest::cTestServer> s_rogue;
    static inline std::unique_ptr<NetTest::cTestServer> s_otherHost;
    std::unique_ptr<cMenuConstants> constants;
    // Holds the last parsed /recorded reply; recorded() copies out of it.
    rapidjson::Document log;
    rapidjson::SizeType before = 0;
};

TEST_F(MainMenuNet, EachLoadAfterAnUnloadSendsOneRequestAndTheOptionsNone)
{
    // The first load sends the request; the default reply grants 10 stars and 500 coins and opens
    // the gift dialog.
    start();
    ASSERT_TRUE(runUntil(giftShown));
    EXPECT_EQ(g_gameState->getStars(), 10);
    EXPECT_EQ(g_gameState->getCoins(), 500);
    const rapidjson::Value all = recorded();
    ASSERT_EQ(all.Size(), before + 1);
    const rapidjson::Value& request = all[before];
    EXPECT_STREQ(request["method"].GetString(), "POST");
    EXPECT_STREQ(request["path"].GetString(), "/get_messages");
    // The fields must arrive in this order: device_id, app_id, locale.
    ASSERT_EQ(request["order"].Size(), 3u);
    EXPECT_STREQ(request["order"][0].GetString(), "device_id");
    EXPECT_STREQ(request["order"][1].GetString(), "app_id");
    EXPECT_STREQ(request["order"][2].GetString(), "locale");
    EXPECT_STREQ(request["fields"]["device_id"].GetString(), "linux");
    EXPECT_STREQ(request["fields"]["app_id"].GetString(), "");
    EXPECT_STREQ(request["fields"]["locale"].GetString(), "de") << "from LANG";
    EXPECT_EQ(request["parts_with_file_or_type"].Size(), 0u) << "plain values without file names";

    // The gift dialog's button closes it before the options are opened.
    click(110, 110);
    ASSERT_FALSE(giftShown());
    // The options button; the next click brings the shell back, and five frames give any new
    // request time to reach the server.
    click(710, 510);
    ASSERT_TRUE(runUntilRunning(5));
    click(110, 110);
    ASSERT_TRUE(runUntilRunning(1));
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(recorded().Size(), before + 1) << "the options leave the menu loaded: no new request";

    // Play without a save leaves the menu; back loads it again, and that load sends a second
    // request.
    click(300, 300);
    ASSERT_TRUE(runUntilRunning(2));
    back();
    ASSERT_TRUE(runUntilRunning(1));
    ASSERT_TRUE(runUntil(giftShown));
    EXPECT_EQ(recorded().Size(), before + 2) << "back from the selection asks again";
}

TEST_F(MainMenuNet, UnloadingDuringASlowReplyDropsItAndTheNextLoadAsksAgain)
{
    // Held: the server records this request but answers only on release().
    canned(200, R"({"messages":{"msg":"slow","gift":"1S"}})", true);
    start();
    ASSERT_TRUE(runUntil([&] { return recorded().Size() == before + 1; })) << "the server holds the request";
    ASSERT_FALSE(giftShown());
    click(300, 300);
    ASSERT_TRUE(runUntilRunning(2));
    // Play unloaded the menu while the request was still held.
    EXPECT_EQ(g_mainMenu->getHttpClient(), nullptr) << "unloading deleted the client";
    // The held reply goes out to a client that no longer exists.
    canned(200, R"({"messages":{"msg":"fast","gift":"10S"}})");
    release();
    back();
    ASSERT_TRUE(runUntilRunning(1));
    ASSERT_TRUE(runUntil(giftShown));
    EXPECT_EQ(g_mainMenu->getGiftDialog()->getText()->getText(), L"fast");
    // 10 and not 11: the 1 star of the held reply never arrived at any client.
    EXPECT_EQ(g_gameState->getStars(), 10) << "the dropped reply granted nothing";
    EXPECT_EQ(recorded().Size(), before + 2);
    // Later frames must not let a late reply replace the shown message.
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(g_mainMenu->getGiftDialog()->getText()->getText(), L"fast");
}

TEST_F(MainMenuNet, TransportFailuresShowAndGrantNothing)
{
    // Each case is one request that the menu must treat as failed: no dialog and no stars.
    const struct {
        const char* name;
        std::string url;
        int status;
    } cases[] = {
        {"untrusted certificate", s_rogue->url("/get_messages"), 200},
        {"certificate for another host", s_otherHost->url("/get_messages"), 200},
        {"closed port", "https://127.0.0.1:" + std::to_string(NetTest::closedPort()) + "/get_messages", 200},
        {"redirect is not followed", s_server->url("/get_messages"), 302},
        {"error status", s_server->url("/get_messages"), 500},
        {"plain http", "http://127.0.0.1:" + std::to_string(s_server->port()) + "/get_messages", 200},
    };
    // The URL is swapped before start() so that this load uses it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        constants->values["game/message_server_url"] = c.url;
        canned(c.status, R"({"messages":{"msg":"Hi","gift":"10S"}})");
        start();
        // Waits until the request has failed or the client is gone; one more frame lets any reply
        // handling run before the checks.
        ASSERT_TRUE(runUntil(requestSettled));
        frame();
        EXPECT_FALSE(giftShown());
        EXPECT_EQ(g_gameState->getStars(), 0);
        // A fresh shell for each case, so stars start at 0 again.
        restart();
    }
}

} // namespace

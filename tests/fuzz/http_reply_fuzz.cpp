// The HTTP client's reply path on arbitrary replies: a TLS server on
// 127.0.0.1, in a thread of this program, answers each request with a status,
// a framing and a body taken from the input. The client must hand on exactly
// the body when the request succeeded and nothing otherwise, and refuse a
// body beyond its size cap; what it hands on goes to the server-reply parser.
//
// Input: byte 0 picks the status (200, 200, 404, 500), byte 1 the framing
// (exact length, chunked, until the server hangs up, a length that promises
// more than comes), the rest is the body.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/net/test_server.h"
#include "net/httpclient.h"

namespace {

constexpr size_t kCap = 256;

struct Reply {
    int status = 200;
    int framing = 0;
    std::string body;
};

class cTlsServer {
public:
    cTlsServer() : m_ctx(SSL_CTX_new(TLS_server_method()))
    {
        if (!m_certificates.ok() || m_ctx == nullptr ||
            SSL_CTX_use_certificate_chain_file(m_ctx, m_certificates.path("server.pem").c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(m_ctx, m_certificates.path("server.key").c_str(), SSL_FILETYPE_PEM) != 1)
            std::abort();
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(m_listener, 4) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        m_port = ntohs(address.sin_port);
        // Lives as long as the program: libFuzzer never returns from its loop.
        std::thread([this] { serve(); }).detach();
    }

    void setReply(Reply reply)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reply = std::move(reply);
    }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(m_port) + "/"; }
    std::string caFile() const { return m_certificates.path("ca.pem"); }

private:
    void serve()
    {
        for (;;) {
            const int peer = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (peer < 0)
                continue;
            // Only against a hung peer: a loaded machine may be slow over a handshake.
            timeval limit{60, 0};
            setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            setsockopt(peer, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
            SSL* tls = SSL_new(m_ctx);
            SSL_set_fd(tls, peer);
            if (SSL_accept(tls) == 1 && readRequest(tls)) {
                Reply reply;
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    reply = m_reply;
                }
                const std::string bytes = compose(reply);
                SSL_write(tls, bytes.data(), static_cast<int>(bytes.size()));
                SSL_shutdown(tls);
            }
            SSL_free(tls);
            close(peer);
        }
    }

    static bool readRequest(SSL* tls)
    {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            const int n = SSL_read(tls, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            request.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }

    static std::string compose(const Reply& reply)
    {
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nConnection: close\r\n";
        switch (reply.framing) {
        case 0:
            return out + "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n" + reply.body;
        case 1: {
            out += "Transfer-Encoding: chunked\r\n\r\n";
            for (size_t at = 0; at < reply.body.size(); at += 100) {
                const std::string chunk = reply.body.substr(at, 100);
                char size[16];
                std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
                out += size + chunk + "\r\n";
            }
            return out + "0\r\n\r\n";
        }
        case 2:
            return out + "\r\n" + reply.body;
        default:
            return out + "Content-Length: " + std::to_string(reply.body.size() + 10) + "\r\n\r\n" + reply.body;
        }
    }

    NetTest::cTestCertificates m_certificates;
    SSL_CTX* m_ctx;
    int m_listener = -1;
    int m_port = 0;
    std::mutex m_mutex;
    Reply m_reply;
};

struct Outcome {
    bool done = false;
    Engine::eHttpResult result = Engine::eHttpResult::pending;
    long status = 0;
    std::vector<char> reply;
};

void onDone(Engine::cHttpClient::cRequest* request, const std::vector<char>& reply, void* context)
{
    auto* outcome = static_cast<Outcome*>(context);
    outcome->done = true;
    outcome->result = request->m_result;
    outcome->status = request->m_httpStatus;
    outcome->reply = reply;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static cTlsServer server;
    static const int statuses[4] = {200, 200, 404, 500};
    Reply reply;
    reply.status = size > 0 ? statuses[data[0] % 4] : 200;
    reply.framing = size > 1 ? data[1] % 4 : 0;
    if (size > 2)
        reply.body.assign(reinterpret_cast<const char*>(data) + 2, size - 2);
    server.setReply(reply);

    Engine::cHttpClient::Config config;
    config.caFile = server.caFile();
    // No input makes the server keep the client waiting, so the limits only
    // guard against a hang, and a loaded machine never reaches them.
    config.connectTimeoutMs = 60000;
    config.timeoutMs = 60000;
    config.maxReplyBytes = kCap;
    Engine::cHttpClient client(config);
    Outcome outcome;
    if (client.get(server.url().c_str(), 1, nullptr, onDone, &outcome) != 0)
        std::abort();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!outcome.done && std::chrono::steady_clock::now() < deadline) {
        client.update();
        if (!outcome.done)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!outcome.done)
        std::abort(); // the client never finished the request

    const bool honest = reply.framing != 3;
    const bool fits = reply.body.size() <= kCap;
    if (outcome.result == Engine::eHttpResult::ok) {
        // Handed on: exactly the body, within the cap, of a 200.
        if (outcome.status != 200 || !fits || std::string(outcome.reply.begin(), outcome.reply.end()) != reply.body)
            std::abort();
    } else if (!outcome.reply.empty()) {
        std::abort(); // an error page or a cut-off body is never handed on
    }
    if (!fits && honest && outcome.result != Engine::eHttpResult::replyTooLarge)
        std::abort();
    if (fits && honest && reply.status == 200 && outcome.result != Engine::eHttpResult::ok)
        std::abort();

    if (outcome.result == Engine::eHttpResult::ok) {
        rapidjson::Document document;
        Engine::parseServerReply(outcome.reply, document);
    }
    return 0;
}

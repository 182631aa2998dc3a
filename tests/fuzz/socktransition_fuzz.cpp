// The request-and-answer transport's reply handling on arbitrary bytes from
// the server: a loopback server takes the connection, sends the input and
// hangs up. The first framed packet answers the first exchange, the next one
// the regular request, the rest arrives unsolicited. Whatever comes, the
// transport reads it or gives the request up, and nothing crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/socket.h>

#include "net/socket.h"
#include "net/socktransition.h"

namespace {

int64_t g_now = 0;
int64_t fakeClock() { return g_now; }

// What a game callback does with an answer: read typed values out of it.
void readAnswer(Engine::cSockTransition::cRecvPacket& answer)
{
    uint8_t status = 0;
    uint32_t number = 0;
    std::string text;
    std::u16string wide;
    double real = 0;
    answer.seek(0);
    answer << status << number << text << wide << real;
}

void onAnswer(uint32_t, uint32_t, Engine::cSockTransition::cRecvPacket* answer, int)
{
    if (answer != nullptr)
        readAnswer(*answer);
}

void onServerError(uint8_t, Engine::cSockTransition::cRecvPacket& answer) { readAnswer(answer); }

Engine::cSocket& listener()
{
    static Engine::cSocket socket = [] {
        Engine::cSocket s(AF_INET, SOCK_STREAM, 0);
        s.setReuseAddress(true);
        if (!s.bind(Engine::cNetAddrIn(0x7F000001u, 0)) || !s.listen(8) || !s.setNonBlocking(true))
            std::abort();
        return s;
    }();
    return socket;
}

uint16_t listenerPort()
{
    Engine::cNetAddrIn bound;
    listener().getLocalAddress(bound);
    return bound.getPort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool once = [] {
        // The transport goes through a proxy named in the environment; here it talks straight to the server.
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY"})
            unsetenv(name);
        Engine::cSockTransition::s_clock = fakeClock;
        return true;
    }();
    (void)once;

    Engine::cSockTransition transport;
    transport.m_serverErrorCallback = onServerError;
    transport.readProxySettings("127.0.0.1", listenerPort());
    for (int i = 0; i < 2; ++i) {
        auto& request = transport.addRequest(1, static_cast<uint32_t>(i), false, onAnswer, false);
        uint32_t body = 0x01020304;
        request << body;
    }

    bool served = false;
    for (int step = 0; step < 400 && transport.getQueueSize() > 0; ++step) {
        transport.update(0.1f);
        if (!served) {
            Engine::cSocket peer = listener().accept();
            if (peer.isValid()) {
                if (size > 0)
                    peer.sendAll(data, static_cast<int>(size));
                peer.shutdown(SHUT_WR);
                peer.close();
                served = true;
            }
        }
        // A second of the transport's clock every few steps: a silent peer times out.
        if (step % 8 == 7)
            ++g_now;
    }
    // Unsolicited bytes left after the requests.
    for (int step = 0; step < 8; ++step)
        transport.update(0.1f);
    transport.stop();
    // Connections the transport opened again after a failure wait unanswered: drop them.
    for (Engine::cSocket extra = listener().accept(); extra.isValid(); extra = listener().accept())
        extra.close();
    return 0;
}

#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "net/sockpacket.h"
#include "singleton.h"

namespace Engine {

/**
 * Request-and-answer transport over one TCP connection: queued requests go
 * out one at a time, each answer (a length-framed packet) reaches the
 * request's callback. Connects on demand, times out silent peers after 15 s,
 * reports broken connections and takes unsolicited packets while idle.
 * Pumped once per frame through update().
 */
class cSockTransition final : public cSingleton<cSockTransition> {
public:
    class cRecvPacket;
    /** Status 1: answered (or finished); -1: no answer. */
    using RequestCallback = void (*)(uint32_t context1, uint32_t context2, cRecvPacket* answer, int status);

    class cSendPacket : public cSockSendPacket {
    public:
        uint32_t m_context1 = 0;
        uint32_t m_context2 = 0;
        RequestCallback m_callback = nullptr;
        int64_t m_startTime = 0;
    };

    class cRecvPacket : public cSockRecvPacket {
    public:
        int64_t m_waitStart = 0;
    };

    struct cRequest {
        cSendPacket m_request;
        cSendPacket m_connectRequest;
        cRecvPacket m_answer;
        bool m_sent = false;
        bool m_viaProxy = false;
        bool m_connectRequestSent = false;
        bool m_clockAtConnect = false;
        bool m_requeue = false;
        int64_t m_connectedAt = 0;
        bool m_connectionConfirmed = false;
        std::string m_tag;
    };

    using RequeueCallback = void (*)(const cRequest& copy);
    using ConnectionErrorCallback = void (*)(bool connectionLost);
    using ServerErrorCallback = void (*)(uint8_t status, cRecvPacket& answer);

    static constexpr int64_t kTimeoutSeconds = 15;
    static constexpr int kMaxSamples = 10;

    cSockTransition();
    ~cSockTransition() override;

    /** Sets the destination (a dotted IPv4 address), reads the proxy settings, empties the queue and activates. */
    void readProxySettings(const std::string& host, uint16_t port);
    /** Queues a request at the back and returns its packet for the caller to write. */
    cSendPacket& addRequest(uint32_t context1, uint32_t context2, bool requeue, RequestCallback callback, bool clockAtConnect);
    /** The same at the front of the queue. */
    cSendPacket& addRequestFront(uint32_t context1, uint32_t context2, bool requeue, RequestCallback callback, bool clockAtConnect);
    /** One step of the exchange; deltaTime is the frame's scaled step in seconds. */
    void update(float deltaTime);
    void stop();

    float getAverageRoundTrip() const { return m_averageRoundTrip; }
    size_t getQueueSize() const { return m_queue.size(); }
    bool isActive() const { return m_active; }
    bool isUsingProxy() const { return m_useProxy; }
    const std::string& getProxyHost() const { return m_proxyHost; }
    int32_t getProxyPort() const { return m_proxyPort; }

    /** Seconds since 1970; replaceable so tests can move time. */
    static int64_t (*s_clock)();

    RequeueCallback m_requeueCallback = nullptr;
    ConnectionErrorCallback m_connectionErrorCallback = nullptr;
    ServerErrorCallback m_serverErrorCallback = nullptr;
    std::string m_tag;

private:
    cSendPacket& queueRecord(bool front, uint32_t context1, uint32_t context2, bool requeue, RequestCallback callback, bool clockAtConnect);
    void connectFor(cRequest& record);
    void firstExchange(cRequest& record);
    void regularExchange(cRequest& record);
    void receiveIdle();
    void handleAnswer(uint32_t context1, uint32_t context2, RequestCallback callback, cRecvPacket* answer, int status);
    void onTimeout();
    /** After the front request's callback was told it has no answer: it leaves the queue, or goes with the requeue. */
    void dropAnswered(bool requeue);
    void connectionError(int error);
    void requeueFront();
    void addSample(float seconds);
    void recomputeAverage();
    void closeSocket();
    void emptyQueue() { m_queue.clear(); }
    static int64_t now() { return s_clock(); }

    std::list<cRequest> m_queue;
    cSocket m_socket;
    uint16_t m_port = 0;
    std::string m_host;
    int32_t m_proxyPort = 0;
    std::string m_proxyHost;
    bool m_useProxy = false;
    bool m_firstExchangeDone = false;
    bool m_firstRequestSent = false;
    bool m_receivingIdle = false;
    cRecvPacket m_idlePacket;
    bool m_active = false;
    int m_sampleCount = 0;
    float m_samples[kMaxSamples] = {};
    float m_averageRoundTrip = 0.0f;
    float m_averageCountdown = 5.0f;
    float m_averagePeriod = 5.0f;
};

} // namespace Engine

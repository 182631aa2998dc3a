#include "net/socktransition.h"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace Engine {

namespace {

int64_t systemSeconds()
{
    return static_cast<int64_t>(std::time(nullptr));
}

bool isBenign(int error)
{
    return error == 0 || error == SockError::kWouldBlock;
}

// host[:port] out of a proxy variable such as "http://user:secret@proxy:3128/".
bool proxyFromEnvironment(std::string& host, int32_t& port)
{
    const char* names[] = {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY"};
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0')
            continue;
        std::string text = value;
        if (const size_t scheme = text.find("://"); scheme != std::string::npos)
            text.erase(0, scheme + 3);
        if (const size_t slash = text.find('/'); slash != std::string::npos)
            text.erase(slash);
        if (const size_t at = text.rfind('@'); at != std::string::npos)
            text.erase(0, at + 1);
        const size_t colon = text.find(':');
        host = text.substr(0, colon);
        port = 0;
        if (colon != std::string::npos) {
            const std::string digits = text.substr(colon + 1);
            std::from_chars(digits.data(), digits.data() + digits.size(), port);
        }
        return !host.empty();
    }
    return false;
}

} // namespace

int64_t (*cSockTransition::s_clock)() = systemSeconds;

cSockTransition::cSockTransition() = default;

cSockTransition::~cSockTransition()
{
    closeSocket();
    emptyQueue();
}

void cSockTransition::readProxySettings(const std::string& host, uint16_t port)
{
    m_useProxy = false;
    m_firstExchangeDone = false;
    m_firstRequestSent = false;
    m_host = host;
    m_port = port;
    emptyQueue();
    m_proxyHost.clear();
    m_proxyPort = 0;
    m_useProxy = proxyFromEnvironment(m_proxyHost, m_proxyPort);
    closeSocket();
    m_active = true;
    m_receivingIdle = false;
}

cSockTransition::cSendPacket& cSockTransition::queueRecord(bool front, uint32_t context1, uint32_t context2,
                                                           bool requeue, RequestCallback callback, bool clockAtConnect)
{
    cRequest& r = front ? m_queue.emplace_front() : m_queue.emplace_back();
    r.m_request.m_context1 = context1;
    r.m_request.m_context2 = context2;
    r.m_request.m_callback = callback;
    r.m_requeue = requeue;
    r.m_clockAtConnect = clockAtConnect;
    r.m_viaProxy = m_useProxy;
    r.m_tag = m_tag;
    return r.m_request;
}

cSockTransition::cSendPacket& cSockTransition::addRequest(uint32_t context1, uint32_t context2, bool requeue,
                                                          RequestCallback callback, bool clockAtConnect)
{
    return queueRecord(false, context1, context2, requeue, callback, clockAtConnect);
}

cSockTransition::cSendPacket& cSockTransition::addRequestFront(uint32_t context1, uint32_t context2, bool requeue,
                                                               RequestCallback callback, bool clockAtConnect)
{
    return queueRecord(true, context1, context2, requeue, callback, clockAtConnect);
}

void cSockTransition::update(float deltaTime)
{
    if (!m_active)
        return;
    if (!m_queue.empty() && !m_receivingIdle) {
        cRequest& r = m_queue.front();
        if (!m_socket.isValid()) {
            connectFor(r);
            r.m_connectRequest.setSocket(&m_socket);
            r.m_request.m_startTime = r.m_connectRequest.m_startTime = now();
        }
        if (!r.m_request.getSocket().isValid()) {
            r.m_request.setSocket(&m_socket);
            r.m_answer.setSocket(&m_socket);
            r.m_connectRequest.setSocket(&m_socket);
            r.m_request.m_startTime = r.m_connectRequest.m_startTime = now();
            r.m_sent = false;
            r.m_connectionConfirmed = false;
        }
        if (!m_firstExchangeDone)
            firstExchange(r);
        else
            regularExchange(r);
    } else {
        receiveIdle();
    }
    m_averageCountdown -= deltaTime;
    if (m_averageCountdown <= 0.0f)
        recomputeAverage();
}

void cSockTransition::stop()
{
    closeSocket();
    emptyQueue();
    m_active = false;
}

void cSockTransition::connectFor(cRequest& r)
{
    m_socket.create(AF_INET, SOCK_STREAM, 0);
    m_socket.setNonBlocking(true);
    m_socket.setOption(IPPROTO_TCP, TCP_NODELAY, 1);
    cNetAddrIn address;
    if (address.setHostAndPort(m_host, m_port))
        m_socket.connect(address);
    r.m_request.setSocket(&m_socket);
    r.m_answer.setSocket(&m_socket);
    if (r.m_viaProxy) {
        r.m_connectRequest.reset();
        const std::string line = "CONNECT " + m_host + ":" + std::to_string(m_port) + " HTTP/1.0\r\n\r\n";
        r.m_connectRequest.writeRaw(line.c_str());
        r.m_connectRequest.setSocket(&m_socket);
        r.m_connectRequestSent = false;
        r.m_connectRequest.m_startTime = now();
        if (r.m_clockAtConnect)
            r.m_request.m_startTime = now();
    } else {
        r.m_request.m_startTime = now();
    }
    r.m_connectedAt = now();
    r.m_connectionConfirmed = false;
}

void cSockTransition::firstExchange(cRequest& r)
{
    const cSendPacket& req = r.m_request;
    if (!m_firstRequestSent) {
        if (m_socket.waitWritable(0, 0)) {
            const int result = r.m_request.send();
            const int error = r.m_request.getSocket().getLastError();
            if (result == 1) {
                m_firstRequestSent = true;
                r.m_answer.reset();
                r.m_answer.setSocket(&m_socket);
                r.m_answer.m_waitStart = now();
            } else if (result == -1 || !isBenign(error)) {
                m_firstExchangeDone = true;
                closeSocket();
                handleAnswer(req.m_context1, req.m_context2, req.m_callback, nullptr, 1);
            }
        } else if (!isBenign(m_socket.getLastError()) || now() - req.m_startTime >= kTimeoutSeconds) {
            m_firstExchangeDone = true;
            const bool requeue = r.m_requeue;
            handleAnswer(req.m_context1, req.m_context2, req.m_callback, nullptr, -1);
            closeSocket();
            dropAnswered(requeue);
        }
        return;
    }
    bool finished = false;
    if (m_socket.isReadable()) {
        const int result = r.m_answer.receive();
        if (result == 1) {
            finished = true;
            if (r.m_answer.getLength() == 1)
                m_useProxy = false;
        } else if (result == -1 || !isBenign(r.m_answer.getSocket().getLastError())) {
            finished = true;
        }
    }
    if (!finished && now() - r.m_answer.m_waitStart >= kTimeoutSeconds)
        finished = true;
    if (finished) {
        m_firstExchangeDone = true;
        handleAnswer(req.m_context1, req.m_context2, req.m_callback, nullptr, 1);
    }
}

void cSockTransition::regularExchange(cRequest& r)
{
    const cSendPacket& req = r.m_request;
    if (!r.m_sent) {
        if (m_socket.waitWritable(0, 0)) {
            r.m_connectionConfirmed = true;
            const int result = r.m_request.send();
            if (result == 1) {
                r.m_sent = true;
                r.m_answer.reset();
                r.m_answer.setSocket(&m_socket);
                r.m_answer.m_waitStart = now();
            } else if (result == -1 || !isBenign(r.m_request.getSocket().getLastError())) {
                connectionError(r.m_request.getSocket().getLastError());
            }
        } else if (now() - req.m_startTime >= kTimeoutSeconds) {
            onTimeout();
        }
        return;
    }
    if (m_socket.isReadable()) {
        const int result = r.m_answer.receive();
        if (result == 1) {
            if (req.m_callback == nullptr)
                return; // waits until it times out
            if (r.m_answer.getLength() == 0) {
                // The peer closed without an answer.
                const bool requeue = r.m_requeue;
                handleAnswer(req.m_context1, req.m_context2, req.m_callback, nullptr, -1);
                dropAnswered(requeue);
            } else {
                handleAnswer(req.m_context1, req.m_context2, req.m_callback, &r.m_answer, 1);
            }
        } else if (result == -1 || !isBenign(r.m_answer.getSocket().getLastError())) {
            connectionError(r.m_answer.getSocket().getLastError());
        }
    } else if (now() - r.m_answer.m_waitStart >= kTimeoutSeconds) {
        onTimeout();
    }
}

void cSockTransition::receiveIdle()
{
    m_receivingIdle = true;
    if (!m_idlePacket.getSocket().isValid()) {
        m_idlePacket.setSocket(&m_socket);
        m_idlePacket.reset();
    }
    if (!m_socket.isValid() || !m_socket.isReadable()) {
        m_receivingIdle = m_idlePacket.hasBegun();
        return;
    }
    const int result = m_idlePacket.receive();
    if (result == 0) {
        m_receivingIdle = m_idlePacket.hasBegun();
        return;
    }
    m_receivingIdle = false;
    if (result == -1) {
        closeSocket();
        return;
    }
    if (m_idlePacket.getLength() == 0) {
        // The peer's order to close.
        handleAnswer(0, 0, nullptr, nullptr, -1);
        return;
    }
    // An unsolicited packet only ever reaches the server-error callback; it
    // never completes a queued request.
    uint8_t status = 0;
    m_idlePacket.serialize(&status, 1);
    if (status != 0 && m_serverErrorCallback != nullptr)
        m_serverErrorCallback(status, m_idlePacket);
}

void cSockTransition::handleAnswer(uint32_t context1, uint32_t context2, RequestCallback callback,
                                   cRecvPacket* answer, int status)
{
    if (status == 1 && answer != nullptr) {
        uint8_t first = 0;
        answer->serialize(&first, 1);
        if (first != 0) {
            if (m_serverErrorCallback != nullptr)
                m_serverErrorCallback(first, *answer);
            answer->reset();
            return;
        }
    }
    if (callback != nullptr)
        callback(context1, context2, answer, status);
    if (status == 1) {
        if (!m_queue.empty()) {
            addSample(static_cast<float>(now() - m_queue.front().m_request.m_startTime));
            m_queue.pop_front();
        }
    } else {
        if (!m_queue.empty())
            addSample(static_cast<float>(now() - m_queue.front().m_request.m_startTime));
        closeSocket();
    }
}

void cSockTransition::onTimeout()
{
    const cSendPacket& req = m_queue.front().m_request;
    const bool requeue = m_queue.front().m_requeue;
    if (req.m_callback != nullptr)
        req.m_callback(req.m_context1, req.m_context2, nullptr, -1);
    closeSocket();
    dropAnswered(requeue);
}

void cSockTransition::dropAnswered(bool requeue)
{
    // A request's callback runs once: a request told "no answer" leaves the
    // queue (or goes to its owner with the requeue), so that a later answer
    // or a reconnection never calls it again.
    if (m_queue.empty())
        return;
    if (requeue)
        requeueFront();
    else
        m_queue.pop_front();
}

void cSockTransition::requeueFront()
{
    const cRequest copy = m_queue.front();
    emptyQueue();
    if (m_requeueCallback != nullptr)
        m_requeueCallback(copy);
}

void cSockTransition::connectionError(int error)
{
    const bool lost = SockError::isConnectionLost(error);
    closeSocket();
    emptyQueue();
    if (m_connectionErrorCallback != nullptr)
        m_connectionErrorCallback(lost);
}

void cSockTransition::addSample(float seconds)
{
    if (m_sampleCount < kMaxSamples)
        m_samples[m_sampleCount++] = seconds;
    else
        recomputeAverage();
}

void cSockTransition::recomputeAverage()
{
    float sum = 0.0f;
    int count = m_sampleCount;
    for (int i = 0; i < m_sampleCount; ++i)
        sum += m_samples[i];
    if (!m_queue.empty() && m_queue.front().m_connectionConfirmed) {
        sum += static_cast<float>(now() - m_queue.front().m_request.m_startTime);
        ++count;
    }
    if (count > 0)
        m_averageRoundTrip = sum / static_cast<float>(count);
    m_averageCountdown = m_averagePeriod;
    m_sampleCount = 0;
}

void cSockTransition::closeSocket()
{
    m_socket.close();
    // Packets hold copies of the handle: forget them so a reused descriptor
    // number is never read or written through a stale copy.
    m_idlePacket.setSocket(nullptr);
    for (cRequest& r : m_queue) {
        r.m_request.setSocket(nullptr);
        r.m_answer.setSocket(nullptr);
        r.m_connectRequest.setSocket(nullptr);
    }
}

} // namespace Engine

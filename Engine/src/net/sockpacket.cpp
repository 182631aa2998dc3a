#include "net/sockpacket.h"

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {
constexpr size_t kInitialBuffer = 1024;
}

cSockSendPacket::cSockSendPacket() : iArch(kStoring), m_buffer(kInitialBuffer) {}

void cSockSendPacket::serialize(void* bytes, uint32_t count)
{
    if (count == 0)
        return;
    if (static_cast<size_t>(m_position) + count > m_buffer.size())
        m_buffer.resize(static_cast<size_t>(m_position) + count + 256);
    std::memcpy(m_buffer.data() + m_position, bytes, count);
    m_position += count;
    m_length = std::max(m_length, m_position);
}

void cSockSendPacket::seek(uint32_t position)
{
    if (position >= m_buffer.size())
        m_buffer.resize(static_cast<size_t>(position) + 256);
    m_position = position;
}

int cSockSendPacket::send()
{
    while (m_sent < m_length) {
        const int n = m_socket.send(m_buffer.data() + m_sent, static_cast<int>(m_length - m_sent));
        if (n == 0)
            return 0;
        if (n < 0) {
            const int e = m_socket.getLastError();
            return (e == SockError::kNotConnected || e == SockError::kConnReset) ? -1 : 0;
        }
        m_sent += static_cast<uint32_t>(n);
    }
    return 1;
}

void cSockSendPacket::reset()
{
    m_buffer.assign(kInitialBuffer, 0);
    m_position = m_sent = m_length = 0;
}

void cSockSendPacket::setSocket(const cSocket* socket)
{
    if (socket != nullptr)
        m_socket = *socket;
    else
        m_socket.invalidate();
}

cSockRecvPacket::cSockRecvPacket() : iArch(kLoading), m_buffer(kInitialBuffer) {}

int cSockRecvPacket::complete()
{
    m_length = m_received;
    m_readPosition = 0;
    m_received = 0;
    m_headerCount = 0;
    m_inBody = false;
    m_state = kComplete;
    return 1;
}

int cSockRecvPacket::receive()
{
    const bool inHeader = !m_inBody;
    const int n = inHeader
        ? m_socket.recv(m_header + m_headerCount, static_cast<int>(2 - m_headerCount))
        : m_socket.recv(m_buffer.data() + m_received, static_cast<int>(m_length - m_received));
    if (n < 0)
        return m_socket.getLastError() == SockError::kConnReset ? -1 : 0;
    if (n == 0) {
        // Closed between packets: an empty packet, the peer's order to close.
        // Closed inside a header or body: the answer is cut off, so the
        // connection is reported broken rather than the fragment delivered.
        if (m_headerCount == 0 && !m_inBody)
            return complete();
        m_socket.setLastError(SockError::kConnReset);
        return -1;
    }
    if (inHeader) {
        m_headerCount += static_cast<uint32_t>(n);
        if (m_headerCount == 2) {
            m_headerCount = 0;
            m_length = static_cast<uint32_t>(m_header[0]) | (static_cast<uint32_t>(m_header[1]) << 8);
            m_received = 0;
            // A zero length announces nothing: the next two bytes are a new header.
            m_inBody = m_length != 0;
            m_buffer.resize(m_length);
        }
        return 0;
    }
    m_received += static_cast<uint32_t>(n);
    if (m_received < m_length)
        return 0;
    return complete();
}

void cSockRecvPacket::serialize(void* bytes, uint32_t count)
{
    const uint32_t available = m_length - std::min(m_readPosition, m_length);
    const uint32_t n = std::min(count, available);
    if (n > 0)
        std::memcpy(bytes, m_buffer.data() + m_readPosition, n);
    m_readPosition += n;
    if (m_readPosition >= m_length)
        m_state = kConsumed;
}

void cSockRecvPacket::seek(uint32_t position)
{
    m_readPosition = m_length == 0 ? 0 : std::min(position, m_length - 1);
}

void cSockRecvPacket::takeReceived()
{
    complete();
}

void cSockRecvPacket::reset()
{
    m_buffer.assign(kInitialBuffer, 0);
    m_received = m_length = m_readPosition = 0;
    m_headerCount = 0;
    m_inBody = false;
}

void cSockRecvPacket::setSocket(const cSocket* socket)
{
    if (socket != nullptr)
        m_socket = *socket;
    else
        m_socket.invalidate();
}

} // namespace Engine

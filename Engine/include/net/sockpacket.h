#pragma once

#include <cstdint>
#include <vector>

#include "net/arch.h"
#include "net/socket.h"

namespace Engine {

/** Collects the bytes of a request and sends them over a non-blocking socket (no framing added). */
class cSockSendPacket : public iArch {
public:
    cSockSendPacket();

    void serialize(void* bytes, uint32_t count) override;
    uint32_t getPosition() const override { return m_position; }
    uint32_t getLength() const override { return m_length; }
    void seek(uint32_t position) override;

    /** 1 when everything is sent, 0 to try again later, -1 when the connection is gone. */
    int send();
    void reset();
    void setSocket(const cSocket* socket);
    const cSocket& getSocket() const { return m_socket; }
    cSocket& getSocket() { return m_socket; }
    const uint8_t* bytes() const { return m_buffer.data(); }
    size_t capacity() const { return m_buffer.size(); }

private:
    std::vector<uint8_t> m_buffer;
    uint32_t m_position = 0;
    uint32_t m_sent = 0;
    uint32_t m_length = 0;
    cSocket m_socket;
};

/**
 * Receives one packet framed by a 2-byte little-endian body length and serves
 * its body to the archive operations.
 */
class cSockRecvPacket : public iArch {
public:
    enum State { kComplete = 1, kConsumed = 2 };

    cSockRecvPacket();

    /** 1 when a whole packet is there, 0 while incomplete, -1 when the connection broke. */
    int receive();
    void serialize(void* bytes, uint32_t count) override;
    uint32_t getPosition() const override { return m_readPosition; }
    uint32_t getLength() const override { return m_length; }
    void seek(uint32_t position) override;
    /** Takes the bytes received so far as a complete packet. */
    void takeReceived();
    void reset();
    void setSocket(const cSocket* socket);
    const cSocket& getSocket() const { return m_socket; }
    cSocket& getSocket() { return m_socket; }
    int getState() const { return m_state; }
    /** Received bytes of a body not yet complete. */
    uint32_t getReceived() const { return m_received; }
    /** True once any byte of a packet (header included) has arrived. */
    bool hasBegun() const { return m_headerCount > 0 || m_inBody; }
    const uint8_t* body() const { return m_buffer.data(); }

private:
    int complete();

    std::vector<uint8_t> m_buffer;
    uint32_t m_received = 0;
    uint32_t m_length = 0; // body length of the packet being received or last completed
    uint32_t m_readPosition = 0;
    int m_state = kConsumed;
    cSocket m_socket;
    uint8_t m_header[2] = {0, 0};
    uint32_t m_headerCount = 0;
    bool m_inBody = false;
};

} // namespace Engine

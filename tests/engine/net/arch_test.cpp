/*
 * Checks the socket archive and address code over real loopback sockets. cSockSendPacket writes
 * values little-endian into a buffer that grows as needed. The test frames those bytes with a
 * two-byte little-endian length and sends them, and cSockRecvPacket, given a socket, collects the
 * frame when receive is called and then reads the values back with the same << operator.
 * cSocketPair provides the connected client and server. Further tests cover send-buffer growth,
 * dotted address parsing and errors, socket close, and reads that run past the end of a packet.
 */
#include "net/sockpacket.h"
#include "net/socket.h"

#include <cstring>
#include <limits>
#include <sys/socket.h>

#include <gtest/gtest.h>

using Engine::cNetAddrIn;
using Engine::cSockRecvPacket;
using Engine::cSockSendPacket;

namespace {

// A connected pair of TCP sockets on the loopback interface.
struct cSocketPair {
    Engine::cSocket client;
    Engine::cSocket server;
    cSocketPair()
    {
        Engine::cSocket listener(AF_INET, SOCK_STREAM, 0);
        cNetAddrIn any(0x7F000001u, 0);
        EXPECT_TRUE(listener.bind(any));
        EXPECT_TRUE(listener.listen(1));
        cNetAddrIn bound;
        EXPECT_TRUE(listener.getLocalAddress(bound));
        client.create(AF_INET, SOCK_STREAM, 0);
        EXPECT_TRUE(client.connect(bound));
        // The connect above is already queued in the backlog of 1, so accept returns the server
        // end; the listener is no longer needed after that.
        server = listener.accept();
        listener.close();
    }
    ~cSocketPair()
    {
        client.close();
        server.close();
    }
};

} // namespace

TEST(Archive, EveryValueTypeRoundTrips)
{
    cSockSendPacket out;
    bool b = true;
    char c = 'x';
    unsigned char uc = 200;
    int16_t s16 = -12345;
    uint16_t u16 = 54321;
    char16_t w = u'\u20AC';
    int32_t s32 = -123456789;
    uint32_t u32 = 4000000000u;
    float f = 1.5f;
    int64_t s64 = std::numeric_limits<int64_t>::min();
    uint64_t u64 = 0x0123456789ABCDEFull;
    double d = -2.25;
    std::pair<uint32_t, uint32_t> pr{7, 9};
    std::string text = "abc";
    std::u16string wide = u"h\u00e9llo";
    // Every type is written in one pass, so the read below must use the same order.
    out << b << c << uc << s16 << u16 << w << s32 << u32 << f << s64 << u64 << d << pr << text << wide;

    // 1+1+1+2+2+2+4+4+4+8+8+8+8 fixed bytes, then 4+3 and 4+2*5.
    EXPECT_EQ(out.getLength(), 53u + 7u + 14u);
    const uint8_t* bytes = out.bytes();
    // bytes[0..2] are bool, char and unsigned char, so index 3 starts s16; -12345 is 0xCFC7, with
    // low byte 0xC7.
    EXPECT_EQ(bytes[3], 0xC7); // -12345 little-endian low byte
    // The narrow string starts at offset 53 with a four-byte count and no terminator.
    EXPECT_EQ(std::memcmp(bytes + 53, "\x03\x00\x00\x00" "abc", 7), 0);

    // Play the bytes back over a real connection so the receive path is the one used.
    cSocketPair pair;
    const uint16_t len = static_cast<uint16_t>(out.getLength());
    // The frame header is the body length as two little-endian bytes.
    const uint8_t header[2] = {static_cast<uint8_t>(len & 0xFF), static_cast<uint8_t>(len >> 8)};
    ASSERT_TRUE(pair.server.sendAll(header, 2));
    ASSERT_TRUE(pair.server.sendAll(bytes, len));
    cSockRecvPacket in;
    in.setSocket(&pair.client);
    int result = 0;
    // receive is retried up to ten times, since the bytes may not all have arrived; the test takes
    // a result of 1 to mean a whole packet is ready.
    for (int i = 0; i < 10 && result != 1; ++i)
        result = in.receive();
    ASSERT_EQ(result, 1);

    bool b2 = false;
    char c2 = 0;
    unsigned char uc2 = 0;
    int16_t s16b = 0;
    uint16_t u16b = 0;
    char16_t w2 = 0;
    int32_t s32b = 0;
    uint32_t u32b = 0;
    float f2 = 0;
    int64_t s64b = 0;
    uint64_t u64b = 0;
    double d2 = 0;
    std::pair<uint32_t, uint32_t> pr2;
    std::string text2 = "a much longer string";
    std::u16string wide2;
    in << b2 << c2 << uc2 << s16b << u16b << w2 << s32b << u32b << f2 << s64b << u64b << d2 << pr2 << text2 << wide2;
    EXPECT_EQ(b2, b);
    EXPECT_EQ(c2, c);
    EXPECT_EQ(uc2, uc);
    EXPECT_EQ(s16b, s16);
    EXPECT_EQ(u16b, u16);
    EXPECT_EQ(w2, w);
    EXPECT_EQ(s32b, s32);
    EXPECT_EQ(u32b, u32);
    EXPECT_EQ(f2, f);
    EXPECT_EQ(s64b, s64);
    EXPECT_EQ(u64b, u64);
    EXPECT_EQ(d2, d);
    EXPECT_EQ(pr2, pr);
    EXPECT_EQ(text2, "abc"); // a longer string is shortened to what was stored
    EXPECT_EQ(wide2, wide);
    // After every value has been read, the packet is at its end and in the consumed state.
    EXPECT_TRUE(in.isEnd());
    EXPECT_EQ(in.getState(), cSockRecvPacket::kConsumed);
}

TEST(Archive, SendPacketGrowsOnSeekAndWrite)
{
    cSockSendPacket out;
    // Seeking past the capacity grows the buffer to at least 2000 + 256 bytes.
    out.seek(2000);
    EXPECT_GE(out.capacity(), 2256u);
    uint32_t v = 1;
    out << v;
    EXPECT_EQ(out.getLength(), 2004u);
    out.seek(0);
    // Writing at 0 does not shrink the length, which stays at 2004.
    out << v;
    EXPECT_EQ(out.getLength(), 2004u); // the length is the highest end written
    // reset drops the length to 0 and the capacity back to 1024.
    out.reset();
    EXPECT_EQ(out.getLength(), 0u);
    EXPECT_EQ(out.capacity(), 1024u);
}

TEST(Addresses, DottedAddressWithPort)
{
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"127.0.0.1:80", true},
        {"127.0.0.1:", false},
        {"localhost:80", false},
        {"127.0.0.1:70000", false},
        {"127.0.0.1", false},
        {":80", false},
        {"", false},
    };
    // Only a numeric dotted address with a colon and a port that fits 16 bits is accepted.
    for (const Case& c : cases)
        EXPECT_EQ(cNetAddrIn::isDottedAddressWithPort(c.text), c.ok) << c.text;

    cNetAddrIn a("10.1.2.3:8080");
    EXPECT_EQ(a.getPort(), 8080);
    EXPECT_EQ(a.toDottedString(), "10.1.2.3");
    EXPECT_EQ(a.getAddress(), 0x0A010203u);
    try {
        // The constructor that takes a host and a port throws a C string instead of resolving a
        // name.
        cNetAddrIn bad("example.org", 80);
        FAIL() << "a host name is not a dotted address";
    } catch (const char* message) {
        EXPECT_STREQ(message, "0 == EDefaultAddress for cNetAddrIn");
    }
    EXPECT_FALSE(a.setPort(std::string("65536"))); // not a port, and no service of that name
    EXPECT_FALSE(a.setPort(std::string("")));
    // An empty host is accepted and sets the all-ones address.
    EXPECT_TRUE(a.setHost(""));
    EXPECT_EQ(a.getAddress(), 0xFFFFFFFFu);
    EXPECT_FALSE(a.setHost("1.2.3.x"));
}

TEST(Sockets, CloseAlwaysInvalidates)
{
    Engine::cSocket s;
    // A default socket has no handle, so close reports false.
    EXPECT_FALSE(s.close()); // nothing to close
    EXPECT_FALSE(s.isValid());
    ASSERT_TRUE(s.create(AF_INET, SOCK_STREAM, 0));
    // shutdown may fail with ENOTCONN on a socket that was never connected, and either outcome is
    // accepted.
    EXPECT_TRUE(s.shutdown(SHUT_RDWR) || s.getLastError() == ENOTCONN);
    EXPECT_TRUE(s.close());
    // After close, the handle is -1.
    EXPECT_EQ(s.getHandle(), -1);
}

TEST(Archive, ReadingPastTheEndCopiesWhatRemains)
{
    cSocketPair pair;
    // A zero-length header announces nothing; the next header counts.
    const uint8_t wire[] = {0, 0, 2, 0, 'a', 'b'};
    ASSERT_TRUE(pair.server.sendAll(wire, sizeof wire));
    cSockRecvPacket in;
    in.setSocket(&pair.client);
    int result = 0;
    for (int i = 0; i < 10 && result != 1; ++i)
        result = in.receive();
    ASSERT_EQ(result, 1);
    EXPECT_EQ(in.getLength(), 2u);
    // A seek past the end stops at index 1, the last byte.
    in.seek(50);
    EXPECT_EQ(in.getPosition(), 1u); // stops at the last byte
    in.seek(0);
    uint32_t v = 0xFFFFFFFFu;
    in << v;
    // Only 'a' and 'b' are copied into the low bytes, and the upper bytes come out 0, not the 0xFF
    // they held.
    EXPECT_EQ(v, 0x6261u); // only the two bytes that were there
    EXPECT_EQ(in.getState(), cSockRecvPacket::kConsumed);
}

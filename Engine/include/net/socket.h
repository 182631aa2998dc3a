#pragma once

#include <cstdint>
#include <string>

namespace Engine {

/** Socket error numbers the transport tells apart (the system's errno values). */
namespace SockError {
extern const int kWouldBlock;
extern const int kNotConnected;
extern const int kConnReset;
extern const int kNetDown;
extern const int kNetReset;
extern const int kConnAborted;
extern const int kShutdown;
/** True for the errors that mean the connection is gone. */
bool isConnectionLost(int error);
} // namespace SockError

/** An abstract socket address: a pointer to the system address and its length. */
class cNetAddr {
public:
    cNetAddr() = default;
    virtual ~cNetAddr() = default;
    virtual void resetLength() = 0;

    void* data() const { return m_addr; }
    uint32_t length() const { return m_length; }
    uint32_t& lengthRef() { return m_length; }

protected:
    void* m_addr = nullptr;
    uint32_t m_length = 0;
};

/** An IPv4 address with port. */
class cNetAddrIn final : public cNetAddr {
public:
    /** Port 0, address 255.255.255.255 (none). */
    cNetAddrIn();
    /** Address and port in host byte order. */
    cNetAddrIn(uint32_t address, uint16_t port);
    /** "a.b.c.d:port"; throws "0 == EDefaultAddress for cNetAddrIn" when not accepted. */
    explicit cNetAddrIn(const std::string& hostAndPort);
    /** Dotted host; throws as above when not accepted. */
    cNetAddrIn(const std::string& dottedHost, uint16_t port);
    cNetAddrIn(const cNetAddrIn& other);
    cNetAddrIn& operator=(const cNetAddrIn& other);

    void resetLength() override;

    bool setHost(const std::string& dotted);
    bool setHostByName(const std::string& name);
    void setPort(uint16_t port);
    uint16_t getPort() const;
    void setAddress(uint32_t address);
    uint32_t getAddress() const;
    bool setPort(const std::string& portOrService);
    bool setService(const std::string& service, const std::string& protocol);
    bool setHostAndPort(const std::string& dotted, uint16_t port);
    bool setHostAndPort(const std::string& dotted, const std::string& port);
    bool setHostByNameAndPort(const std::string& name, uint16_t port);
    bool setHostByNameAndPort(const std::string& name, const std::string& port);
    bool parse(const std::string& hostAndPort);
    bool parseWithHostName(const std::string& hostAndPort);
    std::string toDottedString() const;

    static bool isDottedAddress(const std::string& text);
    static bool isDottedAddressWithPort(const std::string& text);
    static bool isAscii(const std::string& text);

private:
    // Room for a sockaddr_in (16 bytes), kept opaque so callers need no system headers.
    alignas(8) unsigned char m_storage[16];
};

/**
 * One socket handle and the error of the last call made on it.
 * Copies are shallow; nothing closes the handle but close().
 */
class cSocket {
public:
    cSocket() = default;
    cSocket(int family, int type, int protocol) { create(family, type, protocol); }

    bool create(int family, int type, int protocol);
    bool connect(const cNetAddr& address);
    bool bind(const cNetAddr& address);
    bool listen(int backlog);
    cSocket accept(cNetAddr& address);
    cSocket accept();
    bool setNonBlocking(bool on);
    bool ioctl(unsigned long command, unsigned long argument);
    bool setOption(int level, int name, int32_t value);
    bool getOption(int level, int name, int32_t& value);
    bool setReceiveBufferSize(int32_t size);
    int32_t getReceiveBufferSize();
    bool setSendBufferSize(int32_t size);
    int32_t getSendBufferSize();
    bool setReuseAddress(bool on);
    bool getReuseAddress();
    int send(const void* bytes, int count, int flags = 0);
    int recv(void* buffer, int count, int flags = 0);
    int sendTo(const void* bytes, int count, int flags, const cNetAddr& to);
    int recvFrom(void* buffer, int count, int flags, cNetAddr& from);
    bool sendAll(const void* bytes, int count, int flags = 0);
    bool recvAll(void* buffer, int count, int flags = 0);
    bool isReadable();
    bool waitWritable(long seconds, long microseconds);
    bool waitError(long seconds, long microseconds);
    bool waitReadable(long& seconds, long& microseconds);
    bool waitReadableForever();
    /** Bits: 1 readable, 2 writable, 4 error. */
    int pollStatus(long seconds, long microseconds);
    bool getPeerAddress(cNetAddr& address);
    bool getLocalAddress(cNetAddr& address);
    bool shutdown(int how);
    bool close();
    void invalidate();
    static void now(int64_t& seconds, int64_t& microseconds);

    bool isValid() const { return m_handle >= 0; }
    int getHandle() const { return m_handle; }
    int getLastError() const { return m_lastError; }
    void setLastError(int error) { m_lastError = error; }

private:
    bool record(bool ok);
    template <class Op>
    bool transferAll(char* bytes, int count, Op op);
    bool waitFor(int set, long seconds, long microseconds);

    int m_handle = -1;
    int m_lastError = 0;
};

} // namespace Engine

/*
 * Wraps an IPv4 socket address kept in the object's own storage; m_addr and m_length expose that
 * storage to the generic address interface. Hosts come from dotted text or a resolver lookup, and
 * ports come from numbers, decimal text or service names. Address and port are kept in network
 * byte order inside the storage, while the numeric getters and setters use host order. Text is
 * checked for digits and the expected separators before the C library sees it.
 */
#include "net/socket.h"

#include <arpa/inet.h>
#include <charconv>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>

namespace Engine {

namespace {

const char* kBadAddress = "0 == EDefaultAddress for cNetAddrIn";

// Views the raw storage as a sockaddr_in; the static_assert below pins its size.
sockaddr_in& sin(unsigned char* storage) { return *reinterpret_cast<sockaddr_in*>(storage); }
const sockaddr_in& sin(const unsigned char* storage) { return *reinterpret_cast<const sockaddr_in*>(storage); }

bool onlyOf(const std::string& text, const char* allowed)
{
    for (char c : text)
        if (!(c >= '0' && c <= '9') && std::strchr(allowed, c) == nullptr)
            return false;
    return true;
}

bool dottedToAddress(const std::string& text, in_addr& out)
{
    // The digits-and-dots filter rejects hex forms that inet_aton would accept, while short forms
    // such as "127.1" still pass and mean 127.0.0.1.
    return !text.empty() && onlyOf(text, ".") && inet_aton(text.c_str(), &out) != 0;
}

// The whole text must be consumed: "80x" fails because ptr stops early, and "+80" or a value too
// large for uint32_t fails in from_chars. Callers check the 65535 limit themselves.
bool parseDecimalPort(const std::string& text, uint32_t& port)
{
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, port);
    return ec == std::errc() && ptr == end;
}

} // namespace

static_assert(sizeof(sockaddr_in) == 16, "an IPv4 address takes 16 bytes");

// A fresh address is INADDR_NONE with port 0.
cNetAddrIn::cNetAddrIn()
{
    std::memset(m_storage, 0, sizeof m_storage);
    sin(m_storage).sin_family = AF_INET;
    sin(m_storage).sin_addr.s_addr = INADDR_NONE;
    m_addr = m_storage;
    m_length = sizeof(sockaddr_in);
}

// Both values are given in host order; the setters convert them.
cNetAddrIn::cNetAddrIn(uint32_t address, uint16_t port) : cNetAddrIn()
{
    setAddress(address);
    setPort(port);
}

cNetAddrIn::cNetAddrIn(const std::string& hostAndPort) : cNetAddrIn()
{
    // Throws a const char*, not a std::exception, so callers must catch that type.
    if (!parse(hostAndPort))
        throw kBadAddress;
}

cNetAddrIn::cNetAddrIn(const std::string& dottedHost, uint16_t port) : cNetAddrIn()
{
    in_addr a{};
    if (!dottedToAddress(dottedHost, a))
        throw kBadAddress;
    sin(m_storage).sin_addr = a;
    setPort(port);
}

// The bytes are copied and m_addr is pointed back at this object's own storage, because copying
// the pointer would leave it aimed into other.
cNetAddrIn::cNetAddrIn(const cNetAddrIn& other) : cNetAddr()
{
    std::memcpy(m_storage, other.m_storage, sizeof m_storage);
    m_addr = m_storage;
    m_length = other.m_length;
}

cNetAddrIn& cNetAddrIn::operator=(const cNetAddrIn& other)
{
    std::memcpy(m_storage, other.m_storage, sizeof m_storage);
    m_addr = m_storage;
    m_length = other.m_length;
    return *this;
}

void cNetAddrIn::resetLength() { m_length = sizeof(sockaddr_in); }

bool cNetAddrIn::setHost(const std::string& dotted)
{
    // Empty text resets the host to INADDR_NONE and counts as success.
    if (dotted.empty()) {
        sin(m_storage).sin_addr.s_addr = INADDR_NONE;
        return true;
    }
    in_addr a{};
    if (!dottedToAddress(dotted, a))
        return false;
    sin(m_storage).sin_addr = a;
    return true;
}

bool cNetAddrIn::setHostByName(const std::string& name)
{
    // Non-ASCII names never reach the resolver. Only the first IPv4 result is used, and
    // getaddrinfo can block while it waits on a DNS lookup.
    if (name.empty() || !isAscii(name))
        return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* result = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &result) != 0 || result == nullptr)
        return false;
    sin(m_storage).sin_addr = reinterpret_cast<sockaddr_in*>(result->ai_addr)->sin_addr;
    freeaddrinfo(result);
    return true;
}

void cNetAddrIn::setPort(uint16_t port) { sin(m_storage).sin_port = htons(port); }
uint16_t cNetAddrIn::getPort() const { return ntohs(sin(m_storage).sin_port); }
void cNetAddrIn::setAddress(uint32_t address) { sin(m_storage).sin_addr.s_addr = htonl(address); }
uint32_t cNetAddrIn::getAddress() const { return ntohl(sin(m_storage).sin_addr.s_addr); }

bool cNetAddrIn::setPort(const std::string& portOrService)
{
    if (portOrService.empty())
        return false;
    uint32_t port = 0;
    // Decimal text is tried first, so "80" never triggers a service lookup, while "65536" falls
    // through to getservbyname. s_port is already in network order, so it is stored without htons.
    if (parseDecimalPort(portOrService, port) && port < 65536) {
        setPort(static_cast<uint16_t>(port));
        return true;
    }
    const servent* s = getservbyname(portOrService.c_str(), nullptr);
    if (s == nullptr)
        return false;
    sin(m_storage).sin_port = static_cast<uint16_t>(s->s_port);
    return true;
}

bool cNetAddrIn::setService(const std::string& service, const std::string& protocol)
{
    if (service.empty())
        return false;
    uint32_t port = 0;
    if (parseDecimalPort(service, port) && port < 65536) {
        setPort(static_cast<uint16_t>(port));
        return true;
    }
    const servent* s = getservbyname(service.c_str(), protocol.c_str());
    if (s == nullptr)
        return false;
    sin(m_storage).sin_port = static_cast<uint16_t>(s->s_port);
    return true;
}

// The port is set before the host, so it changes even if the host is rejected.
bool cNetAddrIn::setHostAndPort(const std::string& dotted, uint16_t port)
{
    setPort(port);
    return setHost(dotted);
}

bool cNetAddrIn::setHostAndPort(const std::string& dotted, const std::string& port)
{
    // A bad port stops before the host is touched, but a bad host comes after the port has already
    // changed.
    return setPort(port) && setHost(dotted);
}

bool cNetAddrIn::setHostByNameAndPort(const std::string& name, uint16_t port)
{
    setPort(port);
    return setHostByName(name);
}

bool cNetAddrIn::setHostByNameAndPort(const std::string& name, const std::string& port)
{
    return setPort(port) && setHostByName(name);
}

// Splits at the first colon only after the whole text has passed the dotted-with-port check.
bool cNetAddrIn::parse(const std::string& hostAndPort)
{
    if (!isDottedAddressWithPort(hostAndPort))
        return false;
    const size_t colon = hostAndPort.find(':');
    return setHost(hostAndPort.substr(0, colon)) && setPort(hostAndPort.substr(colon + 1));
}

// An empty name part is left for setHostByName to reject, and the port is set before the lookup.
bool cNetAddrIn::parseWithHostName(const std::string& hostAndPort)
{
    const size_t colon = hostAndPort.find(':');
    if (colon == std::string::npos || colon + 1 == hostAndPort.size())
        return false;
    return setPort(hostAndPort.substr(colon + 1)) && setHostByName(hostAndPort.substr(0, colon));
}

std::string cNetAddrIn::toDottedString() const
{
    char buf[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &sin(m_storage).sin_addr, buf, sizeof buf);
    return buf;
}

bool cNetAddrIn::isDottedAddress(const std::string& text)
{
    in_addr a{};
    return dottedToAddress(text, a);
}

bool cNetAddrIn::isDottedAddressWithPort(const std::string& text)
{
    if (text.empty() || !onlyOf(text, ".:"))
        return false;
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon + 1 == text.size())
        return false;
    uint32_t port = 0;
    if (!parseDecimalPort(text.substr(colon + 1), port) || port > 65535)
        return false;
    in_addr a{};
    return inet_aton(text.substr(0, colon).c_str(), &a) != 0 && colon != 0;
}

// Any byte with the high bit set makes the text non-ASCII.
bool cNetAddrIn::isAscii(const std::string& text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 128)
            return false;
    return true;
}

} // namespace Engine

// Network address text from outside (a server address in the constants, a
// proxy setting): the dotted-address readers accept or refuse it, and what
// they accept prints back as the same address and port. Host names are not
// looked up here: that would go to the network.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/socket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)Engine::cNetAddrIn::isDottedAddress(text);
    (void)Engine::cNetAddrIn::isAscii(text);

    Engine::cNetAddrIn address;
    if (address.parse(text)) {
        if (!Engine::cNetAddrIn::isDottedAddressWithPort(text))
            std::abort();
        // Printed and read again, the address is the same one.
        Engine::cNetAddrIn again;
        const std::string printed = address.toDottedString() + ":" + std::to_string(address.getPort());
        if (!again.parse(printed) || again.getAddress() != address.getAddress() || again.getPort() != address.getPort())
            std::abort();
    }
    try {
        const Engine::cNetAddrIn thrown(text);
        (void)thrown.getPort();
    } catch (const char*) {
        // refused with the reader's message
    }
    Engine::cNetAddrIn host;
    (void)host.setHost(text);
    const size_t colon = text.find(':');
    (void)host.setHostAndPort(text.substr(0, colon), colon == std::string::npos ? std::string() : text.substr(colon + 1));
    try {
        const Engine::cNetAddrIn dotted(text, 80);
        (void)dotted.toDottedString();
    } catch (const char*) {
    }
    return 0;
}

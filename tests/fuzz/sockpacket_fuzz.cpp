// Feeds arbitrary bytes to the packet reader as if they came off the wire,
// then reads every archive type out of whatever packets it completes.
#include <cstdint>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "net/sockpacket.h"
#include "net/socket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine::cSocket listener(AF_INET, SOCK_STREAM, 0);
    Engine::cNetAddrIn any(0x7F000001u, 0);
    if (!listener.bind(any) || !listener.listen(1))
        return 0;
    Engine::cNetAddrIn bound;
    listener.getLocalAddress(bound);
    Engine::cSocket client(AF_INET, SOCK_STREAM, 0);
    client.connect(bound);
    Engine::cSocket server = listener.accept();
    listener.close();
    if (size > 0)
        server.sendAll(data, static_cast<int>(size));
    server.close();

    Engine::cSockRecvPacket packet;
    packet.setSocket(&client);
    for (int guard = 0; guard < 100000; ++guard) {
        const int result = packet.receive();
        if (result == -1)
            break;
        if (result == 1) {
            if (packet.getLength() == 0)
                break;
            std::string s;
            std::u16string w;
            uint32_t u = 0;
            double d = 0;
            packet << u << s << w << d;
            packet.reset();
        }
    }
    client.close();
    return 0;
}

// Server replies come from the network: the parser must refuse anything it
// cannot read without crashing, and must leave the reply unchanged.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/httpclient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<char> reply(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    const std::vector<char> before = reply;
    rapidjson::Document document;
    Engine::parseServerReply(reply, document);
    if (reply != before)
        std::abort();
    return 0;
}

#include <string>

#include <rapidjson/error/en.h>

#include "net/httpclient.h"
#include "trace.h"

namespace Engine {

bool parseServerReply(const std::vector<char>& reply, rapidjson::Document& document)
{
    // Parsed with its length, so the reply needs no terminating zero; the
    // iterative parser keeps deep nesting in a server reply off the stack.
    const char* text = reply.empty() ? "" : reply.data();
    document.Parse<rapidjson::kParseIterativeFlag>(text, reply.size());
    if (document.HasParseError()) {
        trace("JSON parse error:%s", rapidjson::GetParseError_En(document.GetParseError()));
        return false;
    }
    if (document.IsObject() && document.HasMember("errorCode")) {
        const std::string text(reply.begin(), reply.end());
        trace("Srv response error:%s", text.c_str());
        return false;
    }
    return true;
}

} // namespace Engine

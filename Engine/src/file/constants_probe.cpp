/*
 * Reads an XML stream through expat in 16 KiB chunks and keeps one attribute value. Both element
 * handlers share an sProbe through the parser's user data. The start handler counts depth and
 * captures the attribute of the first matching element. The end handler counts the depth back
 * down.
 */
#include "file/constants_probe.h"

#include <cstring>
#include <expat.h>
#include <vector>

#include "file.h"
#include "textconv.h"

namespace Engine {

namespace {

struct sProbe {
    const char* group = nullptr;
    const char* key = nullptr;
    int depth = 0;
    bool found = false;
    std::string value;
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes)
{
    auto* probe = static_cast<sProbe*>(data);
    ++probe->depth;
    // Depth 1 is the root, so 2 means a direct child of it; once found is set, later elements with
    // the same name are ignored.
    if (probe->found || probe->depth != 2 || std::strcmp(name, probe->group) != 0)
        return;
    probe->found = true;
    for (const XML_Char** a = attributes; a[0] != nullptr; a += 2) {
        if (std::strcmp(a[0], probe->key) == 0)
            probe->value = a[1];
    }
}

void XMLCALL onEnd(void* data, const XML_Char*)
{
    --static_cast<sProbe*>(data)->depth;
}

} // namespace

std::wstring probeXmlAttribute(iFile* file, const char* group, const char* key)
{
    if (file == nullptr)
        return {};
    sProbe probe;
    probe.group = group;
    probe.key = key;
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (parser == nullptr)
        return {};
    XML_SetUserData(parser, &probe);
    XML_SetElementHandler(parser, onStart, onEnd);
    std::vector<char> chunk(16 * 1024);
    bool ok = true;
    for (;;) {
        const int32_t got = file->read(chunk.data(), static_cast<uint32_t>(chunk.size()));
        // A read of 0 or less ends the input, and XML_Parse is told it is final so expat can
        // reject an unfinished document.
        const bool last = got <= 0;
        if (XML_Parse(parser, chunk.data(), last ? 0 : got, last) != XML_STATUS_OK) {
            ok = false;
            break;
        }
        if (last)
            break;
    }
    XML_ParserFree(parser);
    return ok ? toWString(probe.value) : std::wstring();
}

} // namespace Engine

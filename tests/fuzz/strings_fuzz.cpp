// The string table on an arbitrary "sys/strings.xml": every text it lists
// translates, missing keys are collected, and the file of missing keys that
// the table writes on exit parses again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config/cstringmanager.h"
#include "engine/xml/memfiles.h"
#include "resource/resourcemanager.h"
#include "textconv.h"
#include "textutil.h"
#include "xmldocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    test::cMemFileManager files;
    files.add("sys/strings.xml", std::string(reinterpret_cast<const char*>(data), size));
    Engine::cResourceManager resources;
    Engine::cStringManager strings("sys/strings.xml");
    strings.setDumpEnabled(true);

    const Engine::cXML document(reinterpret_cast<const char*>(data), size);
    for (size_t i = 0, n = document.getNamedCount(); i < n; ++i) {
        Engine::iXML* entry = nullptr;
        if (!document.getChildAt(i, entry) || entry == nullptr)
            continue;
        std::wstring text;
        entry->getWString("text", text);
        (void)strings.getString(text);
        // A key the table may lack, built from outside text: it joins the dump.
        (void)strings.getString(text + L"<&\"missing\">");
    }
    // The file of missing keys is for translators and goes back into the
    // game: whatever the keys hold, it must parse (UTF-16LE, as written).
    const std::u16string units = Engine::toUtf16(strings.dumpText());
    std::string bytes;
    for (char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    const Engine::cXML reread(bytes.data(), bytes.size());
    if (!reread.lastError().empty())
        std::abort();
    strings.setDumpEnabled(false);
    return 0;
}

// The settings reader on arbitrary bytes: whatever the document holds, every
// typed getter answers and the settings write out as text, never crashing.
#include <cstddef>
#include <cstdint>

#include "config/csettings.h"
#include "textconv.h"
#include "xmldocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Without a file manager nothing is read or written on disk.
    Engine::cSettings settings("sys/settings.xml");
    const Engine::cXML document(reinterpret_cast<const char*>(data), size);
    settings.loadDocument(document);
    Engine::XmlChildren::const_iterator child;
    document.getNamedBegin(child);
    for (size_t i = 0, n = document.getNamedCount(); i < n; ++i, ++child) {
        for (const auto& attribute : child->second->getAttributes()) {
            const std::string key = toString(attribute.first);
            Engine::cColor colour;
            Engine::cVector3 vector;
            float f = 0;
            int32_t l = 0;
            uint32_t u = 0;
            bool b = false;
            std::string s;
            settings.getColor(child->first, key, colour);
            settings.getVector3(child->first, key, vector);
            settings.getFloat(child->first, key, f);
            settings.getLong(child->first, key, l);
            settings.getULong(child->first, key, u);
            settings.getBool(child->first, key, b);
            settings.getString(child->first, key, s);
            settings.setFloat(child->first, key, f);
            settings.setColor(child->first, key, colour);
        }
    }
    (void)settings.toText();
    return 0;
}

// A resource log from outside data, replayed: entries load what they name by
// kind (the files named "a.xml" and "b.xml" exist), bad kinds and names are
// skipped, and the log written afterwards lists what is held.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/xml/memfiles.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "xmldocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    test::cMemFileManager files;
    files.add("a.xml", "<a x=\"1\"><b/></a>");
    files.add("b.xml", "<broken");
    Engine::cResourceManager resources;
    const Engine::cXML log(reinterpret_cast<const char*>(data), size);
    const auto count = static_cast<uint32_t>(log.getNamedCount());
    // A name listed again with another kind is refused with the manager's
    // failure text, thrown, as the game's start-up reports it.
    try {
        resources.loadResourceList(&log, 0, count);
        // A range past the end is the caller's mistake the list must survive too.
        resources.loadResourceList(&log, count / 2, count + 3);
    } catch (const char*) {
    } catch (const Engine::cString<std::string>&) {
    }
    resources.purgeUnused();
    (void)resources.saveResourceLog("resources.xml");
    return 0;
}

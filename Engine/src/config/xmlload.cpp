#include "config/xmlload.h"

#include "filemanager.h"
#include "resource/resourcemanager.h"
#include "xmldocument.h"

namespace Engine {

std::unique_ptr<iXML> loadXmlDocument(const std::string& fileName, std::string* error)
{
    std::unique_ptr<iXML> document;
    if (iResourceManager* resources = iResourceManager::s_instance) {
        iXML* cached = resources->getXML(fileName);
        // Someone else holds this document: leave it to them and read a copy of our own.
        auto* resource = dynamic_cast<cResource*>(cached);
        if (resource != nullptr && resource->getRefCount() > 1)
            resource->release();
        else
            document.reset(cached);
    }
    // Whatever happens, the document goes with this call: the next read parses the file anew.
    if (!document)
        document = std::make_unique<cXML>(fileName);
    if (error != nullptr) {
        error->clear();
        iFileManager* files = iFileManager::s_instance;
        const auto* parsed = dynamic_cast<const cXML*>(document.get());
        if (parsed != nullptr && files != nullptr && files->isIndexed(fileName))
            *error = parsed->lastError();
    }
    return document;
}

} // namespace Engine

#pragma once

#include <memory>
#include <string>

#include "xml.h"

namespace Engine {

/**
 * A fresh document of the file, read anew: through the resource manager when
 * it exists (which then forgets it, so the next read parses the file again),
 * else directly through the file manager. Never null; a missing or broken
 * file gives what the XML reader built. When error is given it receives why
 * the file did not parse, or "" (a missing file counts as no error).
 */
std::unique_ptr<iXML> loadXmlDocument(const std::string& fileName, std::string* error = nullptr);

} // namespace Engine

#pragma once

#include <string>

namespace Engine {

class iFile;

/**
 * Stand-in until the XML document class is available to the file manager:
 * reads one attribute of the first element named `group` directly under the
 * root of an XML stream. Returns "" when the stream is null, does not parse,
 * or lacks the element or the attribute.
 */
std::wstring probeXmlAttribute(iFile* file, const char* group, const char* key);

} // namespace Engine

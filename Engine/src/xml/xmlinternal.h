#pragma once
// Helpers shared by the XML reader and writers; private to the engine.

#include <cstddef>
#include <string>

namespace Engine {

class cXML;

/** Deepest element nesting a reader accepts: deeper trees would exhaust the
    stack of the recursive copy, write and destroy operations. */
constexpr size_t kXmlMaxDepth = 1000;

/** Reads the binary form (data starts with '>') into a document; checks every
    count against the bytes left. */
bool readXmlBinary(cXML& document, const char* data, size_t length, std::string& error);

} // namespace Engine

#pragma once

namespace Engine {
class iXML;
}

/**
 * The parsed document of a data file through the resource manager, or null
 * when the data set has no such file (the resource manager would hand out
 * an empty document for it). Hand it back with releaseDataDocument.
 */
const Engine::iXML* openDataDocument(const char* name);
void releaseDataDocument(const char* name);

#include "trace.h"

namespace Engine {

void trace(const char*, ...) {}
void traceDump(const char*, ...) {}

std::string& getPlatformString()
{
    static std::string text;
    return text;
}

} // namespace Engine

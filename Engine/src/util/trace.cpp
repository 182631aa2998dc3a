#include "trace.h"

namespace Engine {

std::string& getPlatformString()
{
    static std::string text;
    return text;
}

} // namespace Engine

/*
 * Holds one process-wide string, built on first use and shared by reference.
 */
#include "trace.h"

#include <cstdarg>
#include <cstdio>

namespace Engine {

std::string& getPlatformString()
{
    static std::string text;
    return text;
}

} // namespace Engine

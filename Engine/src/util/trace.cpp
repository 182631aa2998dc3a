#include "trace.h"

#include <cstdarg>
#include <cstdio>

namespace Engine {

namespace {

TraceListener s_listener = nullptr;
void* s_context = nullptr;

void deliver(const char* format, va_list args)
{
    if (s_listener == nullptr || format == nullptr)
        return;
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size < 0)
        return;
    std::string line(static_cast<size_t>(size) + 1, '\0');
    std::vsnprintf(line.data(), line.size(), format, args);
    line.resize(static_cast<size_t>(size));
    s_listener(line, s_context);
}

} // namespace

void trace(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    deliver(format, args);
    va_end(args);
}

void traceDump(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    deliver(format, args);
    va_end(args);
}

void setTraceListener(TraceListener listener, void* context)
{
    s_listener = listener;
    s_context = context;
}

std::string& getPlatformString()
{
    static std::string text;
    return text;
}

} // namespace Engine

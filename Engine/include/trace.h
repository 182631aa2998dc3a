#pragma once

#include <string>

namespace Engine {

/**
 * Diagnostics sink. Both discard what they are given unless a trace listener
 * is installed: the game writes nothing, while tools and tests may listen.
 */
void trace(const char* format, ...);
void traceDump(const char* format, ...);

/** Receives every formatted trace line while installed. */
using TraceListener = void (*)(const std::string& line, void* context);
/** Installs the listener (null removes it); lines are formatted only while one listens. */
void setTraceListener(TraceListener listener, void* context);

/** The engine's one shared error text: failing loaders write their description here. */
std::string& getPlatformString();

/** The engine's string types, also thrown as exceptions carrying an error text. */
template <class S>
class cString : public S {
public:
    using S::S;
    cString() = default;
    explicit cString(const S& s) : S(s) {}
};

} // namespace Engine

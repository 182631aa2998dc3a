#pragma once

#include <string>

namespace Engine {

/**
 * Diagnostics: printf-style messages, each written to stderr as one line
 * (numbers in the classic format whatever the user's locale).
 */
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void traceDump(const char* format, ...) __attribute__((format(printf, 1, 2)));

/** Receives every formatted trace line while installed. */
using TraceListener = void (*)(const std::string& line, void* context);
/** Installs the listener (null removes it); it sees each line before stderr does. */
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

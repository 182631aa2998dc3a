#pragma once

#include <string>

namespace Engine {

/**
 * Diagnostics: printf-style messages, one line each (numbers in the classic
 * format whatever the user's locale). Problems (errors and warnings: "(EE)",
 * "(WW)", "[EE]", or a text that names an error, a failure or something
 * missing) go to stderr at once, each distinct line once, its repeats
 * counted; the rest (progress and per-event chatter) goes to stderr only
 * while chatter is on, held until the next flushTrace. With neither a
 * listener nor chatter, a chatter line is not even formatted.
 */
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void traceDump(const char* format, ...) __attribute__((format(printf, 1, 2)));

/** Receives every formatted trace line while installed. */
using TraceListener = void (*)(const std::string& line, void* context);
/** Installs the listener (null removes it); it sees each line, chatter included, before stderr does. */
void setTraceListener(TraceListener listener, void* context);

/** Where the user's settings switch the chatter on: trace="1" in this section. */
constexpr const char* kTraceSettingsSection = "developer";
constexpr const char* kTraceSettingsKey = "trace";
/** Chatter to stderr or not; off until the settings say otherwise. Switching off writes what is held. */
void setTraceChatter(bool on);
bool isTraceChatter();
/** Writes the chatter held back; the frame driver calls it once per frame. */
void flushTrace();
/**
 * Writes the chatter held back and one line per repeated problem with its
 * count; runs at exit by itself.
 */
void summarizeTrace();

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

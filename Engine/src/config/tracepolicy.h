#pragma once
// What the trace functions let through to stderr, and when. Private to the
// engine; the public switches are in trace.h.

#include <string>
#include <string_view>

namespace Engine {

/** A problem is something a user or packager can act on; the rest is chatter. */
enum class eTraceKind : unsigned char { Chatter, Problem };

/**
 * Problems: texts that start with "(EE", "(WW", "[EE", "[WW" or "** ", or
 * that speak of an error, a failure or something missing or wrong.
 * Information ("(II)") and progress (" --- ") are chatter.
 */
eTraceKind classifyTraceText(std::string_view text);

/** classifyTraceText of a literal format, remembered per format on this thread. */
eTraceKind classifyTraceFormat(const char* format);

/** Distinct problem lines written per place (format); later ones are only counted. */
constexpr unsigned kTraceLinesPerPlace = 16;

/**
 * Writes a problem line (without its line break) at once, after any chatter
 * still held: a line seen before, or past kTraceLinesPerPlace lines of its
 * format, is only counted for summarizeTraceProblems.
 */
void writeTraceProblem(const char* format, std::string_view text);
/** Holds a chatter line for the next flushTraceChatter. */
void holdTraceChatter(std::string_view text);
/** Writes the chatter held, in one piece. */
void flushTraceChatter();
/** Writes the chatter held, then one line per counted problem; the counts start again. */
void summarizeTraceProblems();

} // namespace Engine

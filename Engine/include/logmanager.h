#pragma once

#include <cstdarg>
#include <string>

#include "singleton.h"

namespace Engine {

/**
 * One text log: a ".log" file in the per-user folder, opened with a date line.
 * Every line starts with "[hh:mm:ss - nnnnn]" and a tab, nnnnn counting the
 * lines of all logs together, and is flushed at once.
 */
class iLog {
public:
    /** Formats in the printf manner and writes the result as one line. */
    virtual void printf(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
    /** Formats in the wprintf manner and writes the result as one line. */
    virtual void writeLine(const wchar_t* format, ...) = 0;
    /** As printf, with an argument list. */
    virtual void vprintf(const char* format, va_list args) = 0;
    /** Closes the file. */
    virtual ~iLog() = default;
};

/** Hands out the named logs and owns them until it goes. */
class iLogManager : public cSingleton<iLogManager> {
public:
    ~iLogManager() override = default;
    /**
     * The log of that name (case-sensitive), opened on the first request:
     * truncate starts the file anew, otherwise lines are appended; the flag
     * matters only then. Throws cString<std::wstring> "Unable to open [path]
     * log file." when the file cannot be opened (and keeps no entry).
     */
    virtual iLog* getLog(const std::wstring& name, bool truncate) = 0;
};

/** The program's log manager: it exists from before the program's entry until exit. */
iLogManager* getLogManager();

} // namespace Engine

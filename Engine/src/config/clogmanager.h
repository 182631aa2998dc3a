#pragma once

#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>

#include "logmanager.h"

namespace Engine {

/** Local date and time now; tests put a fixed clock in its place. */
using tLogClock = std::tm (*)();

class cLog final : public iLog {
public:
    /** Opens the file and writes the date line; throws cString<std::wstring> when it cannot be opened. */
    cLog(const std::wstring& path, bool truncate, tLogClock clock);
    ~cLog() override;

    void printf(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void writeLine(const wchar_t* format, ...) override;
    void vprintf(const char* format, va_list args) override;

    const std::wstring& getPath() const { return m_path; }

    cLog(const cLog&) = delete;
    cLog& operator=(const cLog&) = delete;

private:
    void writeText(const std::string& text);

    std::wstring m_path;
    std::FILE* m_file = nullptr;
    tLogClock m_clock;
};

/**
 * The program has one, made before its entry runs (see getLogManager); the
 * logs go to the file manager's per-user folder of the time of the request.
 */
class cLogManager final : public iLogManager {
public:
    cLogManager();
    ~cLogManager() override = default;

    iLog* getLog(const std::wstring& name, bool truncate) override;

    cLogManager(const cLogManager&) = delete;
    cLogManager& operator=(const cLogManager&) = delete;

private:
    std::map<std::wstring, std::unique_ptr<iLog>> m_logs;
};

} // namespace Engine

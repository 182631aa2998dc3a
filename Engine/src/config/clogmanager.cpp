#include "config/clogmanager.h"

#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdarg>
#include <cstdint>
#include <fcntl.h>
#include <locale.h>
#include <unistd.h>
#include <cwchar>
#include <vector>

#include "config/tracepolicy.h"
#include "filemanager.h"
#include "textconv.h"
#include "trace.h"

namespace Engine {

namespace {

// One count over all logs, so lines of different logs can be put in order.
uint32_t g_lineCounter = 0;

std::tm localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts;
}

// Numbers in log lines read the same whatever the user's locale.
class cClassicNumbers {
public:
    cClassicNumbers()
    {
        static const locale_t numbers = makeLocale();
        if (numbers != static_cast<locale_t>(0))
            m_old = uselocale(numbers);
    }
    ~cClassicNumbers()
    {
        if (m_old != static_cast<locale_t>(0))
            uselocale(m_old);
    }
    cClassicNumbers(const cClassicNumbers&) = delete;
    cClassicNumbers& operator=(const cClassicNumbers&) = delete;

private:
    static locale_t makeLocale()
    {
        const locale_t base = duplocale(LC_GLOBAL_LOCALE);
        if (base == static_cast<locale_t>(0))
            return base;
        const locale_t made = newlocale(LC_NUMERIC_MASK, "C", base);
        if (made == static_cast<locale_t>(0))
            freelocale(base);
        return made;
    }

    locale_t m_old = static_cast<locale_t>(0);
};

std::string formatNarrow(const char* format, va_list args)
{
    cClassicNumbers classic;
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size <= 0)
        return {};
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(size));
    return text;
}

std::wstring formatWide(const wchar_t* format, va_list args)
{
    cClassicNumbers classic;
    // vswprintf reports only failure when the buffer is short: grow until it fits.
    for (size_t capacity = 256; capacity <= (1u << 24); capacity *= 4) {
        std::vector<wchar_t> buffer(capacity);
        va_list copy;
        va_copy(copy, args);
        const int size = std::vswprintf(buffer.data(), buffer.size(), format, copy);
        va_end(copy);
        if (size >= 0)
            return std::wstring(buffer.data(), static_cast<size_t>(size));
    }
    return {};
}

std::string stamp(const char* format, const std::tm& t, unsigned line)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, t.tm_hour, t.tm_min, t.tm_sec, line);
    return buffer;
}

} // namespace

cLog::cLog(const std::wstring& path, bool truncate, tLogClock clock) : m_path(path), m_clock(clock)
{
    const std::tm now = m_clock();
    const std::string narrow = toString(path);
    const int fd = ::open(narrow.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND), 0600);
    if (fd >= 0)
        m_file = ::fdopen(fd, truncate ? "w" : "a");
    if (m_file == nullptr) {
        if (fd >= 0)
            ::close(fd);
        throw cString<std::wstring>(L"Unable to open [" + path + L"] log file.\n");
    }
    char header[128];
    std::snprintf(header, sizeof header,
                  "%02d/%02d/%04d - %02d:%02d:%02d --------------------------------------------------------\n",
                  now.tm_mday, now.tm_mon + 1, now.tm_year + 1900, now.tm_hour, now.tm_min, now.tm_sec);
    std::fputs(header, m_file);
    std::fflush(m_file);
}

cLog::~cLog()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}

void cLog::writeText(const std::string& text)
{
    const std::tm now = m_clock();
    const std::string prefix = stamp("[%02d:%02d:%02d - %05u]\t", now, static_cast<unsigned>(g_lineCounter++));
    std::fputs(prefix.c_str(), m_file);
    std::fwrite(text.data(), 1, text.size(), m_file);
    std::fputc('\n', m_file);
    std::fflush(m_file);
}

void cLog::printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeText(formatNarrow(format, args));
    va_end(args);
}

void cLog::vprintf(const char* format, va_list args)
{
    writeText(formatNarrow(format, args));
}

void cLog::writeLine(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    writeText(toString(formatWide(format, args)));
    va_end(args);
}

cLogManager::cLogManager() = default;

iLog* cLogManager::getLog(const std::wstring& name, bool truncate)
{
    const auto it = m_logs.find(name);
    if (it != m_logs.end())
        return it->second.get();
    std::wstring folder;
    if (iFileManager::s_instance != nullptr)
        folder = iFileManager::s_instance->getUserDir();
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    const std::wstring path = folder + name + L".log";
    // Without a per-user folder there is nowhere safe to write.
    if (folder.empty() || name.empty() || name.find(L'/') != std::wstring::npos)
        throw cString<std::wstring>(L"Unable to open [" + path + L"] log file.\n");
    auto log = std::make_unique<cLog>(path, truncate, &localNow);
    iLog* result = log.get();
    m_logs.emplace(name, std::move(log));
    return result;
}

namespace {

// The program's log manager: made before the entry runs and gone at exit, so
// code that reaches it through the instance pointer always finds it. The
// trace functions below share this file, and every program traces, so every
// program that links the engine has it.
cLogManager g_logManager;

TraceListener g_traceListener = nullptr;
void* g_traceContext = nullptr;
std::atomic<bool> g_traceChatter{false};

// A bare "%s" carries its text in the argument: that decides the kind.
eTraceKind kindOf(const char* format, va_list args)
{
    if (format[0] != '%' || format[1] != 's' || format[2] != '\0')
        return classifyTraceFormat(format);
    va_list copy;
    va_copy(copy, args);
    const char* text = va_arg(copy, const char*);
    va_end(copy);
    return text != nullptr ? classifyTraceText(text) : eTraceKind::Chatter;
}

void writeDiagnostic(const char* format, va_list args)
{
    const eTraceKind kind = kindOf(format, args);
    const bool chatter = g_traceChatter.load(std::memory_order_relaxed);
    if (kind == eTraceKind::Chatter && !chatter && g_traceListener == nullptr)
        return;
    std::string text = formatNarrow(format, args);
    if (g_traceListener != nullptr)
        g_traceListener(text, g_traceContext);
    std::string_view line = text;
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    if (kind == eTraceKind::Problem)
        writeTraceProblem(format, line);
    else if (chatter)
        holdTraceChatter(line);
}

// Made before the entry runs, so it goes after everything made later: the
// last chatter and the repeat counts reach stderr at exit.
struct cTraceAtExit {
    cTraceAtExit() = default;
    ~cTraceAtExit() { summarizeTrace(); }
    cTraceAtExit(const cTraceAtExit&) = delete;
    cTraceAtExit& operator=(const cTraceAtExit&) = delete;
} g_traceAtExit;

} // namespace

void setTraceListener(TraceListener listener, void* context)
{
    g_traceListener = listener;
    g_traceContext = context;
}

void setTraceChatter(bool on)
{
    // Chatter held while it was wanted is still written.
    if (!on)
        flushTraceChatter();
    g_traceChatter.store(on, std::memory_order_relaxed);
}

bool isTraceChatter()
{
    return g_traceChatter.load(std::memory_order_relaxed);
}

void flushTrace()
{
    flushTraceChatter();
}

void summarizeTrace()
{
    summarizeTraceProblems();
}

iLogManager* getLogManager()
{
    return iLogManager::s_instance;
}

// Diagnostics go where a developer of this platform looks for them: stderr.
void trace(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeDiagnostic(format, args);
    va_end(args);
}

void traceDump(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeDiagnostic(format, args);
    va_end(args);
}

} // namespace Engine

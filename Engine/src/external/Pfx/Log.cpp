/*
 * Implements a formatting text log with optional timestamps and indented sections, and a
 * process-wide instance returned by GetPfxLog. Open picks the target file, or disables the log
 * when the name is null. The Write and Print family formats into a growing buffer through emit,
 * and flush copies that buffer to the file. In close-after-write mode, flush reopens and closes
 * the file around each message. BeginSection and EndSection must be paired: each pair raises and
 * then restores the indent that stamped lines carry.
 */
#include "Base.h"

#include <ctime>

#include "PfxAssert.h"

namespace PfxParticles {

CPfxLog::~CPfxLog()
{
    Close();
}

bool CPfxLog::Open(const char* fileName, bool closeAfterWrite)
{
    // Close runs first, so reopening drops the previous file, buffer and open sections.
    Close();
    m_Ident = 0;
    m_bCloseAfterWrite = closeAfterWrite;
    // A null name disables the log and still counts as success. emit then returns before
    // formatting anything.
    if (!fileName) {
        m_bDisabled = true;
        return true;
    }
    m_bDisabled = false;
    m_FileName = fileName;
    m_pFile = std::fopen(fileName, "w");
    if (!m_pFile)
        return false;
    // Opening with "w" truncated the file. In close-after-write mode it is closed again here, and
    // flush reopens it with "a" for each message.
    if (closeAfterWrite) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    // emit does nothing while this buffer is empty, so after Close the log stays silent until the
    // next Open.
    m_pLogData.assign(1024, 0);
    return true;
}

void CPfxLog::Close()
{
    m_Sections.clear();
    m_pLogData.clear();
    m_pLogData.shrink_to_fit();
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}

std::string CPfxLog::stamp() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r is the POSIX reentrant form and fills local instead of a shared static.
    localtime_r(&now, &local);
    char text[32];
    std::snprintf(text, sizeof text, "[%02d:%02d:%02d] ", local.tm_hour, local.tm_min, local.tm_sec);
    std::string result(text);
    // Adds four spaces for each open section, as counted by m_Ident.
    for (int32_t i = 0; i < m_Ident; ++i)
        result += "    ";
    return result;
}

void CPfxLog::emit(const char* format, va_list args, bool line, bool stamped)
{
    if (m_bDisabled || m_pLogData.empty())
        return;
    // This is the room kept after the text: the terminator, plus one byte for the newline in the
    // line variants.
    const size_t reserve = line ? 2 : 1;
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        // The limit leaves room for the newline in line mode. Example: with a 1024-byte buffer and
        // line set, the limit is 1023, so up to 1022 characters fit. The newline then goes at 1022
        // and the terminator at 1023.
        const int n = std::vsnprintf(m_pLogData.data(), m_pLogData.size() - reserve + 1, format, copy);
        va_end(copy);
        // vsnprintf returns the untruncated length. If the text did not fit, the buffer doubles
        // and formatting repeats from a fresh va_copy, because a consumed va_list cannot be
        // reused.
        if (n >= 0 && static_cast<size_t>(n) + reserve <= m_pLogData.size()) {
            if (line) {
                m_pLogData[static_cast<size_t>(n)] = '\n';
                m_pLogData[static_cast<size_t>(n) + 1] = 0;
            }
            break;
        }
        // A negative result is an encoding error, and the message is dropped.
        if (n < 0)
            return;
        m_pLogData.assign(m_pLogData.size() * 2, 0);
    }
    flush(stamped);
}

void CPfxLog::flush(bool stamped)
{
    if (m_bCloseAfterWrite) {
        m_pFile = std::fopen(m_FileName.c_str(), "a");
        if (!m_pFile)
            return;
    } else if (!m_pFile) {
        return;
    }
    std::string text(m_pLogData.data());
    size_t start = 0;
    // Each line gets its own stamp, except a newline at the very end, which stays with the
    // remainder. Example: "a\nb\n" is written as stamp "a\n", then stamp "b\n".
    for (size_t newline = text.find('\n'); newline != std::string::npos && newline + 1 < text.size();
         newline = text.find('\n', start)) {
        if (stamped)
            std::fputs(stamp().c_str(), m_pFile);
        std::fwrite(text.data() + start, 1, newline + 1 - start, m_pFile);
        start = newline + 1;
    }
    if (stamped)
        std::fputs(stamp().c_str(), m_pFile);
    std::fwrite(text.data() + start, 1, text.size() - start, m_pFile);
    // The file is flushed after every message, even when it stays open.
    std::fflush(m_pFile);
    if (m_bCloseAfterWrite) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}

#define PFX_LOG_FORWARD(line, stamped) \
    va_list args;                      \
    va_start(args, format);            \
    emit(format, args, line, stamped); \
    va_end(args)

void CPfxLog::Write(const char* format, ...)
{
    PFX_LOG_FORWARD(false, false);
}

void CPfxLog::WriteLine(const char* format, ...)
{
    PFX_LOG_FORWARD(true, false);
}

void CPfxLog::Print(const char* format, ...)
{
    PFX_LOG_FORWARD(false, true);
}

void CPfxLog::PrintLine(const char* format, ...)
{
    PFX_LOG_FORWARD(true, true);
}

#undef PFX_LOG_FORWARD

void CPfxLog::BeginSection(const char* name)
{
    m_Sections.emplace_back(name);
    // The begin marker is printed before the indent rises, and EndSection lowers the indent before
    // printing. This way both markers line up with the enclosing level.
    Print("[%s begin]\n", name ? name : "");
    ++m_Ident;
}

void CPfxLog::EndSection()
{
    PFX_ASSERT(m_Ident > 0);
    // Where the assert does not stop the program, an unmatched EndSection is ignored instead of
    // driving the indent negative.
    if (m_Ident <= 0 || m_Sections.empty())
        return;
    --m_Ident;
    Print("[%s end]\n", m_Sections.back().c_str());
    m_Sections.pop_back();
}

CPfxLog& GetPfxLog()
{
    // This function-local static is built on first use, and C++11 makes that initialisation
    // thread-safe.
    static CPfxLog log;
    return log;
}

} // namespace PfxParticles

#include "config/tracepolicy.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Engine {

namespace {

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool containsLower(std::string_view text, std::string_view word)
{
    if (word.size() > text.size())
        return false;
    for (size_t i = 0; i + word.size() <= text.size(); ++i) {
        size_t j = 0;
        while (j < word.size() && lower(text[i + j]) == word[j])
            ++j;
        if (j == word.size())
            return true;
    }
    return false;
}

// Chatter, even when it names a failure: information and progress.
constexpr std::string_view kChatterPrefixes[] = {"(II", " --- ", "[II"};
constexpr std::string_view kProblemPrefixes[] = {"(EE", "(WW", "[EE", "[WW", "** ", "[decode"};
// Many older messages carry no prefix but say what went wrong.
constexpr std::string_view kProblemWords[] = {"error", "can't", "cannot", "not found", "fail", "assert", "invalid",
                                              "bad ", "should", "must ", "missing", "unable", "not defined",
                                              "refused", "wrong", "broken", "corrupt"};

/** Problems seen, written once each; repeats and the lines past a place's limit are counted. */
class cProblemBook {
public:
    std::mutex mutex;
    std::string held;

    /** True when the line is to be written now. */
    bool note(const char* format, std::string_view text)
    {
        const auto seen = m_lines.find(std::string(text));
        if (seen != m_lines.end()) {
            ++seen->second.repeats;
            return false;
        }
        // A bare "%s" is many places at once: its texts are their own places.
        if (std::strcmp(format, "%s") != 0) {
            sPlace& place = m_places[format];
            if (place.lines >= kTraceLinesPerPlace) {
                if (place.beyond++ == 0)
                    m_placeOrder.push_back(format);
                return false;
            }
            ++place.lines;
        }
        const auto added = m_lines.emplace(std::string(text), sLine{}).first;
        m_lineOrder.push_back(&*added);
        return true;
    }

    /** One line per counted problem, in the order they were first seen; the counts start again. */
    std::string takeSummary()
    {
        std::string out;
        for (auto* line : m_lineOrder) {
            if (line->second.repeats == 0)
                continue;
            const uint32_t n = line->second.repeats;
            out += line->first + " (repeated " + std::to_string(n) + (n == 1 ? " more time)\n" : " more times)\n");
            line->second.repeats = 0;
        }
        for (const char* format : m_placeOrder) {
            sPlace& place = m_places[format];
            out += "(and " + std::to_string(place.beyond) + " more lines like: " + format + ")\n";
            place.beyond = 0;
        }
        m_placeOrder.clear();
        return out;
    }

private:
    struct sLine {
        uint32_t repeats = 0;
    };
    struct sPlace {
        uint32_t lines = 0;
        uint32_t beyond = 0;
    };
    std::unordered_map<std::string, sLine> m_lines;
    std::vector<std::pair<const std::string, sLine>*> m_lineOrder;
    std::unordered_map<const char*, sPlace> m_places;
    std::vector<const char*> m_placeOrder;
};

// Never destroyed: code traces from destructors that run during exit.
cProblemBook& book()
{
    static auto* made = new cProblemBook();
    return *made;
}

void writeOut(const std::string& text)
{
    if (!text.empty())
        std::fwrite(text.data(), 1, text.size(), stderr);
}

// Bigger than this, held chatter is written before the frame ends.
constexpr size_t kHeldLimit = 16 * 1024;

} // namespace

eTraceKind classifyTraceText(std::string_view text)
{
    for (std::string_view prefix : kChatterPrefixes)
        if (startsWith(text, prefix))
            return eTraceKind::Chatter;
    for (std::string_view prefix : kProblemPrefixes)
        if (startsWith(text, prefix))
            return eTraceKind::Problem;
    for (std::string_view word : kProblemWords)
        if (containsLower(text, word))
            return eTraceKind::Problem;
    return eTraceKind::Chatter;
}

eTraceKind classifyTraceFormat(const char* format)
{
    // Formats are literals, so the pointer names the text; the hot callers
    // (hits, experience, fire ticks) hit this cache every time.
    struct sEntry {
        const char* format = nullptr;
        eTraceKind kind = eTraceKind::Chatter;
    };
    constexpr size_t kEntries = 128;
    thread_local sEntry cache[kEntries];
    const auto key = reinterpret_cast<uintptr_t>(format);
    sEntry& entry = cache[((key >> 3) ^ (key >> 10)) % kEntries];
    if (entry.format != format) {
        entry.kind = classifyTraceText(format);
        entry.format = format;
    }
    return entry.kind;
}

void writeTraceProblem(const char* format, std::string_view text)
{
    cProblemBook& problems = book();
    std::lock_guard<std::mutex> lock(problems.mutex);
    if (!problems.note(format, text))
        return;
    // Chatter before it stays before it.
    std::string out = std::move(problems.held);
    problems.held.clear();
    out.append(text);
    out += '\n';
    writeOut(out);
}

void holdTraceChatter(std::string_view text)
{
    cProblemBook& problems = book();
    std::lock_guard<std::mutex> lock(problems.mutex);
    problems.held.append(text);
    problems.held += '\n';
    if (problems.held.size() >= kHeldLimit) {
        writeOut(problems.held);
        problems.held.clear();
    }
}

void flushTraceChatter()
{
    cProblemBook& problems = book();
    std::lock_guard<std::mutex> lock(problems.mutex);
    writeOut(problems.held);
    problems.held.clear();
}

void summarizeTraceProblems()
{
    cProblemBook& problems = book();
    std::lock_guard<std::mutex> lock(problems.mutex);
    std::string out = std::move(problems.held);
    problems.held.clear();
    out += problems.takeSummary();
    writeOut(out);
}

} // namespace Engine

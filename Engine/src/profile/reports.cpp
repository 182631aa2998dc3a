/*
 * Keeps one process-wide report system and passes each reported event to every delegate stored in
 * its name map. A new system starts with a logging delegate that turns an event and its key/value
 * parameters into one traced line. Plain events are passed on by name. The variadic forms restart
 * the argument list for each delegate, so every delegate reads the parameters from their start.
 * The global pointer holds the installed system, and replacing it deletes the previous one.
 */
#include "reports.h"

#include "trace.h"

#include "safeguards.h"

namespace Engine {

namespace {

cReportSystem* g_reportSystem = nullptr;

} // namespace

cReportSystem* getReportSystem()
{
    return g_reportSystem;
}

void setReportSystem(cReportSystem* system)
{
    // Setting the pointer that is already installed returns here, so the running system is not
    // deleted from under its callers.
    if (system == g_reportSystem)
        return;
    cReportSystem* old = g_reportSystem;
    // The new pointer is in place before the old system is deleted, so anything its destructor
    // runs through getReportSystem already sees the replacement.
    g_reportSystem = system;
    delete old;
}

// Parameters arrive as alternating key and value C strings ended by a null key; a null value also
// ends the list and drops its key. The pairs go into a map, so the text lists them sorted by key,
// and a repeated key keeps its first value. Example: name "load" with ("b", "2", "a", "1",
// nullptr) gives "load a = 1 b = 2".
std::string composeReportText(const char* name, va_list params)
{
    std::map<std::string, std::string> pairs;
    for (;;) {
        const char* key = va_arg(params, const char*);
        if (key == nullptr)
            break;
        const char* value = va_arg(params, const char*);
        if (value == nullptr)
            break;
        pairs.emplace(key, value);
    }
    // A null name gives text made of the parameters alone, each led by a space.
    std::string text = name != nullptr ? name : "";
    for (const auto& [key, value] : pairs)
        text += " " + key + " = " + value;
    return text;
}

void cLogReportDelegate::logEventWithParams(const char* name, va_list params)
{
    trace("%s", composeReportText(name, params).c_str());
}

void cLogReportDelegate::beginTimedEventWithParams(const char* name, va_list params)
{
    trace("%s", composeReportText(name, params).c_str());
}

void cLogReportDelegate::endTimedEventWithParams(const char* name, va_list params)
{
    trace("%s", composeReportText(name, params).c_str());
}

// The system owns the log delegate through m_logDelegate and lists it in the map by name like any
// added delegate.
cReportSystem::cReportSystem() : m_logDelegate(std::make_unique<cLogReportDelegate>("report_log"))
{
    m_delegates.emplace(kLogDelegateName, m_logDelegate.get());
}

cReportSystem::~cReportSystem()
{
    m_delegates.clear();
}

void cReportSystem::addDelegate(const std::string& name, iReportDelegate* delegate)
{
    // A null delegate can be stored here; the forwarding loops below skip it.
    m_delegates.emplace(name, delegate);
}

void cReportSystem::logEvent(const char* name)
{
    for (const auto& entry : m_delegates) {
        if (entry.second != nullptr)
            entry.second->logEvent(name);
    }
}

void cReportSystem::beginTimedEvent(const char* name)
{
    for (const auto& entry : m_delegates) {
        if (entry.second != nullptr)
            entry.second->beginTimedEvent(name);
    }
}

void cReportSystem::endTimedEvent(const char* name)
{
    for (const auto& entry : m_delegates) {
        if (entry.second != nullptr)
            entry.second->endTimedEvent(name);
    }
}

// Each delegate gets a list of its own, started afresh, so what one delegate
// read never hides parameters from the next.
#define BRAX_FORWARD_PARAMS(operation)                       \
    for (const auto& entry : m_delegates) {                  \
        if (entry.second == nullptr)                         \
            continue;                                        \
        va_list params;                                      \
        va_start(params, name);                              \
        entry.second->operation(name, params);               \
        va_end(params);                                      \
    }

void cReportSystem::logEventWithParams(const char* name, ...)
{
    // Every delegate receives the same name and the whole argument list.
    BRAX_FORWARD_PARAMS(logEventWithParams)
}

void cReportSystem::logEventFlag(const char* name, ...)
{
    BRAX_FORWARD_PARAMS(logEventFlag)
}

void cReportSystem::beginTimedEventWithParams(const char* name, ...)
{
    BRAX_FORWARD_PARAMS(beginTimedEventWithParams)
}

void cReportSystem::endTimedEventWithParams(const char* name, ...)
{
    BRAX_FORWARD_PARAMS(endTimedEventWithParams)
}

#undef BRAX_FORWARD_PARAMS

} // namespace Engine

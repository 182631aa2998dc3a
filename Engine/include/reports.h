#pragma once

#include <cstdarg>
#include <map>
#include <memory>
#include <string>

namespace Engine {

/**
 * A sink of statistics reports. Parameter lists hold C strings read as key,
 * value, key, value ... up to the first null key or null value; each call
 * receives its own fresh list.
 */
class iReportDelegate {
public:
    virtual ~iReportDelegate() = default;
    virtual void logEvent(const char* name) = 0;
    virtual void logEventFlag(const char* name, va_list params) = 0;
    virtual void logEventWithParams(const char* name, va_list params) = 0;
    virtual void beginTimedEvent(const char* name) = 0;
    virtual void beginTimedEventWithParams(const char* name, va_list params) = 0;
    virtual void endTimedEvent(const char* name) = 0;
    virtual void endTimedEventWithParams(const char* name, va_list params) = 0;
};

/**
 * The name, then " key = value" for each parameter in key order, on one line;
 * a key given twice keeps its first value.
 */
std::string composeReportText(const char* name, va_list params);

/** Composes the text of each report with parameters; it is written nowhere. */
class cLogReportDelegate final : public iReportDelegate {
public:
    explicit cLogReportDelegate(const char* logName) : m_logName(logName != nullptr ? logName : "") {}

    void logEvent(const char*) override {}
    void logEventFlag(const char*, va_list) override {}
    void logEventWithParams(const char* name, va_list params) override;
    void beginTimedEvent(const char*) override {}
    void beginTimedEventWithParams(const char* name, va_list params) override;
    void endTimedEvent(const char*) override {}
    void endTimedEventWithParams(const char* name, va_list params) override;

    const std::string& getLogName() const { return m_logName; }

private:
    std::string m_logName;
};

/**
 * The statistics-event hub: hands every report to every delegate in
 * ascending name order. The delegate "log_report_delegate" is its own;
 * others stay their registrar's.
 */
class cReportSystem {
public:
    static constexpr const char* kLogDelegateName = "log_report_delegate";

    cReportSystem();
    virtual ~cReportSystem();

    /** A name already registered keeps its earlier delegate. */
    void addDelegate(const std::string& name, iReportDelegate* delegate);

    void logEvent(const char* name);
    void beginTimedEvent(const char* name);
    void endTimedEvent(const char* name);
    /** The variable arguments are C strings: key, value, ..., nullptr. */
    void logEventWithParams(const char* name, ...);
    void logEventFlag(const char* name, ...);
    void beginTimedEventWithParams(const char* name, ...);
    void endTimedEventWithParams(const char* name, ...);

    cReportSystem(const cReportSystem&) = delete;
    cReportSystem& operator=(const cReportSystem&) = delete;

private:
    std::map<std::string, iReportDelegate*> m_delegates;
    std::unique_ptr<cLogReportDelegate> m_logDelegate;
};

/** The engine's report system, or null. */
cReportSystem* getReportSystem();
/** Deletes the system held (if any) and keeps the given one; null clears it. */
void setReportSystem(cReportSystem* system);

} // namespace Engine

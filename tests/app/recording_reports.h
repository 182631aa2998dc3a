// A report delegate that keeps every event with its parameters.
#pragma once

#include <cstdarg>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "reports.h"

namespace shelltest {

/** Keeps each report with its parameters. */
class cRecordingReports final : public Engine::iReportDelegate {
public:
    // Every event in arrival order, with its parameters. logEvent stores an empty map, and flag
    // and timed events are not stored.
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;

    void logEvent(const char* name) override { events.push_back({name, {}}); }
    void logEventFlag(const char*, va_list) override {}
    // Reads key and value strings in pairs until a null key or a null value. A key with no value
    // is dropped, and a repeated key keeps its last value, so ("a","1","a","2",nullptr) records
    // a=2.
    void logEventWithParams(const char* name, va_list params) override
    {
        std::map<std::string, std::string> values;
        for (;;) {
            const char* key = va_arg(params, const char*);
            const char* value = key != nullptr ? va_arg(params, const char*) : nullptr;
            if (key == nullptr || value == nullptr)
                break;
            values[key] = value;
        }
        events.push_back({name, values});
    }
    void beginTimedEvent(const char*) override {}
    void beginTimedEventWithParams(const char*, va_list) override {}
    void endTimedEvent(const char*) override {}
    void endTimedEventWithParams(const char*, va_list) override {}

    // The parameter maps of every event with that name, in the order they were logged.
    std::vector<std::map<std::string, std::string>> named(const std::string& name) const
    {
        std::vector<std::map<std::string, std::string>> found;
        for (const auto& [event, values] : events)
            if (event == name)
                found.push_back(values);
        return found;
    }
};

} // namespace shelltest

#pragma once

#include <map>
#include <set>
#include <string>

#include "stringmanager.h"

namespace Engine {

class cStringManager final : public iStringManager {
public:
    /** The file of missing keys, written into the per-user folder as every file the program writes is (scrambled). */
    static constexpr const char* kDumpFile = "strdubp.xml";

    /** Reads the table; dumping starts as the constant "game"/"DumpStrings" says. */
    explicit cStringManager(const std::string& fileName = "sys/strings.xml");
    ~cStringManager() override;

    const std::wstring& getString(const std::wstring& key) override;
    bool isDumpEnabled() const override { return m_dump; }
    void setDumpEnabled(bool enabled) override { m_dump = enabled; }

    /** The text of the file of missing keys, as the destructor writes it (UTF-16LE, no byte-order mark). */
    std::wstring dumpText() const;

    cStringManager(const cStringManager&) = delete;
    cStringManager& operator=(const cStringManager&) = delete;

private:
    void load(const std::string& fileName);
    void writeDump() const;

    std::map<std::wstring, std::wstring> m_strings;
    std::set<std::wstring> m_missing;
    bool m_dump = false;
    std::wstring m_answer;
};

} // namespace Engine

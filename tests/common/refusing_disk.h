#pragma once
// A disk that refuses the program's writes on demand: while a cRefusingDisk
// lives, every write that replaces a file fails at one stage (creating the
// temporary file, writing it, flushing it or renaming it over the old file)
// with an errno, as a full or read-only disk makes it fail. A pattern limits
// it to the files whose path ends with it.
#include <cerrno>
#include <string>

#include "file/realfile.h"
#include "writereport.h"

namespace testing_io {

class cRefusingDisk {
public:
    using eStage = Engine::cRealFile::eWriteStage;

    explicit cRefusingDisk(eStage stage, int error = ENOSPC, std::string pathEnd = std::string())
    {
        s_stage = stage;
        s_error = error;
        s_pathEnd = std::move(pathEnd);
        s_refused = 0;
        Engine::cRealFile::setWriteFault(&fault);
    }
    ~cRefusingDisk()
    {
        Engine::cRealFile::setWriteFault(nullptr);
        Engine::resetWriteReports();
    }

    /** How many stages were refused so far. */
    static int refused() { return s_refused; }

    cRefusingDisk(const cRefusingDisk&) = delete;
    cRefusingDisk& operator=(const cRefusingDisk&) = delete;

private:
    static int fault(eStage stage, const std::string& target)
    {
        const bool matches = target.size() >= s_pathEnd.size() &&
                             target.compare(target.size() - s_pathEnd.size(), s_pathEnd.size(), s_pathEnd) == 0;
        if (stage != s_stage || !matches)
            return 0;
        ++s_refused;
        return s_error;
    }

    static inline eStage s_stage = eStage::Write;
    static inline int s_error = ENOSPC;
    static inline std::string s_pathEnd;
    static inline int s_refused = 0;
};

/** Every stage, for tables of cases. */
inline constexpr cRefusingDisk::eStage kRefusedStages[] = {
    cRefusingDisk::eStage::Open, cRefusingDisk::eStage::Write, cRefusingDisk::eStage::Sync,
    cRefusingDisk::eStage::Rename};

inline const char* stageName(cRefusingDisk::eStage stage)
{
    switch (stage) {
    case cRefusingDisk::eStage::Open:
        return "open";
    case cRefusingDisk::eStage::Write:
        return "write";
    case cRefusingDisk::eStage::Sync:
        return "sync";
    default:
        return "rename";
    }
}

} // namespace testing_io

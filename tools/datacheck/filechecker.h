#pragma once

#include <string>
#include <vector>

#include "filemanager.h"
#include "narrowstring.h"

namespace DataCheck {

/**
 * What every file checker shares: the file index it reads and the problems
 * it found, one "file: element: fault" line each.
 */
class cFileChecker {
public:
    explicit cFileChecker(Engine::iFileManager& files) : m_files(files) {}

    std::vector<std::string> m_problems;

protected:
    void problem(const std::string& file, const std::string& element, const std::string& fault)
    {
        m_problems.push_back(file + ": " + (element.empty() ? "" : element + ": ") + fault);
    }

    /** Whether the data holds the file, its name taken as the index keeps it (lower case). */
    bool indexed(const std::string& name)
    {
        std::string lower = name;
        return !name.empty() && m_files.isIndexed(stringToLower(lower));
    }

    /** Whether the file exists; a missing one is a problem. */
    bool require(const std::string& name)
    {
        if (indexed(name))
            return true;
        problem(name, "", "missing");
        return false;
    }

    Engine::iFileManager& m_files;
};

} // namespace DataCheck

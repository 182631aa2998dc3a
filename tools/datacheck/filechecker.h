#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "filemanager.h"
#include "narrowstring.h"
#include "textconv.h"
#include "xml.h"
#include "xmldocument.h"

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

    /** Runs the check on the parsed file; a missing file is a problem only when required, one that does not parse always. */
    template <class Check>
    void checkDocument(const std::string& name, bool required, Check&& check)
    {
        if (!indexed(name)) {
            if (required)
                problem(name, "", "missing");
            return;
        }
        const Engine::cXML document(name);
        if (!document.lastError().empty()) {
            problem(name, "", document.lastError());
            return;
        }
        check(document);
    }

    /** Every file the keys name anywhere under the node must be in the data; each fault names its element. */
    void checkNamedFiles(const std::string& name, const std::string& element, const Engine::iXML& node,
                         std::initializer_list<const wchar_t*> keys = {L"texture", L"font", L"click"})
    {
        for (const wchar_t* key : keys) {
            const std::string file = toString(node.getAttribute(key));
            if (!file.empty() && !indexed(file))
                problem(name, element, "names the missing file " + file);
        }
        Engine::iXML* entry = nullptr;
        std::string entryName;
        for (std::size_t i = 0; node.getChildAt(i, entry, &entryName); ++i)
            checkNamedFiles(name, entryName, *entry, keys);
    }

    Engine::iFileManager& m_files;
};

} // namespace DataCheck

/*
 * Checks four menu dialog layouts as the dialogs read them. cPanelsChecker loads the
 * "sys/strings.xml" table first. Each check then opens its file through open, looks for the
 * children its dialog needs, and ends with finish, which walks the whole tree for file names and
 * text keys. open keeps only one document at a time, so each check must finish before the next
 * opens its file. checkMenuPanelsData runs the four checks only when the main menu layout is
 * indexed, and returns every problem gathered.
 */
#include "menupanelscheck.h"

#include "filechecker.h"

#include <map>
#include <memory>

#include "filemanager.h"
#include "gfx/types.h"
#include "gfx/xmlvalues.h"
#include "menus/createprofile.h"
#include "menus/credits.h"
#include "menus/mainmenu.h"
#include "menus/moregames.h"
#include "menus/profiles.h"
#include "narrowstring.h"
#include "textconv.h"
#include "xmldocument.h"

namespace DataCheck {

namespace {

using Engine::iXML;
using Engine::xmlChild;

constexpr const char* kStringsFile = "sys/strings.xml";

// Counts occurrences that do not overlap, resuming after each match. Example: "%s and %s" holds
// two "%s".
std::size_t countOf(const std::wstring& text, const std::wstring& token)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(token); at != std::wstring::npos; at = text.find(token, at + token.size()))
        ++n;
    return n;
}

class cPanelsChecker : public cFileChecker {
public:
    explicit cPanelsChecker(Engine::iFileManager& files) : cFileChecker(files) { loadStrings(); }

    void checkCreateProfile()
    {
        const char* name = cCreateProfile::kFileName;
        const Engine::cXML* document = open(name);
        if (document == nullptr)
            return;
        for (const char* button : {"btneasy", "btnhard", "btnok", "btnclose"})
            checkButton(name, *document, button);
        const iXML* editBox = xmlChild(document, "editbox");
        Engine::cVector2 size;
        if (editBox == nullptr)
            problem(name, "editbox", "missing: no name can be typed");
        else if (!gfxReadVector(*editBox, L"size", size) || size.x <= 0.0f)
            problem(name, "editbox", "no \"size\" with a width: no name can be typed");
        const iXML* message = xmlChild(document, "exists_message");
        if (message == nullptr)
            problem(name, "exists_message", "missing: a taken name is refused without a word");
        else if (xmlChild(message, "btnleft") == nullptr && xmlChild(message, "btnright") == nullptr)
            problem(name, "exists_message", "no \"btnleft\" or \"btnright\": it cannot be closed");
        // Top-level "btnleft"/"btnright" are reported. Those names belong under "exists_message".
        for (const char* own : {"btnleft", "btnright"})
            if (xmlChild(document, own) != nullptr)
                problem(name, own, "the dialog's own buttons would close it without a profile");
        finish(name, *document);
    }

    void checkProfiles()
    {
        const char* name = cProfiles::kFileName;
        const Engine::cXML* document = open(name);
        if (document == nullptr)
            return;
        for (const char* button : {"btnnew", "btndelete", "btnok"})
            checkButton(name, *document, button);
        const iXML* list = xmlChild(document, "list");
        if (list == nullptr)
            problem(name, "list", "missing: no profile can be chosen");
        else if (xmlChild(list, "item") == nullptr)
            problem(name, "list", "no \"item\": the profiles cannot be shown");
        if (const iXML* confirmation = xmlChild(document, "delete_confirmation")) {
            checkButton(name, *confirmation, "btnleft");
            checkButton(name, *confirmation, "btnright");
            const iXML* confirm = xmlChild(confirmation, "confirm");
            // The key is translated through the strings table before counting. A missing "confirm"
            // child is reported the same as a wrong count.
            if (confirm == nullptr || countOf(translated(confirm->getAttribute(L"string")), L"%s") != 1)
                problem(name, "confirm", "its text must hold exactly one %s for the player's name");
        } else {
            problem(name, "delete_confirmation", "missing: no profile can be deleted");
        }
        finish(name, *document);
    }

    void checkMoregames()
    {
        const char* name = cMoregames::kFileName;
        const Engine::cXML* document = open(name);
        if (document == nullptr)
            return;
        checkButton(name, *document, "btnback");
        gfxIntPair scheme{0, 0};
        const iXML* selector = xmlChild(document, "game_selector");
        // A missing selector, an unreadable scheme and a zero column or row count all give the
        // same problem.
        if (selector == nullptr || !gfxReadIntPair(*selector, L"icons_scheme", scheme) || scheme.x < 1 || scheme.y < 1)
            problem(name, "game_selector", "\"icons_scheme\" must give at least one column and one row");
        finish(name, *document);
    }

    void checkCredits()
    {
        const char* name = cCredits::kFileName;
        const Engine::cXML* document = open(name);
        if (document == nullptr)
            return;
        const iXML* authors = xmlChild(document, "authors");
        gfxIntPair size{0, 0};
        if (authors == nullptr || !gfxReadIntPair(*authors, L"size", size) || size.y <= 0)
            problem(name, "authors", "missing or no height: the credits close at once");
        bool hasClose = false;
        iXML* entry = nullptr;
        std::string element;
        for (std::size_t i = 0; document->getChildAt(i, entry, &element); ++i) {
            // A child counts by its "tag" attribute when it has one, otherwise by its element
            // name.
            const std::string tag = entry->getAttributes().count(L"tag") != 0 ? toString(entry->getAttribute(L"tag")) : element;
            // "close" and tags starting with "close " count. For example "close 2" passes, but
            // "closed" does not.
            hasClose = hasClose || tag == "close" || tag.rfind("close ", 0) == 0;
        }
        if (!hasClose)
            problem(name, "close", "missing: the credits close at once");
        finish(name, *document);
    }


private:
    const Engine::cXML* open(const char* name)
    {
        std::string lower = name;
        // The index is searched with a lower-cased copy, but the document is loaded and reported
        // under the name as given.
        if (!m_files.isIndexed(stringToLower(lower))) {
            problem(name, "", "missing");
            return nullptr;
        }
        // This replaces the previous document, so a pointer from an earlier open becomes invalid
        // here.
        m_document = std::make_unique<Engine::cXML>(std::string(name));
        // A parse error is reported with the document's own error text, and the layout checks are
        // then skipped.
        if (!m_document->lastError().empty()) {
            problem(name, "", m_document->lastError());
            return nullptr;
        }
        return m_document.get();
    }

    // The root is reported with an empty element name.
    void finish(const std::string& name, const iXML& document) { checkNames(name, "", document); }

    void checkButton(const std::string& name, const iXML& node, const char* button)
    {
        const iXML* found = xmlChild(&node, button);
        if (found == nullptr)
            problem(name, button, "missing button");
        else if (xmlChild(found, "button") == nullptr)
            problem(name, button, "no \"button\": it cannot be clicked");
    }

    void loadStrings()
    {
        // When the strings file is absent, m_strings stays empty, and that turns off the text-key
        // test in checkNames.
        if (!m_files.isIndexed(kStringsFile))
            return;
        const Engine::cXML strings(kStringsFile);
        iXML* entry = nullptr;
        for (std::size_t i = 0; strings.getChildAt(i, entry); ++i) {
            const iXML* key = xmlChild(entry, "text");
            const iXML* value = xmlChild(entry, "translation");
            if (key != nullptr)
                m_strings[key->valueString()] = value != nullptr ? value->valueString() : key->valueString();
        }
    }

    std::wstring translated(const std::wstring& key) const
    {
        const auto it = m_strings.find(toString(key));
        // An unknown key is returned unchanged.
        return toWString(it != m_strings.end() ? it->second : toString(key));
    }

    // Every file and text key named anywhere under the node.
    void checkNames(const std::string& name, const std::string& element, const iXML& node)
    {
        // Each file-naming attribute is looked up lower-cased, and the message quotes the name as
        // written.
        for (const wchar_t* key : {L"texture", L"font", L"click"}) {
            const std::string file = toString(node.getAttribute(key));
            std::string lower = file;
            if (!file.empty() && !m_files.isIndexed(stringToLower(lower)))
                problem(name, element, "names the missing file " + file);
        }
        const std::string text = toString(node.getAttribute(L"string"));
        // A "string" counts as localized unless the node has "localized" set to "0".
        const bool localized = node.getAttributes().count(L"localized") == 0 || node.getAttribute(L"localized") != L"0";
        if (localized && !text.empty() && !m_strings.empty() && m_strings.count(text) == 0)
            problem(name, element, "\"" + text + "\" is no text of " + kStringsFile);
        iXML* entry = nullptr;
        std::string entryName;
        // Recurses into every child, reporting under that child's element name.
        for (std::size_t i = 0; node.getChildAt(i, entry, &entryName); ++i)
            checkNames(name, entryName, *entry);
    }

    std::map<std::string, std::string> m_strings;
    std::unique_ptr<Engine::cXML> m_document;
};

} // namespace

std::vector<std::string> checkMenuPanelsData(Engine::iFileManager& files)
{
    if (!files.isIndexed(cMainMenu::kFileName))
        return {};
    cPanelsChecker checker(files);
    checker.checkCreateProfile();
    checker.checkProfiles();
    checker.checkMoregames();
    checker.checkCredits();
    return checker.m_problems;
}

} // namespace DataCheck

/*
 * Checks the main menu's data with cMainMenuChecker, a cFileChecker that gathers problem lines.
 * checkMainMenuData does nothing when the main menu layout is not indexed. Otherwise it checks, in
 * order, the layout, the resume and gift dialogs, and the message server address, then returns the
 * gathered lines. The layout and each dialog are loaded with cXML and are skipped after reporting
 * a load error. The strings file is read at most once, into m_strings, the first time a default
 * profile name needs checking.
 */
#include "mainmenucheck.h"

#include "filechecker.h"

#include <set>

#include "filemanager.h"
#include "menus/mainmenu.h"
#include "narrowstring.h"
#include "textconv.h"
#include "xmldocument.h"

namespace DataCheck {

namespace {

using Engine::iXML;
using Engine::xmlChild;

constexpr const char* kStringsFile = "sys/strings.xml";
constexpr const char* kConstantsFile = "sys/constants.xml";
// Each of these must be present in the layout and be clickable, per checkButton.
constexpr const char* kAlwaysMade[] = {"btnoptions", "btnplay", "btnprofiles", "btnexit", "btnachievements", "btnsubscribe"};

class cMainMenuChecker : public cFileChecker {
public:
    explicit cMainMenuChecker(Engine::iFileManager& files) : cFileChecker(files) {}

    void checkLayout()
    {
        const std::string name = cMainMenu::kFileName;
        const Engine::cXML document(name);
        // A load error is reported without an element, and no further layout checks run.
        if (!document.lastError().empty()) {
            problem(name, "", document.lastError());
            return;
        }
        for (const char* button : kAlwaysMade)
            checkButton(name, document, button);
        // The default profile name is optional and is only checked when present.
        if (const iXML* profileName = xmlChild(&document, "defaultprofilename"))
            checkStringName(name, toString(profileName->getAttribute(L"string")));
        checkNamedFiles(name, "", document);
    }

    // needsText demands a "text" child. needsBoth demands both "btnleft" and "btnright"; otherwise
    // one of them is enough. The resume dialog passes (false, true) and the gift dialog (true,
    // false).
    void checkDialog(const char* name, bool needsText, bool needsBoth)
    {
        if (!require(name))
            return;
        const Engine::cXML document(name);
        if (!document.lastError().empty()) {
            problem(name, "", document.lastError());
            return;
        }
        if (needsText && xmlChild(&document, "text") == nullptr)
            problem(name, "text", "missing: the message has nowhere to show");
        if (needsBoth) {
            checkButton(name, document, "btnleft");
            checkButton(name, document, "btnright");
        } else if (xmlChild(&document, "btnleft") == nullptr && xmlChild(&document, "btnright") == nullptr) {
            problem(name, "", "no \"btnleft\" or \"btnright\": it cannot be closed");
        }
        checkNamedFiles(name, "", document);
    }

    void checkMessageServer()
    {
        // Without the constants file there is nothing to check.
        if (!indexed(kConstantsFile))
            return;
        const Engine::cXML document(kConstantsFile);
        const iXML* game = xmlChild(&document, "game");
        const std::string url = game != nullptr ? toString(game->getAttribute(L"message_server_url")) : std::string();
        if (!url.empty() && url.rfind("https://", 0) != 0)
            problem(kConstantsFile, "game", "\"message_server_url\" must be empty or an https address: " + url);
    }


private:
    void checkButton(const std::string& name, const iXML& document, const char* button)
    {
        const iXML* node = xmlChild(&document, button);
        if (node == nullptr)
            problem(name, button, "missing button");
        else if (xmlChild(xmlChild(node, "button"), "out") == nullptr)
            problem(name, button, "no \"button\" with an \"out\" image: it cannot be clicked");
    }

    void checkStringName(const std::string& name, const std::string& text)
    {
        if (text.empty()) {
            problem(name, "defaultprofilename", "no \"string\"");
            return;
        }
        // Loaded only while the set is empty. If the strings file is not indexed the set stays
        // empty, and any name is reported.
        if (m_strings.empty() && indexed(kStringsFile)) {
            const Engine::cXML strings(kStringsFile);
            iXML* entry = nullptr;
            for (size_t i = 0; strings.getChildAt(i, entry); ++i)
                if (const iXML* key = xmlChild(entry, "text"))
                    m_strings.insert(key->valueString());
        }
        if (m_strings.count(text) == 0)
            problem(name, "defaultprofilename", "\"" + text + "\" is no text of " + kStringsFile);
    }

    std::set<std::string> m_strings;
};

} // namespace

std::vector<std::string> checkMainMenuData(Engine::iFileManager& files)
{
    if (!files.isIndexed(cMainMenu::kFileName))
        return {};
    cMainMenuChecker checker(files);
    checker.checkLayout();
    checker.checkDialog(cMainMenu::kResumeFile, false, true);
    checker.checkDialog(cMainMenu::kGiftFile, true, false);
    checker.checkMessageServer();
    return checker.m_problems;
}

} // namespace DataCheck

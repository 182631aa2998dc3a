/*
 * Checks the precache map, each XML document it lists, and the exit and sorry dialogs, recording
 * problems through the inherited helpers. checkShellData runs checkPrecacheMap, then checkDialog
 * for the two dialogs, on one checker and returns the collected lines. The precache check walks
 * each required section, its "precache_dirs" entries, then the document each entry's "path" names.
 * The dialog checks look for their buttons and then scan the whole layout for named files.
 */
#include "shellcheck.h"

#include "filechecker.h"

#include "app/resourceloader.h"
#include "filemanager.h"
#include "narrowstring.h"
#include "textconv.h"
#include "xmldocument.h"

namespace DataCheck {

namespace {

using Engine::iXML;
using Engine::xmlChild;

constexpr const char* kExitDialogFile = "mainmenu/confirmation_exit.xml";
constexpr const char* kSorryDialogFile = "common/sorrydlg.xml";
// These are the top-level sections the map must hold, each with an optional "precache_dirs" list.
constexpr const char* kSections[] = {"main_menu", "selectionmanager", "game", "shop_extended_view", "options"};

class cShellChecker : public cFileChecker {
public:
    explicit cShellChecker(Engine::iFileManager& files) : cFileChecker(files) {}

    void checkPrecacheMap()
    {
        const std::string map = cResourceLoader::kPrecacheMapFile;
        if (!require(map))
            return;
        const Engine::cXML document(map);
        for (const char* section : kSections) {
            const iXML* node = xmlChild(&document, section);
            if (node == nullptr) {
                problem(map, section, "missing section");
                continue;
            }
            const iXML* dirs = xmlChild(node, "precache_dirs");
            iXML* entry = nullptr;
            std::string element;
            // getChildAt also yields the entry's element name, so problem elements read as the
            // section and that name joined by "/".
            for (size_t i = 0; dirs != nullptr && dirs->getChildAt(i, entry, &element); ++i)
                checkPrecacheDocument(map, std::string(section) + "/" + element, toString(entry->getAttribute(L"path")));
        }
    }

    void checkDialog(const char* name, bool needsRight)
    {
        if (!require(name))
            return;
        const Engine::cXML document(name);
        if (!document.lastError().empty()) {
            problem(name, "", document.lastError());
            return;
        }
        checkButton(name, document, "btnleft");
        // Only the exit dialog passes true; the sorry dialog needs just its left button.
        if (needsRight)
            checkButton(name, document, "btnright");
        checkNamedFiles(name, "", document);
    }


private:
    void checkPrecacheDocument(const std::string& map, const std::string& element, const std::string& path)
    {
        // A path must be indexed and have the extension "xml"; an empty path is reported as empty
        // rather than as a missing document.
        if (!indexed(path) || Engine::getFileExtension(path) != "xml") {
            problem(map, element, "\"path\" " + (path.empty() ? std::string("is empty") : path + " is not an XML document of the data set"));
            return;
        }
        const Engine::cXML document(path);
        if (!document.lastError().empty()) {
            problem(path, "", document.lastError());
            return;
        }
        // Only the "texture" and "filename" keys are passed, so other file keys in these documents
        // are not looked at here.
        checkNamedFiles(path, "", document, {L"texture", L"filename"});
    }

    void checkButton(const std::string& name, const iXML& document, const char* button)
    {
        const iXML* node = xmlChild(&document, button);
        if (node == nullptr)
            problem(name, button, "missing button");
        else if (xmlChild(xmlChild(node, "button"), "out") == nullptr)
            problem(name, button, "no \"button\" with an \"out\" image: it cannot be clicked");
    }

    // Every file named by the keys anywhere under the node.
};

} // namespace

std::vector<std::string> checkShellData(Engine::iFileManager& files)
{
    // Any one of the three files makes the whole set checked, so the other two then go through
    // require.
    if (!files.isIndexed(cResourceLoader::kPrecacheMapFile) && !files.isIndexed(kExitDialogFile) && !files.isIndexed(kSorryDialogFile))
        return {};
    cShellChecker checker(files);
    checker.checkPrecacheMap();
    checker.checkDialog(kExitDialogFile, true);
    checker.checkDialog(kSorryDialogFile, false);
    return checker.m_problems;
}

} // namespace DataCheck

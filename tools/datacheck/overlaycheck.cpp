/*
 * Checks the layout files of the pop-up notifications, the tooltips, the progress bar and the fade
 * effect against what their readers need, and collects one "path: reason" line per problem.
 * checkOverlayData returns nothing when none of the four files is indexed. Otherwise it calls
 * require on each file, and only a file it finds indexed gets its check method. Each check parses
 * its document, tests the nodes and values it depends on, and ends with checkFiles, which walks
 * the whole tree looking for the textures and fonts it names. Every finding goes into the shared
 * m_problems vector, which the function returns.
 */
#include "overlaycheck.h"

#include <memory>

#include "app/achievementnames.h"
#include "filemanager.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "narrowstring.h"
#include "textconv.h"
#include "ui/notification.h"
#include "ui/progressbar.h"
#include "ui/tooltip.h"
#include "xmldocument.h"

namespace DataCheck {

namespace {

using Engine::iXML;
using Engine::xmlChild;

constexpr const char* kFadeFile = "common/fadeeffect.xml";
// The four background sets the tooltip layout must hold under "background"; checkToolTip checks
// each for a middle piece.
constexpr const char* kToolTipSets[] = {"background_up", "background_dn", "background_el", "background_ri"};

class cOverlayChecker {
public:
    explicit cOverlayChecker(Engine::iFileManager& files) : m_files(files) {}

    void checkNotifications()
    {
        const std::string name = cNotification::kFileName;
        const Engine::cXML document(name);
        Engine::cVector2 speed, start, target;
        gfxReadVector(document, L"speed", speed);
        gfxReadVector(document, L"start", start);
        gfxReadVector(document, L"target", target);
        // The negated comparisons also reject NaN, as well as values at or below zero. For
        // example, a start y of 100 with a target y of 80 is reported.
        if (!(speed.y > 0.0f))
            problem(name, "\"speed\" must move down (y above 0), or no pop-up slides in");
        if (!(target.y > start.y))
            problem(name, "\"target\" must lie below \"start\" (a larger y), or no pop-up slides in");
        const iXML* background = xmlChild(&document, "background");
        if (background == nullptr)
            problem(name, "no \"background\": every pop-up would be dropped");
        else
            checkMiddle(name, "background", *background);

        // The two loaders fill the global name tables, and the loop below reads those tables, so
        // they must run first. Without "items", every achievement and notice name is reported.
        loadAchievementNames();
        loadNotificationNames();
        const iXML* items = xmlChild(&document, "items");
        for (const auto* table : {&g_achievementNames, &g_notificationNames})
            for (const auto& [id, popup] : *table)
                if (findPopup(items, popup) == nullptr)
                    problem(name, "no item with a \"pop_up\" for " + popup);
        checkFiles(name, document);
    }

    void checkToolTip()
    {
        const std::string name = cToolTip::kFileName;
        const Engine::cXML document(name);
        const iXML* background = xmlChild(&document, "background");
        for (const char* set : kToolTipSets) {
            const iXML* node = xmlChild(background, set);
            if (node == nullptr)
                problem(name, std::string("no \"") + set + "\" under \"background\"");
            else
                checkMiddle(name, set, *node);
        }
        const iXML* tips = xmlChild(&document, "tips");
        if (tips == nullptr) {
            problem(name, "no \"tips\": every hint would be ignored");
            return;
        }
        iXML* tip = nullptr;
        // getChildAt returns false past the last child, which ends the loop; the hint numbers in
        // the messages count from 0.
        for (size_t i = 0; tips->getChildAt(i, tip); ++i) {
            float width = 0.0f;
            if (tip->getAttribute(L"text").empty())
                problem(name, "hint " + std::to_string(i) + " has no \"text\"");
            // A width that cannot be read is reported the same way as one at or below 0; the
            // comparison is made only when the read succeeds.
            if (!gfxReadFloat(*tip, L"width", width) || !(width > 0.0f))
                problem(name, "hint " + std::to_string(i) + " has no \"width\" above 0");
        }
        checkFiles(name, document);
    }

    void checkProgressBar()
    {
        const std::string name = cProgressBar::kFileName;
        const Engine::cXML document(name);
        if (xmlChild(&document, "progress") == nullptr)
            problem(name, "no \"progress\" image");
        checkFiles(name, document);
    }

    void checkFade()
    {
        const Engine::cXML document(kFadeFile);
        if (xmlChild(&document, "sprite") == nullptr)
            problem(kFadeFile, "no \"sprite\": fades would draw nothing");
        checkFiles(kFadeFile, document);
    }

    // Reports an unindexed file once as "missing" and returns false, so the caller skips that
    // file's check.
    bool require(const std::string& name)
    {
        if (m_files.isIndexed(name))
            return true;
        problem(name, "missing");
        return false;
    }

    // Public so that checkOverlayData can return the collected lines once every check has run.
    std::vector<std::string> m_problems;

private:
    void problem(const std::string& path, const std::string& reason) { m_problems.push_back(path + ": " + reason); }

    // The same look-up as the notice board's: the first item of the name.
    static const iXML* findPopup(const iXML* items, const std::string& popup)
    {
        // The names are compared in wide form. The first item whose "name" matches decides: if it
        // lacks "pop_up", any later item of the same name is never reached and the result is null.
        const std::wstring wide = toWString(popup);
        iXML* item = nullptr;
        for (size_t i = 0; items != nullptr && items->getChildAt(i, item); ++i)
            if (item->getAttribute(L"name") == wide)
                return xmlChild(item, "pop_up");
        return nullptr;
    }

    // The middle piece is repeated to a width: it must have one.
    void checkMiddle(const std::string& name, const std::string& where, const iXML& node)
    {
        const gfxSprite middle(&node, "middle");
        // A scaled width of 0 or less is reported.
        if (middle.getScaledWidth() <= 0)
            problem(name, "\"" + where + "\" has no \"middle\" piece wider than 0");
    }

    // Every texture and font named anywhere in the document.
    void checkFiles(const std::string& name, const iXML& node)
    {
        for (const wchar_t* key : {L"texture", L"font"}) {
            // Empty attributes are skipped. The index is searched with a lower-cased copy, while
            // the message keeps the name as written.
            const std::string file = toString(node.getAttribute(key));
            std::string lower = file;
            if (!file.empty() && !m_files.isIndexed(stringToLower(lower)))
                problem(name, "names the missing file " + file);
        }
        iXML* entry = nullptr;
        // Recurses into every child, so textures and fonts at any depth are checked.
        for (size_t i = 0; node.getChildAt(i, entry); ++i)
            checkFiles(name, *entry);
    }

    Engine::iFileManager& m_files;
};

} // namespace

std::vector<std::string> checkOverlayData(Engine::iFileManager& files)
{
    const char* const names[] = {cNotification::kFileName, cToolTip::kFileName, cProgressBar::kFileName, kFadeFile};
    bool any = false;
    for (const char* name : names)
        any = any || files.isIndexed(name);
    if (!any)
        return {};
    cOverlayChecker checker(files);
    if (checker.require(cNotification::kFileName))
        checker.checkNotifications();
    if (checker.require(cToolTip::kFileName))
        checker.checkToolTip();
    if (checker.require(cProgressBar::kFileName))
        checker.checkProgressBar();
    if (checker.require(kFadeFile))
        checker.checkFade();
    return checker.m_problems;
}

} // namespace DataCheck

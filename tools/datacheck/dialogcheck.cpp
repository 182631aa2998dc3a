/*
 * Checks the small dialogs' layout files and the supplies price list. Each finding becomes one
 * "file: fault" line in a checker that checkDialogData runs once per data set. Each check first
 * requires its file to be indexed. It then reads the layout again for each aspect: as a cDialog or
 * cSelectPaymentMethod to find buttons by id, as raw XML to look for elements, and through guiText
 * to read the translated text. Every checked layout is also walked recursively, so each texture,
 * font or click file it names is looked up in the file manager. A data set holding none of the
 * seven files yields no problems at all.
 */
#include "dialogcheck.h"

#include <memory>
#include <set>

#include "config/cstringmanager.h"
#include "filemanager.h"
#include "gui/button.h"
#include "gui/text.h"
#include "narrowstring.h"
#include "stringmanager.h"
#include "textconv.h"
#include "ui/addstarsdialog.h"
#include "ui/dialog.h"
#include "ui/selectpaymentmethod.h"
#include "ui/suppliescontrol.h"
#include "xmldocument.h"

namespace DataCheck {

namespace {

using Engine::iXML;
using Engine::xmlChild;

constexpr const char* kGiftFile = "common/gift_msg.xml";
// Each of these three confirmations is checked the same way by checkNotEnough, and all three count
// for anyPresent.
constexpr const char* kNotEnoughFiles[] = {"game/confirmation_nocoins.xml", "game/confirmation_nostars.xml", "game/confirmation_nomoney.xml"};

// Counts "%d" left to right, resuming two characters past each hit so matches never overlap. For
// L"%d of %d" the search finds 0, then 6, then npos, giving 2. An empty text gives 0.
std::size_t countNumberFields(const std::wstring& text)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(L"%d"); at != std::wstring::npos; at = text.find(L"%d", at + 2))
        ++n;
    return n;
}

class cDialogChecker {
public:
    explicit cDialogChecker(Engine::iFileManager& files) : m_files(files) {}

    void checkAddStars()
    {
        // A missing file is recorded as "missing" by require, and the remaining checks of this
        // dialog are skipped because each of them reads the file.
        const char* name = cAddStarsDialog::kFileName;
        if (!require(name))
            return;
        const cDialog dialog(name);
        checkButton(name, dialog, 1, "btnleft");
        if (dialog.hasRightButton())
            problem(name, "has a \"btnright\": a back request would press it and never close the dialog");
        checkText(name, 1);
        checkFiles(name);
    }

    void checkGift()
    {
        if (!require(kGiftFile))
            return;
        const cDialog dialog(kGiftFile);
        checkButton(kGiftFile, dialog, 1, "btnleft");
        checkFiles(kGiftFile);
    }

    void checkNotEnough(const char* name)
    {
        if (!require(name))
            return;
        const cDialog dialog(name);
        checkButton(name, dialog, 1, "btnleft");
        checkButton(name, dialog, 2, "btnright");
        checkText(name, 2);
        const Engine::cXML document(name);
        // "btnrightcenter" is required only where "btnbuystars" exists. When it is present, it is
        // built directly from the layout element as a guiButton with id 2 and must have an image
        // like the other buttons.
        if (xmlChild(&document, "btnbuystars") != nullptr) {
            if (xmlChild(&document, "btnrightcenter") == nullptr)
                problem(name, "has \"btnbuystars\" without \"btnrightcenter\": a player short of the price would get an empty button");
            else
                checkButton(name, guiButton(2, &document, "btnrightcenter"), "btnrightcenter");
        }
        checkFiles(name);
    }

    void checkPayment()
    {
        const char* name = cSelectPaymentMethod::kFileName;
        if (!require(name))
            return;
        const cSelectPaymentMethod dialog;
        // Each pair ties the dialog class's own id constant to the element name printed in
        // messages, so the ids come from the class and not from the layout.
        for (const auto& [id, element] : {std::pair{cSelectPaymentMethod::kSmsId, "btn_pay_by_SMS"}, std::pair{cSelectPaymentMethod::kCardId, "btn_pay_by_CARD"}})
            checkButton(name, dialog, id, element);
        checkFiles(name);
    }

    void checkSupplyPrices()
    {
        const char* name = cSuppliesControl::kFileName;
        if (!require(name))
            return;
        const Engine::cXML document(name);
        const std::size_t count = document.getNamedCount();
        // A wrong entry count is reported, but each entry's price is still checked below.
        if (count != static_cast<std::size_t>(cSuppliesControl::kTypeCount))
            problem(name, std::to_string(count) + " entries; the control reads one price per supply type, ten in type order");
        std::set<std::string> tags;
        iXML* entry = nullptr;
        std::string tag;
        // getChildAt also yields each entry's tag, which is gathered into a set so mixed tags can
        // be detected after the loop.
        for (std::size_t i = 0; document.getChildAt(i, entry, &tag); ++i) {
            tags.insert(tag);
            const std::wstring& price = entry->getAttribute(L"price_buy");
            const std::string where = "entry " + std::to_string(i);
            // Digits only and at most nine of them, so the largest accepted value, 999999999, fits
            // a signed 32-bit int. "12a" and "-5" fail on a non-digit, "1000000000" fails on
            // length, and "0" passes.
            if (price.empty())
                problem(name, where + " has no \"price_buy\"");
            else if (price.find_first_not_of(L"0123456789") != std::wstring::npos || price.size() > 9)
                problem(name, where + ": \"price_buy\" " + toString(price) + " is not a whole number of 0 or more");
        }
        // Entries are read in name order: different tags would reorder the types.
        if (tags.size() > 1)
            problem(name, "entries of more than one tag: they are read in tag order, not in type order");
    }

    // True when at least one of the seven checked files is indexed. Otherwise checkDialogData
    // returns no problems, so a data set without these dialogs is not reported as missing them.
    bool anyPresent() const
    {
        for (const char* name : {cAddStarsDialog::kFileName, kGiftFile, cSelectPaymentMethod::kFileName, cSuppliesControl::kFileName})
            if (m_files.isIndexed(name))
                return true;
        for (const char* name : kNotEnoughFiles)
            if (m_files.isIndexed(name))
                return true;
        return false;
    }

    // Public so checkDialogData can return it; lines are appended in the order the checks run.
    std::vector<std::string> m_problems;

private:
    void problem(const std::string& file, const std::string& fault) { m_problems.push_back(file + ": " + fault); }

    // Every public check starts here, so an unindexed file is reported once as "missing" and then
    // skipped.
    bool require(const std::string& name)
    {
        if (m_files.isIndexed(name))
            return true;
        problem(name, "missing");
        return false;
    }

    void checkButton(const std::string& name, const cDialog& dialog, std::int32_t id, const char* element)
    {
        // The cast gives null when getObject returns null or returns an object that is not a
        // guiButton. Either way the button counts as absent.
        const auto* button = dynamic_cast<const guiButton*>(dialog.getObject(id));
        if (button == nullptr)
            problem(name, std::string("no \"") + element + "\" button");
        else
            checkButton(name, *button, element);
    }

    void checkButton(const std::string& name, const guiButton& button, const char* element)
    {
        // A null current image is reported as an unclickable button; the message names the "out"
        // image.
        if (button.getCurrentImage() == nullptr)
            problem(name, std::string("\"") + element + "\" has no \"out\" image: it cannot be clicked");
    }

    // The text as the player sees it: read by the text widget and translated.
    void checkText(const std::string& name, std::size_t fields)
    {
        const Engine::cXML document(name);
        // Without a "text" element, no guiText is built and the field count is not checked.
        if (xmlChild(&document, "text") == nullptr) {
            problem(name, "no \"text\"");
            return;
        }
        const guiText text(100, &document, "text");
        const std::size_t found = countNumberFields(text.getText());
        // For the not-enough dialogs, fields is 2. A translated text holding one "%d" is therefore
        // reported as holding 1, not 2.
        if (found != fields)
            problem(name, "the translated \"text\" \"" + toString(text.getText()) + "\" holds " + std::to_string(found) + " \"%d\", not " +
                              std::to_string(fields));
    }

    // Every file named anywhere in the layout.
    void checkFiles(const std::string& name)
    {
        const Engine::cXML document(name);
        checkFiles(name, document);
    }
    // Depth-first: each node's texture, font and click attributes are checked, then every child in
    // turn, so nested widgets are covered. The name passes through stringToLower before the index
    // lookup but is reported as written. An empty attribute names no file.
    void checkFiles(const std::string& name, const iXML& node)
    {
        for (const wchar_t* key : {L"texture", L"font", L"click"}) {
            std::string file = toString(node.getAttribute(key));
            if (!file.empty() && !m_files.isIndexed(stringToLower(file)))
                problem(name, "names the missing file " + file);
        }
        iXML* entry = nullptr;
        for (std::size_t i = 0; node.getChildAt(i, entry); ++i)
            checkFiles(name, *entry);
    }

    // Borrowed from the caller; the checker must not outlive it.
    Engine::iFileManager& m_files;
};

} // namespace

// Returns nothing when none of the dialog files is present. Otherwise it runs every check once
// against the given file manager.
std::vector<std::string> checkDialogData(Engine::iFileManager& files)
{
    cDialogChecker checker(files);
    if (!checker.anyPresent())
        return {};
    // The texts are checked as translated: the string table the game reads.
    std::unique_ptr<Engine::cStringManager> strings;
    // A string manager is made only when none exists and the table is indexed. The pointer holds
    // it until return, so it lives through every check below.
    if (Engine::iStringManager::s_instance == nullptr && files.isIndexed("sys/strings.xml"))
        strings = std::make_unique<Engine::cStringManager>("sys/strings.xml");
    // Each check appends to the same list, so the result lists problems in this call order.
    checker.checkAddStars();
    checker.checkGift();
    for (const char* name : kNotEnoughFiles)
        checker.checkNotEnough(name);
    checker.checkPayment();
    checker.checkSupplyPrices();
    return checker.m_problems;
}

} // namespace DataCheck

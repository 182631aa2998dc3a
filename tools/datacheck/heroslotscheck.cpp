/*
 * Checks the data the towers bar's hero slots depend on: the bar's hero entries and their slot
 * prices, the three purchase confirmation dialogs and the slot availability view.
 * cHeroSlotsChecker gathers "file: fault" lines in m_problems. checkBar walks the bar's worlds
 * into checkHero and checkSettings, while checkConfirmation and checkAvailability inspect dialogs
 * built by their own constructors. checkHeroSlotsData runs these in order, first creating a string
 * manager from "sys/strings.xml" when none exists, so the captions are read translated.
 */
#include "heroslotscheck.h"

#include <memory>
#include <set>

#include "config/cstringmanager.h"
#include "filemanager.h"
#include "game/parse.h"
#include "game/towersbar.h"
#include "gui/templatedialog.h"
#include "resource/resourcemanager.h"
#include "stringmanager.h"
#include "textconv.h"
#include "ui/buyheroslotsdlg.h"
#include "ui/herotowerslotadditional.h"
#include "xml.h"

namespace DataCheck {

namespace {

using Engine::iXML;
using Engine::xmlChild;

// Counts non-overlapping matches, resuming the search after the end of each one: "aaa" holds "aa"
// once.
std::size_t occurrences(const std::wstring& text, const std::wstring& token)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(token); at != std::wstring::npos; at = text.find(token, at + token.size()))
        ++n;
    return n;
}

/** A whole number of 0 or more; -1 for anything else. */
std::int32_t wholeNumber(const std::wstring& text)
{
    // A limit of nine digits keeps the value within std::int32_t. Signs, spaces and empty text
    // give -1, so a negative price also reads as -1.
    if (text.empty() || text.size() > 9 || text.find_first_not_of(L"0123456789") != std::wstring::npos)
        return -1;
    std::int32_t value = 0;
    parseInt(value, text);
    return value;
}

class cHeroSlotsChecker {
public:
    explicit cHeroSlotsChecker(Engine::iFileManager& files) : m_files(files) {}

    // Only world entries with a "hero" child are checked, and their path names the world by its
    // raw "world_number" text.
    void checkBar(const iXML& root)
    {
        const iXML* worlds = xmlChild(&root, "worlds");
        iXML* entry = nullptr;
        for (std::size_t i = 0; worlds != nullptr && worlds->getChildAt(i, entry); ++i)
            if (const iXML* hero = xmlChild(entry, "hero"))
                checkHero(*entry, *hero, "worlds/world " + toString(entry->getAttribute(L"world_number")));
    }

    // The dialog's caption as the player reads it: loaded by the dialog, translated.
    void checkConfirmation(const cBuyHeroSlotsDlgBase& dialog, const char* name, std::initializer_list<const wchar_t*> placeholders)
    {
        // A dialog whose file is not indexed is reported as missing and not inspected further.
        if (!require(name))
            return;
        for (const char* button : {"buy_btn", "close_btn"})
            if (dialog.getChild(button) == nullptr)
                problem(name, std::string("no \"") + button + "\": the dialog could not be answered");
        // Without a caption there is no template in which to count placeholders.
        if (dialog.getChild("caption") == nullptr) {
            problem(name, "no \"caption\"");
            return;
        }
        for (const wchar_t* placeholder : placeholders) {
            // Each placeholder must appear exactly once in the translated template, so both zero
            // and two occurrences fail.
            const std::size_t found = occurrences(dialog.m_captionTemplate, placeholder);
            if (found != 1)
                problem(name, "the translated \"caption\" \"" + toString(dialog.m_captionTemplate) + "\" holds " + std::to_string(found) +
                                  " \"" + toString(placeholder) + "\", not 1");
        }
    }

    void checkAvailability()
    {
        const char* name = cSlotAvailability::kFileName;
        if (!require(name))
            return;
        // The dialog is built only after its file is known to be indexed.
        const cSlotAvailability dialog;
        for (const char* child : {"close_btn", "level_txt"})
            if (dialog.getChild(child) == nullptr)
                problem(name, std::string("no \"") + child + "\"");
    }

    std::vector<std::string> m_problems;

private:
    void problem(const std::string& file, const std::string& fault) { m_problems.push_back(file + ": " + fault); }
    void barProblem(const std::string& where, const std::string& fault) { problem(cTowersBarV1::kFileName, where + ": " + fault); }

    // Tests the file manager's index, not whether the file parses; a miss is recorded as
    // "missing".
    bool require(const std::string& name)
    {
        if (m_files.isIndexed(name))
            return true;
        problem(name, "missing");
        return false;
    }

    void checkHero(const iXML& entry, const iXML& hero, const std::string& where)
    {
        for (const char* child : {"slot", "slot_additional"})
            if (xmlChild(&hero, child) == nullptr)
                barProblem(where + "/hero", std::string("no \"") + child + "\"");
        const iXML* slots = xmlChild(&entry, "slots");
        // Requires at least four, counted with getNamedCount, one for each hero type's price
        // button.
        if (slots == nullptr || slots->getNamedCount() < 4)
            barProblem(where, "the hero types need four price buttons in \"slots\"");
        if (const iXML* settings = xmlChild(&hero, "slots_settings"))
            checkSettings(*settings, where + "/hero/slots_settings");
    }

    void checkSettings(const iXML& settings, const std::string& where)
    {
        const std::int32_t total = wholeNumber(settings.getAttribute(L"slots_total"));
        const std::int32_t inUse = wholeNumber(settings.getAttribute(L"slots_in_use"));
        // Both numbers go through wholeNumber, so an absent or non-numeric value becomes -1 and
        // fails here, and slots_total must be at least 1. The price checks run only when the range
        // is valid.
        if (total < 1 || inUse < 0 || inUse > total) {
            barProblem(where, "\"slots_in_use\" " + toString(settings.getAttribute(L"slots_in_use")) + " is not within 0 .. \"slots_total\" " +
                                  toString(settings.getAttribute(L"slots_total")) + " (at least 1)");
            return;
        }
        const iXML* prices = xmlChild(&settings, "additional_slots");
        // Requires exactly one entry per extra slot: a total of 6 with 4 in use needs 2 entries,
        // and both 3 and 1 are reported.
        const std::size_t extra = static_cast<std::size_t>(total - inUse);
        const std::size_t count = prices != nullptr ? prices->getNamedCount() : 0;
        if (count != extra)
            barProblem(where, std::to_string(count) + " \"additional_slots\" entries for " + std::to_string(extra) +
                                  " extra slots: one price entry per extra slot");
        std::set<std::string> tags;
        iXML* price = nullptr;
        std::string tag;
        // Each entry is checked even when the count is wrong, and its tag name is collected along
        // the way.
        for (std::size_t i = 0; prices != nullptr && prices->getChildAt(i, price, &tag); ++i) {
            tags.insert(tag);
            const std::int32_t stars = wholeNumber(price->getAttribute(L"price_stars"));
            const std::int32_t coins = wholeNumber(price->getAttribute(L"price_coins"));
            // A slot needs at least one positive price; a missing, non-numeric or zero value
            // counts as no price.
            if (stars <= 0 && coins <= 0)
                barProblem(where, "extra slot " + std::to_string(i) + " has no whole \"price_stars\" or \"price_coins\" above 0");
        }
        if (tags.size() > 1)
            barProblem(where, "\"additional_slots\" entries of more than one tag: they are read in tag order, not in slot order");
    }

    Engine::iFileManager& m_files;
};

} // namespace

std::vector<std::string> checkHeroSlotsData(Engine::iFileManager& files)
{
    // Without the towers bar nothing is checked, not even the dialogs.
    const char* bar = cTowersBarV1::kFileName;
    if (!files.isIndexed(bar))
        return {};
    cHeroSlotsChecker checker(files);
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    // The bar is released only when it was obtained.
    if (const iXML* root = resources->getXML(bar)) {
        checker.checkBar(*root);
        resources->releaseResource(bar);
    }
    // The captions are checked as translated: the string table the game reads.
    std::unique_ptr<Engine::cStringManager> strings;
    // An existing string manager is kept. The local one lives until the function returns,
    // outlasting every dialog built below.
    if (Engine::iStringManager::s_instance == nullptr && files.isIndexed("sys/strings.xml"))
        strings = std::make_unique<Engine::cStringManager>("sys/strings.xml");
    // Each dialog is built with a null argument, checked, and destroyed at the end of the
    // statement.
    checker.checkConfirmation(cBuyHeroSlotsByStars(nullptr), cBuyHeroSlotsByStars::kFileName, {L"%dp", L"%da"});
    checker.checkConfirmation(cBuyHeroSlotsByCoins(nullptr), cBuyHeroSlotsByCoins::kFileName, {L"%dp", L"%da"});
    checker.checkConfirmation(cNotEnoughDlg(nullptr), cNotEnoughDlg::kFileName, {L"%cur"});
    checker.checkAvailability();
    return checker.m_problems;
}

} // namespace DataCheck

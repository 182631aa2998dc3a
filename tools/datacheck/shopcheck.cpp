/*
 * Checks the extended shop layout, the roulette layout and the roulette's prize file. Each
 * document goes through withDocument, which hands the parsed root to a specific lambda and then
 * walks the whole tree with checkFiles for missing "texture" and "font" files. checkShopData makes
 * the shop layout required only when some file is listed under "game/"; both roulette files are
 * always optional. Towers columns with per-world entries are passed to checkShopTowersColumn, and
 * its lines are appended to the same problem list.
 */
#include "shopcheck.h"

#include "filechecker.h"
#include "shoptowerscheck.h"

#include <set>

#include "gfx/xmlvalues.h"
#include "ui/roulette.h"
#include "ui/shopcolumns.h"
#include "ui/shopextendedview.h"
#include "ui/suppliescontrol.h"
#include "xmldocument.h"

namespace DataCheck {

namespace {

using Engine::iXML;
using Engine::xmlChild;

// The supplies that are chests, and the prizes a chest may hold with the picture each needs.
constexpr std::int32_t kFirstChest = 6;
constexpr std::int32_t kLastChest = 9;
// Each pair is a prize name and the child of "sprites" it needs; a "rashodka" prize, for example,
// needs "sprites/repair".
const std::pair<const char*, const char*> kPrizes[] = {{"stars", "stars"}, {"rashodka", "repair"}};

class cShopChecker : public cFileChecker {
public:
    explicit cShopChecker(Engine::iFileManager& files) : cFileChecker(files) {}

    template <class Check>
    void withDocument(const std::string& name, bool required, Check check)
    {
        // Both steps run inside the callback given to checkDocument, with the specific check
        // first.
        checkDocument(name, required, [&](const Engine::cXML& document) {
            check(document);
            checkFiles(name, document);
        });
    }

    void checkShop(bool required)
    {
        withDocument(cShopExtendedView::kLayoutFile, required, [&](const iXML& root) {
            const std::string file = cShopExtendedView::kLayoutFile;
            const iXML* back = xmlChild(&root, "shop_back");
            if (back == nullptr) {
                problem(file, "shop_back", "missing: the shop would be empty");
                return;
            }
            // These are found with hasTag, so a widget tagged "close" under any element name also
            // counts.
            for (const char* child : {"close", "info_stars"})
                if (!hasTag(*back, child))
                    problem(file, child, "missing");
            const iXML* tabs = xmlChild(back, "tab_control");
            if (tabs == nullptr)
                problem(file, "tab_control", "missing: the shop would have no columns");
            else
                checkColumns(file, *tabs);
            // Locked states sit under the root, not under "shop_back", and may be absent.
            checkLockedStates(file, xmlChild(&root, "locked_states"));
        });
    }

    void checkRoulette()
    {
        withDocument(cRouletteView::kLayoutFile, false, [&](const iXML& root) {
            const std::string file = cRouletteView::kLayoutFile;
            const iXML* wheel = xmlChild(&root, "roulette");
            if (xmlChild(&root, "roulette_back") == nullptr || wheel == nullptr) {
                problem(file, "", "needs \"roulette_back\" and \"roulette\"");
                return;
            }
            // If gfxReadInt assigns nothing, the initial 12 is what gets tested, and the check
            // passes.
            std::int32_t sectors = 12;
            gfxReadInt(*wheel, L"sectors_count", sectors);
            if (sectors < 1)
                problem(file, "roulette", "\"sectors_count\" must be at least 1");
            checkArrows(file, xmlChild(wheel, "arrows"));
        });
        withDocument(cRoulette::kPrizesFile, false, [&](const iXML& root) { checkChests(root); });
    }

private:
    // A widget is found by its "tag", else by its element name.
    static bool hasTag(const iXML& node, const std::string& tag)
    {
        iXML* child = nullptr;
        std::string element;
        for (std::size_t i = 0; node.getChildAt(i, child, &element); ++i) {
            std::string own;
            // The ternary falls back to the element name when the child is null or has no "tag".
            // Otherwise the tag's first word decides, so "close big" matches "close".
            if (child != nullptr && gfxReadString(*child, L"tag", own) ? own.substr(0, own.find(' ')) == tag : element == tag)
                return true;
        }
        return false;
    }

    void checkColumns(const std::string& file, const iXML& tabs)
    {
        Engine::XmlNodeList columns;
        tabs.getChildren("shop_column", columns);
        if (columns.empty())
            problem(file, "tab_control", "no \"shop_column\": the shop would have no columns");
        for (const iXML* column : columns) {
            std::string type;
            gfxReadString(*column, L"type", type);
            bool known = false;
            // A type is known when any column type in the enum range converts to the same string;
            // an absent "type" reads as "".
            for (std::int32_t t = kShopColumnTowers; t <= kShopColumnBaseUpgrades; ++t)
                known = known || shopColumnTypeToString(t) == type;
            if (!known)
                problem(file, "shop_column", "\"type\" '" + type + "' is no column type");
            // Towers columns with a "worlds" list skip the column's own tab_button check; each
            // world entry needs one instead.
            if (type == "towers" && xmlChild(column, "worlds") != nullptr) {
                // The towers column loads the entry of the current world, tab included.
                checkTowersColumn(file, *column);
                continue;
            }
            if (!hasTag(*column, "tab_button"))
                problem(file, "shop_column", "'" + type + "' has no \"tab_button\": it cannot be chosen");
        }
    }

    void checkTowersColumn(const std::string& file, const iXML& column)
    {
        iXML* entry = nullptr;
        const iXML* worlds = xmlChild(&column, "worlds");
        // worlds is non-null here because checkColumns calls this only after finding it.
        for (std::size_t i = 0; worlds->getChildAt(i, entry); ++i)
            if (entry != nullptr && !hasTag(*entry, "tab_button"))
                problem(file, "shop_column", "a towers world entry has no \"tab_button\": it cannot be chosen");
        for (const std::string& line : checkShopTowersColumn(file, column))
            m_problems.push_back(line);
    }

    void checkLockedStates(const std::string& file, const iXML* states)
    {
        if (states == nullptr)
            return;
        // The named children are counted against kOverlayCount, the number of locked overlays the
        // shop shows.
        if (states->getNamedCount() > cShopExtendedView::kOverlayCount)
            problem(file, "locked_states", "more than three children: the shop shows only the first three");
        std::set<std::string> names;
        iXML* child = nullptr;
        std::string element;
        for (std::size_t i = 0; states->getChildAt(i, child, &element); ++i)
            names.insert(element);
        // For example, children a, a, b give two names and one problem, while three a children
        // give none.
        if (names.size() > 1)
            problem(file, "locked_states", "children under more than one element name: their order would not be the document's");
    }

    void checkArrows(const std::string& file, const iXML* arrows)
    {
        if (arrows == nullptr) {
            problem(file, "arrows", "missing: nothing would spin");
            return;
        }
        iXML* child = nullptr;
        std::string element;
        for (std::size_t i = 0; arrows->getChildAt(i, child, &element); ++i) {
            // Null children, children named "image" and children without an "image" child are not
            // taken as arrows and are skipped.
            if (child == nullptr || element == "image" || xmlChild(child, "image") == nullptr)
                continue;
            std::int32_t low = 0, high = 0;
            float slow = 0.0f;
            gfxReadInt(*child, L"min_arrow_speed", low);
            gfxReadInt(*child, L"max_arrow_speed", high);
            // slow starts at 0, so if nothing is read it is reported; !(slow > 0) also catches
            // NaN.
            gfxReadFloat(*child, L"slow_coof", slow);
            if (low > high)
                problem(file, element, "\"min_arrow_speed\" is above \"max_arrow_speed\"");
            if (!(slow > 0.0f))
                problem(file, element, "\"slow_coof\" must be above 0: the arrow would stop at once");
        }
    }

    void checkChests(const iXML& root)
    {
        const std::string file = cRoulette::kPrizesFile;
        const iXML* chests = xmlChild(&root, "chests");
        const iXML* sprites = xmlChild(&root, "sprites");
        if (chests == nullptr) {
            problem(file, "chests", "missing");
            return;
        }
        iXML* chest = nullptr;
        std::string name;
        for (std::size_t i = 0; chests->getChildAt(i, chest, &name); ++i) {
            const std::int32_t type = getSupplyType(name);
            // A chest whose name maps outside supply types 6 to 9 is reported, but its prizes are
            // still checked.
            if (type < kFirstChest || type > kLastChest)
                problem(file, name, "is no chest supply");
            iXML* prize = nullptr;
            for (std::size_t j = 0; chest != nullptr && chest->getChildAt(j, prize); ++j)
                checkPrize(file, name, *prize, sprites);
        }
    }

    void checkPrize(const std::string& file, const std::string& chest, const iXML& prize, const iXML* sprites)
    {
        std::string name;
        gfxReadString(prize, L"name", name);
        // A matching known name returns after its picture check, so only an unmatched name,
        // including an empty one, reaches the unknown line.
        for (const auto& [known, picture] : kPrizes) {
            if (name != known)
                continue;
            if (xmlChild(sprites, picture) == nullptr)
                problem(file, chest, "prize '" + name + "' has no picture \"sprites/" + picture + "\"");
            return;
        }
        problem(file, chest, "prize '" + name + "' is unknown");
    }

    // Every "texture" and "font" a document names.
    void checkFiles(const std::string& file, const iXML& node)
    {
        for (const wchar_t* key : {L"texture", L"font"}) {
            std::string named;
            // Empty names are ignored, and the keys are read on every node of the tree, not only
            // the root.
            if (gfxReadString(node, key, named) && !named.empty() && !indexed(named))
                problem(file, "", "names the missing file " + named);
        }
        iXML* child = nullptr;
        for (std::size_t i = 0; node.getChildAt(i, child); ++i)
            if (child != nullptr)
                checkFiles(file, *child);
    }
};

} // namespace

std::vector<std::string> checkShopData(Engine::iFileManager& files)
{
    cShopChecker checker(files);
    std::vector<std::string> gameFiles;
    files.listIndexed("game/", gameFiles, true);
    // Any indexed file under "game/" marks the game's data set and makes the shop layout required.
    checker.checkShop(!gameFiles.empty());
    checker.checkRoulette();
    return checker.m_problems;
}

} // namespace DataCheck

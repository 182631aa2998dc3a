/*
 * Collects problems in the selection screen's layout, the world list, the level files that list
 * points to and the particle effect list, recording each through the inherited problem call. The
 * constructor loads the string table into m_strings first, because the tip and placeholder checks
 * look texts up there. checkSelectionData runs checkLayout, checkWorlds and checkEffects in that
 * order on one checker and returns the collected lines. The layout check descends from the root
 * into the world row and the mission grid. Each world whose level file is indexed has its
 * missions' icons held to the same six-frame rule as the default icons.
 */
#include "selectioncheck.h"

#include "filechecker.h"

#include <charconv>
#include <map>
#include <set>

#include "filemanager.h"
#include "menus/selectionmanager.h"
#include "menus/selectiontext.h"
#include "narrowstring.h"
#include "textconv.h"
#include "xmldocument.h"

namespace DataCheck {

namespace {

using Engine::iXML;
using Engine::xmlChild;

constexpr const char* kStringsFile = "sys/strings.xml";
constexpr const char* kWorldsFile = "game/worlds.xml";
constexpr const char* kEffectsFile = "particles/particles.xml";
// These are the effect names the screen starts; each must match the "name" attribute of some
// "effect" under "particles".
constexpr const char* kEffects[] = {"mission_selector_expl", "next_mission_marker", "next_mission_marker_sparcles"};
// One frame per mission state; checkFrames compares the "frames" text to "6" literally.
constexpr int kStateFrames = 6;

class cSelectionChecker : public cFileChecker {
public:
    explicit cSelectionChecker(Engine::iFileManager& files) : cFileChecker(files) { readStrings(); }

    void checkLayout()
    {
        const std::string name = cSelectionManager::kFileName;
        const Engine::cXML document(name);
        // A parse error ends the layout check, since nothing below it could be read.
        if (!document.lastError().empty()) {
            problem(name, "", document.lastError());
            return;
        }
        // The chained lookup is tested once, so an absent button and a button without an "out"
        // image give the same line.
        for (const char* button : {"btnback", "btnshop"})
            if (xmlChild(xmlChild(xmlChild(&document, button), "button"), "out") == nullptr)
                problem(name, button, "missing, or no \"button\" with an \"out\" image: it cannot be clicked");
        checkWorldRow(name, xmlChild(&document, "world_selector"));
        checkMissionGrid(name, xmlChild(&document, "mission_selector"));
        checkNamedFiles(name, "", document);
    }

    void checkWorlds()
    {
        // An unindexed world list is skipped without a problem, unlike the effects list.
        if (!indexed(kWorldsFile))
            return;
        const Engine::cXML document(kWorldsFile);
        const iXML* list = xmlChild(&document, "worlds");
        iXML* world = nullptr;
        // The loop stops at the first index getChildAt refuses, and never starts when "worlds" is
        // absent.
        for (size_t i = 0; list != nullptr && list->getChildAt(i, world); ++i) {
            const std::string element = "world " + toString(world->getAttribute(L"world_number"));
            for (const char* child : {"icon", "title", "particles"})
                if (xmlChild(world, child) == nullptr)
                    problem(kWorldsFile, element, std::string("no \"") + child + "\": the world row shows it incompletely");
            const std::string tip = toString(world->getAttribute(L"tip_of_feast"));
            // An empty or absent tip is allowed; a non-empty one must be a "text" key read by
            // readStrings.
            if (!tip.empty() && m_strings.count(tip) == 0)
                problem(kWorldsFile, element, "\"" + tip + "\" is no text of " + kStringsFile);
            const std::string level = toString(world->getAttribute(L"path"));
            // Only level files present in the data set are opened, so a world whose path is not
            // indexed gets no mission icon check.
            if (!level.empty() && indexed(level))
                checkMissionIcons(level);
        }
    }

    void checkEffects()
    {
        if (!indexed(kEffectsFile)) {
            problem(kEffectsFile, "", "missing: the selection screen's effects cannot start");
            return;
        }
        const Engine::cXML document(kEffectsFile);
        Engine::XmlNodeList effects;
        if (const iXML* particles = xmlChild(&document, "particles"))
            particles->getChildren("effect", effects);
        std::set<std::string> names;
        for (const iXML* effect : effects)
            names.insert(toString(effect->getAttribute(L"name")));
        for (const char* effect : kEffects)
            if (names.count(effect) == 0)
                problem(kEffectsFile, effect, "missing: the selection screen starts it");
    }

private:
    void checkWorldRow(const std::string& name, const iXML* row)
    {
        if (row == nullptr) {
            problem(name, "world_selector", "missing: the world row has no overlays and default keys");
            return;
        }
        const std::string perPage = toString(row->getAttribute(L"icons_per_page"));
        // Starts at 1 so an absent attribute passes; "0" fails on its value and "abc" on the parse
        // error.
        long long value = 1;
        if (!perPage.empty() && (std::from_chars(perPage.data(), perPage.data() + perPage.size(), value).ec != std::errc() || value < 1))
            problem(name, "world_selector", "\"icons_per_page\" must be at least 1");
        checkPlaceholders(name, xmlChild(row, "info_stars"), "info_stars", 2);
    }

    void checkMissionGrid(const std::string& name, const iXML* grid)
    {
        if (grid == nullptr) {
            problem(name, "mission_selector", "missing: no mission can be chosen");
            return;
        }
        if (xmlChild(grid, "mission_slider") == nullptr)
            problem(name, "mission_slider", "missing: the missions are not laid out");
        checkFrames(name, "icons", xmlChild(grid, "icons"));
        checkPlaceholders(name, xmlChild(grid, "info_stars"), "info_stars", 2);
        checkPlaceholders(name, xmlChild(grid, "info_score"), "info_score", 1);
    }

    void checkMissionIcons(const std::string& level)
    {
        const Engine::cXML document(level);
        iXML* mission = nullptr;
        // Every top-level child of the level file is taken as a mission; i names it in the line,
        // as in "mission 3 mission_icon".
        for (size_t i = 0; document.getChildAt(i, mission); ++i)
            if (const iXML* icon = xmlChild(mission, "mission_icon"))
                checkFrames(level, "mission " + std::to_string(i) + " mission_icon", icon);
    }

    void checkFrames(const std::string& name, const std::string& element, const iXML* icon)
    {
        if (icon == nullptr) {
            problem(name, element, "missing: the missions have no image");
            return;
        }
        const std::string frames = toString(icon->getAttribute(L"frames"));
        // Exact text comparison: an absent attribute reads as "" and fails, and so would "06".
        if (frames != std::to_string(kStateFrames))
            problem(name, element, "must have " + std::to_string(kStateFrames) + " frames, one per mission state");
    }

    void checkPlaceholders(const std::string& name, const iXML* text, const char* element, int expected)
    {
        if (text == nullptr) {
            problem(name, element, "missing");
            return;
        }
        const std::wstring key = text->getAttribute(L"string");
        const auto translated = m_strings.find(toString(key));
        // A key missing from the string table is counted as the format itself, so a literal
        // "%d/%d" still meets the two-placeholder rule for stars.
        const std::wstring format = translated != m_strings.end() ? translated->second : key;
        if (countIntPlaceholders(format) != expected)
            problem(name, element, "its text must hold exactly " + std::to_string(expected) + (expected == 1 ? " %d" : " %d placeholders"));
    }

    void readStrings()
    {
        if (!indexed(kStringsFile))
            return;
        const Engine::cXML strings(kStringsFile);
        iXML* entry = nullptr;
        // Each entry pairs a narrow "text" key with a wide "translation"; an entry without a
        // translation maps to an empty text, and a repeated key keeps the last entry.
        for (size_t i = 0; strings.getChildAt(i, entry); ++i) {
            const iXML* key = xmlChild(entry, "text");
            const iXML* translation = xmlChild(entry, "translation");
            if (key != nullptr)
                m_strings[key->valueString()] = translation != nullptr ? translation->valueWString() : std::wstring();
        }
    }

    std::map<std::string, std::wstring> m_strings;
};

} // namespace

std::vector<std::string> checkSelectionData(Engine::iFileManager& files)
{
    // Without the layout the data set yields no lines at all.
    if (!files.isIndexed(cSelectionManager::kFileName))
        return {};
    cSelectionChecker checker(files);
    checker.checkLayout();
    checker.checkWorlds();
    checker.checkEffects();
    return checker.m_problems;
}

} // namespace DataCheck

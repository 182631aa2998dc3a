/*
 * Rebuilds each mission's paths with the game's own cPath and cCrossroad types, so the problems
 * found are the ones those types would meet. checkLevelPaths treats every child of the level as a
 * mission and runs a cMissionCheck on each one that has a "background". The check first tests that
 * every point attribute parses as two numbers. It then builds and keeps the main paths, attaches
 * satellites to the kept mains, offers each bridge to every main, and builds each crossroad from
 * the mains. The order matters: each step sees only the paths kept before it. All missions append
 * to one shared problem list, each line prefixed with its mission.
 */
#include "levelcheck.h"

#include <locale>
#include <memory>
#include <sstream>

#include "game/constructions/crossroad.h"
#include "game/units/path.h"
#include "xml.h"

namespace DataCheck {

namespace {

using Engine::cVector2;
using Engine::iXML;

// Satellites are only referred to by their main paths, which therefore go first.
struct cMissionPaths {
    std::vector<std::unique_ptr<cPath>> mains;
    std::vector<std::unique_ptr<cPath>> satellites;
    // Mains are handed raw satellite pointers by addSatellite. Clearing them here destroys every
    // main while its satellites still live. Default member destruction runs in reverse declaration
    // order and would free the satellites first.
    ~cMissionPaths() { mains.clear(); }
};

// Stops at the first index getChildAt refuses. A null node gives an empty list, so an absent
// section is simply iterated as empty.
std::vector<iXML*> children(const iXML* node)
{
    std::vector<iXML*> items;
    iXML* child = nullptr;
    for (size_t i = 0; node != nullptr && node->getChildAt(i, child); ++i)
        items.push_back(child);
    return items;
}

iXML* child(const iXML& node, const char* name)
{
    iXML* found = nullptr;
    // Returns nullptr when no child has that name, which callers such as children() and
    // checkLevelPaths accept.
    return node.getChild(name, found) ? found : nullptr;
}

int32_t intAttribute(const iXML& node, const wchar_t* name, int32_t fallback)
{
    const std::wstring& text = node.getAttribute(name);
    // Only an empty or absent attribute gives the fallback; makePath and addSatellite pass -1 for
    // a missing id or owner.
    return text.empty() ? fallback : Engine::xmlValueLong(text);
}

cVector2 pointAttribute(const iXML& node, const wchar_t* name)
{
    // Parses without validation; checkPoints has already reported any point text that does not
    // read as two numbers.
    return Engine::xmlValueVector2(node.getAttribute(name));
}

// The level editor and the loader read a point as a number, one separator
// character and a number, in the classic locale.
bool readsAsTwoNumbers(const std::wstring& text)
{
    // With noskipws the separator is exactly one character and the second number may not start
    // with a space. "10,20" and "10 20" pass, but "10, 20" fails. Text after the second number is
    // not examined.
    std::wistringstream in(text);
    in.imbue(std::locale::classic());
    float x = 0.0f;
    float y = 0.0f;
    wchar_t separator = 0;
    in >> std::noskipws >> x >> separator >> y;
    // Reaching the end of the text sets only eof, so a point ending at its second number still
    // passes.
    return !in.fail();
}

std::unique_ptr<cPath> makePath(const iXML& item)
{
    const std::vector<iXML*> points = children(&item);
    // The path is sized by its number of child elements. A path without an id gets -1.
    auto path = std::make_unique<cPath>(static_cast<unsigned>(points.size()));
    path->setId(intAttribute(item, L"id", -1));
    for (const iXML* point : points)
        path->addBasePoint(pointAttribute(*point, L"point"));
    return path;
}

// Counts the bridges recorded on mains and satellites alike. addBridge compares this total before
// and after, so a bridge recorded by any path counts as placed.
size_t bridgeCount(const cMissionPaths& paths)
{
    size_t count = 0;
    for (const auto* list : {&paths.mains, &paths.satellites})
        for (const auto& path : *list)
            count += path->getBridges().size();
    return count;
}

class cMissionCheck {
public:
    // Keeps a reference to problems, so the vector must outlive the check; checkLevelPaths uses a
    // temporary per mission.
    cMissionCheck(std::vector<std::string>& problems, std::string mission) : m_problems(problems), m_mission(std::move(mission)) {}

    void run(const iXML& background)
    {
        // Point syntax is checked over the raw XML first; the building steps below parse points
        // without checking them.
        checkPoints(background);
        for (const iXML* item : children(child(background, "pathes")))
            addMain(*item);
        for (const iXML* item : children(child(background, "satellite_pathes")))
            addSatellite(*item);
        // Bridges and crossroads have no ids, so their messages name them by their position in the
        // list, starting at 0.
        size_t index = 0;
        for (const iXML* item : children(child(background, "bridges")))
            addBridge(*item, index++);
        index = 0;
        for (const iXML* item : children(child(background, "crossroads")))
            checkCrossroad(*item, index++);
    }

private:
    void problem(const std::string& text) { m_problems.push_back(m_mission + ": " + text); }

    // An absent or empty attribute is not reported here, only text that fails to parse.
    void checkPoint(const iXML& node, const wchar_t* name, const std::string& where)
    {
        const std::wstring& text = node.getAttribute(name);
        if (!text.empty() && !readsAsTwoNumbers(text))
            problem(where + ": a point does not read as two numbers");
    }

    void checkPoints(const iXML& background)
    {
        for (const char* section : {"pathes", "satellite_pathes"})
            for (const iXML* item : children(child(background, section)))
                for (const iXML* point : children(item))
                    checkPoint(*point, L"point", std::string(section) + " path " + std::to_string(intAttribute(*item, L"id", -1)));
        size_t index = 0;
        for (const iXML* item : children(child(background, "bridges"))) {
            for (const wchar_t* name : {L"enter_pos", L"exit_pos"})
                checkPoint(*item, name, "bridge " + std::to_string(index));
            ++index;
        }
        for (const char* section : {"crossroads", "objects"})
            for (const iXML* item : children(child(background, section)))
                checkPoint(*item, L"position", section);
    }

    void reportFewSamples(const cPath& path, const char* kind)
    {
        // Must run after build(), since it judges the built samples. The base point count is
        // quoted because the built sample count is what falls short: a single base point shows as
        // "(1 base points)".
        if (path.getPointCount() < 2)
            problem(std::string(kind) + " " + std::to_string(path.getId()) + " has fewer than two samples ("
                    + std::to_string(path.getBasePointCount()) + " base points)");
    }

    // The loader drops a main path without samples and keeps any other.
    void addMain(const iXML& item)
    {
        std::unique_ptr<cPath> path = makePath(item);
        path->build();
        reportFewSamples(*path, "path");
        // A path with one sample is reported but still kept, so satellites, bridges and crossroads
        // can use it. One with no samples is reported and dropped.
        if (path->getPointCount() > 0)
            m_paths.mains.push_back(std::move(path));
    }

    void addSatellite(const iXML& item)
    {
        std::unique_ptr<cPath> path = makePath(item);
        // The owner is looked up only among kept mains. A satellite of a main dropped for having
        // no samples is therefore reported as belonging to no path. A missing satellite_of (-1)
        // matches a main whose id is also missing.
        const int32_t ownerId = intAttribute(item, L"satellite_of", -1);
        cPath* owner = nullptr;
        for (const auto& main : m_paths.mains)
            if (main->getId() == ownerId) {
                owner = main.get();
                break;
            }
        if (owner == nullptr) {
            problem("satellite " + std::to_string(path->getId()) + " belongs to no path (satellite_of "
                    + std::to_string(ownerId) + ")");
            // The unattached path is freed here and never reaches m_paths.satellites.
            return;
        }
        // The owner keeps only this raw pointer; ownership moves to m_paths.satellites below,
        // which is why cMissionPaths clears its mains first.
        owner->addSatellite(path.get());
        path->build();
        reportFewSamples(*path, "satellite");
        m_paths.satellites.push_back(std::move(path));
    }

    void addBridge(const iXML& item, size_t index)
    {
        const cVector2 enter = pointAttribute(item, L"enter_pos");
        const cVector2 exit = pointAttribute(item, L"exit_pos");
        const size_t before = bridgeCount(m_paths);
        // Every bridge is offered to every kept main; nothing stops it from being recorded on more
        // than one.
        for (const auto& main : m_paths.mains)
            main->addBridge(enter.x, enter.y, exit.x, exit.y);
        if (bridgeCount(m_paths) == before) {
            std::ostringstream text;
            // The classic locale keeps coordinates such as 12.5 free of locale-specific separators
            // in the report.
            text.imbue(std::locale::classic());
            text << "bridge " << index << " (enter " << enter.x << "," << enter.y << ", exit " << exit.x << ","
                 << exit.y << ") lies on no path: both ends must be within 50 units of one";
            problem(text.str());
        }
    }

    // Only roads with satellite paths take part in a crossroad: one that no
    // such road enters stops nobody.
    void checkCrossroad(const iXML& item, size_t index)
    {
        const cVector2 at = pointAttribute(item, L"position");
        // A missing radius stays 0 and is reported below.
        float radius = 0.0f;
        const std::wstring& text = item.getAttribute(L"radius");
        if (!text.empty())
            radius = Engine::xmlValueFloat(text);
        std::ostringstream where;
        where.imbue(std::locale::classic());
        where << "crossroad " << index << " (at " << at.x << "," << at.y << ")";
        // Written as a negated comparison so that NaN fails along with 0 and negative radii.
        if (!(radius > 0.0f)) {
            problem(where.str() + ": radius must be above 0");
            return;
        }
        std::vector<cPath*> mains;
        for (const auto& main : m_paths.mains)
            mains.push_back(main.get());
        // A throwaway crossroad with id index + 1 is built over every kept main; only its entries
        // are inspected.
        if (cCrossroad(static_cast<int32_t>(index) + 1, at.x, at.y, radius, mains).getEntries().empty())
            problem(where.str() + " is entered by no road with satellite paths: it stops nobody");
    }

    std::vector<std::string>& m_problems;
    std::string m_mission;
    cMissionPaths m_paths;
};

} // namespace

std::vector<std::string> checkLevelPaths(const iXML& level)
{
    std::vector<std::string> problems;
    std::string name;
    iXML* mission = nullptr;
    // The element name of each mission is read with it and shown in the prefix, for example
    // "mission 2 (level3)".
    for (size_t i = 0; level.getChildAt(i, mission, &name); ++i) {
        // A mission without a "background" contributes no problems from this check.
        if (const iXML* background = child(*mission, "background"))
            cMissionCheck(problems, "mission " + std::to_string(i) + " (" + name + ")").run(*background);
    }
    return problems;
}

} // namespace DataCheck

/*
 * Runs the game's own world loader over the whole data set and gathers the problems it reports as
 * text lines, each prefixed with the file and mission they came from. checkWorlds is the entry
 * point: it needs the file and resource managers and game/worlds.xml, then runs checkLevels,
 * checkBurnEffects and checkCreatedEffects in that order into one list. checkLevels rebuilds the
 * game's global world tables for its own lifetime through cWorldTables and hears the engine's
 * trace output through cTraceCapture. The two effect checks read the particle lists directly as
 * XML.
 */
#include "worldcheck.h"

#include <set>
#include <utility>

#include "filemanager.h"
#include "game/box.h"
#include "game/gameconfig.h"
#include "game/world.h"
#include "gfx/xmlvalues.h"
#include "markercheck.h"
#include "narrowstring.h"
#include "textconv.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "ui/burn.h"
#include "xml.h"
#include "xmldocument.h"

namespace DataCheck {

namespace {

// The full and the simplified particle lists; each is searched on its own, so an effect present in
// only one of them is still reported.
const char* const kEffectLists[] = {"particles/particles.xml", "particlesSimplified/particles.xml"};
constexpr size_t kMinBasePoints = 4;

// Every trace line while it lives.
class cTraceCapture final {
public:
    // Registers collect with this object as its context, so every trace line while it lives is
    // appended to m_lines; copying is deleted because the engine holds this address.
    cTraceCapture() { Engine::setTraceListener(&cTraceCapture::collect, this); }
    // Sets the listener back to none rather than restoring an earlier one, so two captures alive
    // at once would cut each other off.
    ~cTraceCapture() { Engine::setTraceListener(nullptr, nullptr); }
    // Hands over the lines gathered so far and leaves the buffer empty, so each call returns only
    // what was traced since the previous one.
    std::vector<std::string> take() { return std::exchange(m_lines, {}); }

    cTraceCapture(const cTraceCapture&) = delete;
    cTraceCapture& operator=(const cTraceCapture&) = delete;

private:
    static void collect(const std::string& line, void* self) { static_cast<cTraceCapture*>(self)->m_lines.push_back(line); }
    std::vector<std::string> m_lines;
};

// The world tables and configuration are the game's globals: they are made
// for the check and undone after it.
class cWorldTables final {
public:
    cWorldTables()
    {
        // Any configuration already present is deleted before a fresh one is made, and the world
        // list is loaded after it; the destructor empties the tables this fills.
        delete g_gameConfig;
        new cGameConfig(nullptr);
        cWorld::loadWorldList();
    }
    // Resets the world count, number, holiday and weather tables and the size flag, so no world
    // data from the check is left behind.
    ~cWorldTables()
    {
        delete g_gameConfig;
        g_worldCount = 0;
        g_worldNumbers.clear();
        g_worldHoliday.clear();
        g_worldWeather.clear();
        g_worldSizeLoaded = false;
    }
    cWorldTables(const cWorldTables&) = delete;
    cWorldTables& operator=(const cWorldTables&) = delete;
};

// Collects the children of parent's child named list, skipping null entries; returns an empty
// vector when parent is null or lacks that child, and stops at the first index getChildAt refuses.
std::vector<Engine::iXML*> itemsOf(const Engine::iXML* parent, const char* list)
{
    std::vector<Engine::iXML*> items;
    Engine::iXML* holder = nullptr;
    if (parent == nullptr || !parent->getChild(list, holder) || holder == nullptr)
        return items;
    Engine::iXML* item = nullptr;
    for (size_t i = 0; holder->getChildAt(i, item); ++i)
        if (item != nullptr)
            items.push_back(item);
    return items;
}

// Paths need four base points: a shorter one is a sketch, not a road.
void checkBasePoints(const Engine::iXML& mission, const std::string& where, std::vector<std::string>& problems)
{
    Engine::iXML* background = nullptr;
    if (!mission.getChild("background", background) || background == nullptr)
        return;
    for (const char* list : {"pathes", "satellite_pathes"}) {
        for (const Engine::iXML* item : itemsOf(background, list)) {
            // The named-child count of a path entry is taken as its number of base points; a path
            // with id 7 and three points gives "...: mission 2: path 7 has 3 base points, at least
            // 4 needed".
            const size_t points = item->getNamedCount();
            if (points < kMinBasePoints)
                problems.push_back(where + std::string(list == std::string("pathes") ? "path " : "satellite ")
                                   + toString(item->getAttribute(L"id")) + " has " + std::to_string(points)
                                   + " base points, at least 4 needed");
        }
    }
}

// The loader's warnings and errors; progress lines (textures loaded and
// unloaded) say nothing about the data.
bool isProblemTrace(const std::string& line)
{
    // Only the start of a line is matched; the same text later in a line does not count.
    for (const char* prefix : {"** ", "(WW", "(EE", "World index", "File '"})
        if (line.starts_with(prefix))
            return true;
    return false;
}

void addTraces(cTraceCapture& traces, const std::string& where, std::vector<std::string>& problems)
{
    // take() empties the capture, so a line reported under one prefix is not repeated under the
    // next.
    for (const std::string& line : traces.take())
        if (isProblemTrace(line))
            problems.push_back(where + line);
}

void checkLevels(std::vector<std::string>& problems)
{
    // Declaration order matters: the tables are built first and undone last, and the capture
    // starts after the world list is loaded, so traces from that load are not collected.
    cWorldTables tables;
    cTraceCapture traces;
    cWorld world;
    cWaveMarkerCheck markers(problems);
    // Drops whatever was traced while the world and the marker check were being built, so the
    // first world's report starts clean.
    traces.take();
    Engine::iResourceManager& resources = *Engine::iResourceManager::s_instance;
    const Engine::iXML* worlds = resources.getXML(cWorld::kWorldsFile);
    for (int index = 0; index < g_worldCount; ++index) {
        const std::string worldName = "game/worlds.xml: world " + std::to_string(cWorld::getWorldNumber(index)) + ": ";
        world.selectWorld(index, true);
        addTraces(traces, worldName, problems);
        markers.checkWorld(cWorld::getWorldNumber(index));
        const Engine::iXML* level = world.getLevelXml();
        // A level file that does not load has been traced already.
        if (level == nullptr)
            continue;
        // The level path is used only in messages; without a world node the prefix is just ":
        // mission N: ".
        const Engine::iXML* entry = cWorld::findWorldNode(worlds, index);
        const std::string file = entry != nullptr ? toString(entry->getAttribute(L"path")) : std::string();
        for (int mission = 0; mission < world.getMissionCount(); ++mission) {
            const std::string where = file + ": mission " + std::to_string(mission) + ": ";
            world.loadLevel(mission);
            addTraces(traces, where, problems);
            markers.checkMission(world, where);
            Engine::iXML* node = nullptr;
            // The mission-th child of the level XML is taken as that mission's node for the
            // base-point check.
            if (level->getChildAt(static_cast<size_t>(mission), node) && node != nullptr)
                checkBasePoints(*node, where, problems);
        }
    }
    // Gives back the worlds XML obtained through getXML at the start.
    resources.releaseResource(cWorld::kWorldsFile);
}

std::set<std::string> effectNames(const std::string& list)
{
    std::set<std::string> names;
    const Engine::cXML document(list);
    for (const Engine::iXML* entry : itemsOf(&document, "particles"))
        names.insert(toString(entry->getAttribute(L"name")));
    return names;
}

// The base box burns only with effects that both effect lists hold.
void checkBurnEffects(Engine::iFileManager& files, std::vector<std::string>& problems)
{
    if (!files.isIndexed(cBox::kGameFile))
        return;
    const Engine::cXML game(cBox::kGameFile);
    Engine::iXML* stages = nullptr;
    // The result is ignored: without burn_box, stages stays null and cBurn is still built from it;
    // an empty stage list is reported just below.
    game.getChild("burn_box", stages);
    const cBurn burn(stages);
    const std::string where = std::string(cBox::kGameFile) + ": burn_box: ";
    if (burn.getStages().empty()) {
        problems.push_back(where + "no fire stages");
        return;
    }
    // Each list is checked separately, so a stage effect missing from both lists yields two lines.
    for (const char* list : kEffectLists) {
        if (!files.isIndexed(list)) {
            problems.push_back(where + "the effect list " + list + " is missing");
            continue;
        }
        const std::set<std::string> names = effectNames(list);
        for (const cBurnStage& stage : burn.getStages())
            if (names.count(stage.effect) == 0)
                problems.push_back(where + "effect \"" + stage.effect + "\" is not in " + list);
    }
}

// Effects the mission starts through the effects manager's createEffect: a
// wave clears, and a defeat is shown, only once they have all ended, so an
// endless one would hold the mission for ever.
const char* const kCreatedEffects[] = {"base_wave", "box_hit", "box_exploding"};

void checkCreatedEffects(Engine::iFileManager& files, std::vector<std::string>& problems)
{
    for (const char* list : kEffectLists) {
        // A missing list is skipped silently here; checkBurnEffects reports it when the burn
        // stages get that far.
        if (!files.isIndexed(list))
            continue;
        const Engine::cXML document(list);
        const std::vector<Engine::iXML*> entries = itemsOf(&document, "particles");
        for (const char* name : kCreatedEffects) {
            bool found = false;
            // Every entry with the name is examined, so a name listed twice is judged by each of
            // its entries.
            for (const Engine::iXML* entry : entries) {
                if (toString(entry->getAttribute(L"name")) != name)
                    continue;
                found = true;
                // Read as the effects manager reads it.
                std::int32_t loop = 1;
                gfxReadInt(*entry, L"loop", loop);
                if (loop == -1)
                    problems.push_back(std::string(list) + ": effect \"" + name + "\" loops for ever, but the mission waits for it to end");
            }
            if (!found)
                problems.push_back(std::string(list) + ": no effect \"" + name + "\"");
        }
    }
}

} // namespace

std::vector<std::string> checkWorlds()
{
    std::vector<std::string> problems;
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    // Without either manager or an indexed game/worlds.xml the result is empty and none of the
    // three checks runs.
    if (files == nullptr || Engine::iResourceManager::s_instance == nullptr || !files->isIndexed(cWorld::kWorldsFile))
        return problems;
    checkLevels(problems);
    checkBurnEffects(*files, problems);
    checkCreatedEffects(*files, problems);
    return problems;
}

} // namespace DataCheck

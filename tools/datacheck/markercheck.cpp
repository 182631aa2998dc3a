#include "markercheck.h"

#include "filemanager.h"
#include "game/markerborder.h"
#include "game/panzoom.h"
#include "game/parse.h"
#include "game/units/path.h"
#include "game/wavemarkers.h"
#include "game/world.h"
#include "gfx/renderer.h"
#include "gfx/xmlvalues.h"
#include "textconv.h"

namespace DataCheck {

namespace {

constexpr const char* kFile = cWaveMarkers::kFileName;
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

/** The game's screen size for the checks of one mission, and back. */
class cScreenSize final {
public:
    cScreenSize(int width, int height) : m_width(g_screenWidth), m_height(g_screenHeight)
    {
        g_screenWidth = width;
        g_screenHeight = height;
    }
    ~cScreenSize()
    {
        g_screenWidth = m_width;
        g_screenHeight = m_height;
    }
    cScreenSize(const cScreenSize&) = delete;
    cScreenSize& operator=(const cScreenSize&) = delete;

private:
    int m_width;
    int m_height;
};

} // namespace

cWaveMarkerCheck::cWaveMarkerCheck(std::vector<std::string>& problems) : m_problems(problems)
{
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    if (files == nullptr)
        return;
    if (!files->isIndexed(kFile)) {
        m_problems.push_back(std::string(kFile) + ": missing: no world shows its wave entry markers");
        return;
    }
    m_document = std::make_unique<Engine::cXML>(kFile);
    if (!files->isIndexed("game/game.xml"))
        return;
    // The camera's zooms, as the game object reads them.
    const Engine::cXML game("game/game.xml");
    Engine::iXML* zoom = nullptr;
    if (game.getChild("zoom", zoom) && zoom != nullptr) {
        parseFloat(m_largestZoom, zoom->getAttribute(L"zoom_in_factor"));
        parseFloat(m_initialZoom, zoom->getAttribute(L"zoom_initial"));
    }
}

const Engine::iXML* cWaveMarkerCheck::findWorld(int worldNumber) const
{
    Engine::iXML* worlds = nullptr;
    if (!m_document || !m_document->getChild("worlds", worlds) || worlds == nullptr)
        return nullptr;
    Engine::iXML* entry = nullptr;
    for (size_t i = 0; worlds->getChildAt(i, entry); ++i) {
        std::int32_t number = -1;
        if (entry != nullptr && gfxReadInt(*entry, L"world_number", number) && number == worldNumber)
            return entry;
    }
    return nullptr;
}

void cWaveMarkerCheck::checkIcon(const Engine::iXML& icon, const std::string& where)
{
    Engine::cVector2 big, small;
    gfxReadVector(icon, L"big_size", big);
    gfxReadVector(icon, L"small_size", small);
    if (!(big.x > 0.0f && big.y > 0.0f && small.x > 0.0f && small.y > 0.0f))
        m_problems.push_back(where + "\"big_size\" and \"small_size\" need both sides above 0");
    else if (big == small)
        m_problems.push_back(where + "\"small_size\" equals \"big_size\": the icon would never shrink");
}

void cWaveMarkerCheck::checkWorld(int worldNumber)
{
    if (!m_document)
        return;
    const std::string where = std::string(kFile) + ": world " + std::to_string(worldNumber) + ": ";
    const Engine::iXML* node = findWorld(worldNumber);
    if (node == nullptr) {
        m_problems.push_back(where + "no entry: its missions show no wave entry markers");
        return;
    }
    std::int32_t limit = 0;
    gfxReadInt(*node, L"max_displayed_count", limit);
    if (limit < 1)
        m_problems.push_back(where + "\"max_displayed_count\" must be at least 1");
    // Children in name order: the kinds 0 to 3, then the arrow.
    Engine::iXML* child = nullptr;
    std::string name;
    for (size_t kind = 0; kind < static_cast<size_t>(cWaveMarkers::kUnitKinds); ++kind) {
        if (!node->getChildAt(kind, child, &name) || child == nullptr || name == "pointer") {
            m_problems.push_back(where + "no icon of unit kind " + std::to_string(kind) + " before \"pointer\"");
            return;
        }
        checkIcon(*child, where + name + ": ");
    }
    if (!node->getChildAt(static_cast<size_t>(cWaveMarkers::kUnitKinds), child, &name) || name != "pointer")
        m_problems.push_back(where + "the fifth child must be \"pointer\", the entry arrow");
}

void cWaveMarkerCheck::checkMission(cWorld& world, const std::string& where)
{
    const Engine::iXML* node = findWorld(world.getWorldNumberSelected());
    if (node == nullptr)
        return;
    cArray<float, 4> borders, pointerBorders;
    borders.fromString(gfxAttribute(*node, L"borders"));
    pointerBorders.fromString(gfxAttribute(*node, L"pointer_borders"));
    const cScreenSize screen(kScreenWidth, kScreenHeight);
    cPanZoom camera(&world, m_largestZoom, m_initialZoom);
    camera.reset();
    for (const cPath* path : world.getPaths()) {
        Engine::cVector2 start;
        if (path == nullptr || !path->getPointAt(0.0f, start))
            continue;
        for (const auto& [insets, name] : {std::pair{&borders, "borders"}, std::pair{&pointerBorders, "pointer_borders"}}) {
            sMarkerBorderPoint point;
            if (!computeMarkerBorderPoint(start, camera.getZoom(), camera.getOffset(), static_cast<float>(kScreenWidth),
                                          static_cast<float>(kScreenHeight), *insets, point)
                || point.corrected)
                m_problems.push_back(where + "path " + std::to_string(path->getId()) + " starts inside the markers' \"" + name
                                     + "\" field on a 1024 x 768 screen: its entry markers have no place");
        }
    }
}

} // namespace DataCheck

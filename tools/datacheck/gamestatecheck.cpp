#include "gamestatecheck.h"

#include <algorithm>

#include "app/gamestate.h"
#include "game/gameconfig.h"
#include "game/world.h"
#include "profile.h"
#include "xmldocument.h"

namespace DataCheck {

namespace {

bool hasFactors(const float row[4])
{
    return std::any_of(row, row + 4, [](float f) { return f != 0.0f; });
}

// The game state and its configuration live only for the check.
struct cGameStateRun {
    cGameState state;
    ~cGameStateRun()
    {
        delete g_gameConfig;
        g_worldCount = 0;
        g_worldNumbers.clear();
        g_worldHoliday.clear();
        g_worldWeather.clear();
        Engine::cProfile::setNewProfileHandler(nullptr);
    }
};

} // namespace

std::vector<std::string> checkGameStateData()
{
    std::vector<std::string> problems;
    const cGameStateRun run;
    const std::string complexity = cGameState::kComplexityFile;
    if (!hasFactors(run.state.m_easyFactors))
        problems.push_back(complexity + ": no \"easy\" difficulty factors (every enemy would get 0 health and speed)");
    if (!hasFactors(run.state.m_hardFactors))
        problems.push_back(complexity + ": no \"hard\" difficulty factors (every enemy would get 0 health and speed)");

    const Engine::cXML ranges(cGameState::kScoreRangesFile);
    if (ranges.getNamedCount() < static_cast<size_t>(cGameState::kScoreRangeCount))
        problems.push_back(std::string(cGameState::kScoreRangesFile) + ": " + std::to_string(ranges.getNamedCount()) +
                           " score ranges, 5 needed");

    if (cGameState::getWorldsCount() == 0)
        problems.push_back(std::string(cGameConfig::kFileName) + ": no world record under \"worlds\"");
    return problems;
}

} // namespace DataCheck

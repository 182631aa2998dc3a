#include "gamestatecheck.h"

#include <algorithm>
#include <string>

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

const char* medalName(int medal)
{
    static const char* const names[] = {"no medal", "bronze", "silver", "gold"};
    return names[std::clamp(medal, 0, 3)];
}

// The result panel pours the lives left into three tiers as wide as the
// score ranges say and shows a tier's medal once it is full; the profile
// stores the medal of the score range the lives fall in. The first lives
// count where the two part ways is reported, or nothing when they never do.
std::string medalMismatch(const cGameState& state)
{
    int tiers[3] = {};
    state.getScoreRangeSizes(tiers);
    int highest = 0;
    for (const cGameState::sScoreRange& range : state.getScoreRanges())
        highest = std::max(highest, range.value_max);
    const int last = std::max(highest, tiers[0] + tiers[1] + tiers[2]) + 1;
    for (int lives = 1; lives <= last; ++lives) {
        int shown = 0;
        for (int filled = 0; shown < 3 && filled + tiers[shown] <= lives; ++shown)
            filled += tiers[shown];
        const int range = state.getScoreRangeIndex(lives);
        const int stored = range < 2 ? 0 : range - 1;
        if (shown != stored)
            return "with " + std::to_string(lives) + " lives left the result panel shows " + medalName(shown) +
                   " but the profile stores " + medalName(stored) + " (the tiers are ranges 1 to 3 wide, the last one 2 wider)";
    }
    return {};
}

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
    else if (const std::string fault = medalMismatch(run.state); !fault.empty())
        problems.push_back(std::string(cGameState::kScoreRangesFile) + ": " + fault);

    if (cGameState::getWorldsCount() == 0)
        problems.push_back(std::string(cGameConfig::kFileName) + ": no world record under \"worlds\"");
    return problems;
}

} // namespace DataCheck

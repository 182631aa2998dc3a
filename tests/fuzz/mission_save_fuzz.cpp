// The mid-mission save restored into the data set's first mission on the
// recording device: any bytes restore the mission or are refused whole (the
// first wave starts and the file goes), and the mission then plays on.
//
// Input: a whole save as the file layer hands it back (head, game block,
// towers, supply timers, statistic, hero slots).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/dataset_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::cDataSet dataSet;
    dataSet.writeSaveBytes(std::vector<std::uint8_t>(data, data + size));
    dataSet.state().m_restoring = true;
    {
        savetest::sMission mission;
        if (!mission.load(0, 0))
            std::abort();
        // Restored or refused, the mission plays and writes its next save.
        mission.game.setPaused(false);
        for (int i = 0; i < 10; ++i)
            mission.game.playStep(cGame::kPlayStep);
        mission.game.writeSave();
    }
    cGame::removeSaveFile();
    dataSet.unshadow();
    return 0;
}

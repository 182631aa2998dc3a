// The mid-mission save restored into the data set's first mission on the
// recording device: any bytes restore the mission or are refused whole (the
// first wave starts and the file goes), and the mission then plays on.
//
// Input: a whole save as the file layer hands it back (head, game block,
// towers, supply timers, statistic, hero slots).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "game/savefile_fixture.h"

namespace {

class cSetup final : public savetest::SaveData {
public:
    cSetup()
    {
        if (std::getenv("BRAX_SOURCE_DIR") == nullptr)
            setenv("BRAX_SOURCE_DIR", BRAX_FUZZ_SOURCE_DIR, 1);
        SetUp();
    }
    ~cSetup() override { TearDown(); }
    void TestBody() override {}

    void run(const std::uint8_t* data, size_t size)
    {
        writeSaveBytes(std::vector<std::uint8_t>(data, data + size));
        m_state->m_restoring = true;
        savetest::sMission mission;
        if (!mission.load(0, 0))
            std::abort();
        // Restored or refused, the mission plays and writes its next save.
        mission.game.setPaused(false);
        for (int i = 0; i < 10; ++i)
            mission.game.playStep(cGame::kPlayStep);
        mission.game.writeSave();
        cGame::removeSaveFile();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static cSetup setup;
    setup.run(data, size);
    return 0;
}

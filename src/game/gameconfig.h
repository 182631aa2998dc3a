#pragma once

#include <cstdint>
#include <vector>

#include "singleton.h"

class cGameState;

/**
 * One record per world from "game/game_configs.xml": whether the world is
 * only announced, how many of its missions are playable and its number. The
 * records sit under root/"worlds", one "world" element each, in the XML
 * interface's child order; an absent or empty attribute keeps the value of
 * the record before (the first record starts from 0, false).
 */
class cGameConfig : public Engine::cSingleton<cGameConfig> {
public:
    struct sWorldRecord {
        bool is_coming_soon = false;
        int32_t mission_count = 0;
        int32_t world_number = 0;
    };

    static constexpr const char* kFileName = "game/game_configs.xml";

    /** Reads the file through the resource manager; without it the list stays empty. */
    explicit cGameConfig(cGameState* gameState);
    ~cGameConfig() override;

    // An index past the last record (-1 included) reads the last record;
    // without records the lookups answer 0 or false.
    int32_t getMissionCount(uint32_t worldIndex) const;
    int32_t getWorldNumber(uint32_t worldIndex) const;
    bool isComingSoon(uint32_t worldIndex) const;
    int32_t getRecordCount() const { return static_cast<int32_t>(m_records.size()); }

    const std::vector<sWorldRecord>& getRecords() const { return m_records; }

private:
    const sWorldRecord* record(uint32_t worldIndex) const;

    [[maybe_unused]] cGameState* m_gameState;
    std::vector<sWorldRecord> m_records;
};

/** The game configuration, null while none exists. */
inline cGameConfig*& g_gameConfig = Engine::cSingleton<cGameConfig>::s_instance;

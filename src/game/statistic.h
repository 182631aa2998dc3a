#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/serializable.h"
#include "gui/text.h"
#include "vector2.h"

class cAnimatedText;
class guiManager;

/**
 * The wave counter of the mission's HUD: "current/total", drawn shifted by
 * its "delta" while the last wave runs.
 */
class cWaveInfo : public guiText {
public:
    /** The text of the parent's child; "delta" from it. */
    cWaveInfo(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    cWaveInfo(std::int32_t id, const Engine::iXML& node);
    ~cWaveInfo() override;

    void render() override;
    virtual void setWave(std::int32_t current, std::int32_t total);

    bool isLastWave() const { return m_isLastWave; }
    const Engine::cVector2& getDelta() const { return m_delta; }

private:
    void readDelta(const Engine::iXML& node);

    bool m_isLastWave = false;
    Engine::cVector2 m_delta;
};

/**
 * The mission's money, lives and wave counters, laid out by
 * "game/statistic.xml". The money counts towards its new value, the lives
 * change at once. The values are the game state's: this only shows them,
 * and writes and reads them for the mid-mission save. Without its file it
 * has no widgets, and every call does nothing.
 */
class cStatistic : public iSerializable {
public:
    static constexpr const char* kFileName = "game/statistic.xml";
    static constexpr std::int32_t kMoneyId = 1;
    static constexpr std::int32_t kLivesId = 2;
    static constexpr std::int32_t kWaveId = 3;

    cStatistic();
    /** Money, money spent, lives, enemies killed: four int32. */
    void save(Engine::iFile* stream) const override { saveCounters(stream); }
    void load(Engine::iFile* stream) override { loadCounters(stream); }
    /** The game state's money, money spent, lives and enemies killed: the statistic's block of the save. */
    static void saveCounters(Engine::iFile* stream);
    /** Reads them back; a short block changes nothing. */
    static void loadCounters(Engine::iFile* stream);
    ~cStatistic() override;

    /** Money and lives shown at once; the lives without their suffix. */
    void reset();
    /** The money counts towards the game state's, the lives follow it at once. */
    void update(float dt);
    void render();
    void setWave(std::int32_t current, std::int32_t total);
    void setLivesVisible(bool visible);

    cAnimatedText* getMoneyText() const { return m_moneyText; }
    cAnimatedText* getLivesText() const { return m_livesText; }
    cWaveInfo* getWaveInfo() const { return m_waveInfo; }

    cStatistic(const cStatistic&) = delete;
    cStatistic& operator=(const cStatistic&) = delete;

private:
    // Owned by m_gui.
    cAnimatedText* m_moneyText = nullptr;
    cAnimatedText* m_livesText = nullptr;
    cWaveInfo* m_waveInfo = nullptr;
    std::unique_ptr<guiManager> m_gui;
};

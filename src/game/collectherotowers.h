#pragma once

#include <cstdint>
#include <deque>
#include <memory>

class guiManager;

/**
 * The banners shown when a mission ends, and the keeper of the mission's
 * result (6 defeat, 7 victory) until the game object shows it. After a
 * victory "mission_over" and then "management" each fade in, stand and fade
 * out ("game/collect_hero_towers.xml": "time_up", "timeout", "time_down",
 * 1 s each by default); a defeat shows nothing. A held left button fades
 * the banner out at once and drops the rest.
 */
class cCollectHeroTowers {
public:
    static constexpr const char* kFileName = "game/collect_hero_towers.xml";
    /** States: 0 idle (finished), 1 fading in, 2 standing, 3 fading out. */
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kFadingIn = 1;
    static constexpr std::int32_t kStanding = 2;
    static constexpr std::int32_t kFadingOut = 3;
    /** Banner widget ids and the codes that show them. */
    static constexpr std::int32_t kMissionOverId = 1;
    static constexpr std::int32_t kManagementId = 3;
    static constexpr std::int32_t kMissionOverCode = 0;
    static constexpr std::int32_t kManagementCode = 2;

    cCollectHeroTowers();
    virtual ~cCollectHeroTowers();

    /** Starts the banners; a defeat skips them. */
    void start(bool skip);
    /** Idle at once; the banner still queued is dropped. */
    void stop();
    void update(float dt);
    /** The banners while they run. */
    void render();

    bool isIdle() const { return m_state == kIdle; }
    std::int32_t getState() const { return m_state; }
    std::int32_t getResult() const { return m_result; }
    void setResult(std::int32_t result) { m_result = result; }
    float getTimer() const { return m_timer; }
    std::size_t getQueueSize() const { return m_queue.size(); }
    guiManager& getBanners() const { return *m_banners; }

    cCollectHeroTowers(const cCollectHeroTowers&) = delete;
    cCollectHeroTowers& operator=(const cCollectHeroTowers&) = delete;

private:
    void showNext();
    void dropLast();

    std::int32_t m_state = kIdle;
    std::deque<std::int32_t> m_queue;
    float m_timer = 0.0f;
    float m_fadeInTime = 1.0f;
    float m_fadeOutTime = 1.0f;
    float m_standingTime = 1.0f;
    std::unique_ptr<guiManager> m_banners;
    std::int32_t m_result = 0;
};

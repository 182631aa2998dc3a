#pragma once

#include <cstdint>

/**
 * The banners shown when a mission ends, and the keeper of the mission's
 * result (6 defeat, 7 victory) until the game object shows it. This form has
 * no banners: it is idle at once after every start.
 */
class cCollectHeroTowers {
public:
    /** States: 0 idle (finished), 1 fading in, 2 standing, 3 fading out. */
    static constexpr std::int32_t kIdle = 0;

    cCollectHeroTowers();
    virtual ~cCollectHeroTowers();

    /** Starts the banners; a defeat skips them. */
    void start(bool skip);
    void stop();
    void update(float dt);
    void render();

    bool isIdle() const { return m_state == kIdle; }
    std::int32_t getState() const { return m_state; }
    std::int32_t getResult() const { return m_result; }
    void setResult(std::int32_t result) { m_result = result; }

    cCollectHeroTowers(const cCollectHeroTowers&) = delete;
    cCollectHeroTowers& operator=(const cCollectHeroTowers&) = delete;

private:
    std::int32_t m_state = kIdle;
    std::int32_t m_result = 0;
};

#pragma once

#include <cstdint>

class cTowerBase;

/**
 * The running lesson of one tutorial kind: a progress counter that the code
 * which knows the situation moves on. The step finishes when its progress
 * reaches its target; the kind counts as completed once the progress reaches
 * its threshold. The tutorial manager owns the steps.
 */
class cTutorial {
public:
    /** States: waiting for the situation, showing the hint, finished. */
    static constexpr std::int32_t kWaiting = 0;
    static constexpr std::int32_t kShowing = 1;
    static constexpr std::int32_t kFinished = 2;

    explicit cTutorial(std::uint32_t kind);
    virtual ~cTutorial();

    virtual void draw() {}
    /** Counts the seconds since the progress last changed. */
    virtual void update(float dt);
    /** The tower is going: a step that points at it lets it go. */
    virtual void forgetTower(const cTowerBase* tower) { (void)tower; }

    /** Progress n, time back to 0; the kind is completed once n reaches the threshold. */
    void setProgress(std::int32_t n);
    /** The target, and the threshold too while that is 0. */
    void setTarget(std::int32_t n);
    void setThreshold(std::int32_t n) { m_threshold = n; }
    /** Finished, or its progress at its target. */
    bool isFinished() const { return m_state == kFinished || m_progress == m_target; }

    std::uint32_t getKind() const { return m_kind; }
    std::int32_t getProgress() const { return m_progress; }
    std::int32_t getTarget() const { return m_target; }
    std::int32_t getThreshold() const { return m_threshold; }
    std::int32_t getState() const { return m_state; }
    float getTime() const { return m_time; }

    cTutorial(const cTutorial&) = delete;
    cTutorial& operator=(const cTutorial&) = delete;

protected:
    std::uint32_t m_kind;
    std::int32_t m_progress = 0;
    std::int32_t m_target = 1;
    std::int32_t m_threshold = 1;
    float m_time = 0.0f;
    std::int32_t m_state = 0;
};

/**
 * Whether the game stands paused on the running mission's play, with no
 * mission dialog over it: the pause a lesson makes, or one it waits through.
 */
bool isPlayPausedForLesson();
/** Whether the tooltip shows the hint or has it waiting to come up. */
bool isHintPending(std::int32_t hint);

/**
 * The anti-tank lesson (kind 1): the mission moves it on by its time, which
 * runs with the play (speed-up included) and stands while the game is
 * paused; meanwhile the world's highlight of the heavy-tower cells pulses.
 * While the mission stands paused for it (progress 2), its hint points at
 * the heavy tower's slot once the tower slots are open, ahead of any other,
 * and comes back whenever the pause stands without it.
 */
class cTutorialAntitank final : public cTutorial {
public:
    static constexpr std::uint32_t kKind = 1;
    /** The tooltip's hint, and the towers bar's slot it points at (from 0). */
    static constexpr std::int32_t kHint = 10;
    static constexpr std::int32_t kSlot = 2;

    cTutorialAntitank();
    ~cTutorialAntitank() override;
    void update(float dt) override;

private:
    void showHint();
    void dropHint();

    bool m_hintShown = false;
};

/**
 * The pause lesson (kind 2): once a tower stands while the game is paused,
 * the HUD's pause button glows with its hint until the player changes the
 * pause. Its time does not run.
 */
class cTutorialUnpauseGame final : public cTutorial {
public:
    static constexpr std::uint32_t kKind = 2;

    cTutorialUnpauseGame() : cTutorial(kKind) {}
    ~cTutorialUnpauseGame() override;
    void update(float dt) override;

private:
    bool m_paused = false;
};

/**
 * The speed-up lesson (kind 11): after the pause lesson is completed, once a
 * tower stands while the game runs, the speed-up button glows with its hint
 * until the player speeds the game up.
 */
class cTutorialSpeedupGame final : public cTutorial {
public:
    static constexpr std::uint32_t kKind = 11;

    cTutorialSpeedupGame() : cTutorial(kKind) {}
    ~cTutorialSpeedupGame() override;
    void update(float dt) override;
};

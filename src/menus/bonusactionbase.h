#pragma once

namespace Engine {
class iXML;
}

/**
 * A timed promotion that switches itself on and off over real time and keeps
 * its state in the player profile.
 */
class cBonusActionBase {
public:
    cBonusActionBase() = default;
    virtual ~cBonusActionBase() = default;

    /** Reads the promotion's node, then restores it; false (nothing restored) for a node that would not run sensibly. */
    virtual bool load(const Engine::iXML& node) = 0;
    virtual void update(float dt) = 0;
    virtual void start() { m_active = true; }
    virtual void stop() { m_active = false; }
    virtual void check() = 0;
    virtual void save() = 0;
    virtual void restore() = 0;

    bool isActive() const { return m_active; }

    cBonusActionBase(const cBonusActionBase&) = delete;
    cBonusActionBase& operator=(const cBonusActionBase&) = delete;

protected:
    bool m_active = false;
};

/** The profile's whole-second value of the key (64-bit, or a float stored under it); false when absent. */
bool readProfileSeconds(const char* key, long long& out);
/** Queues the message event of that name (made when absent) as added; no-op without the event manager. */
void announcePromotionEvent(const char* name);
/** Queues the message event of that name as removed, when it exists. */
void withdrawPromotionEvent(const char* name);
/** Statistics "start_game_action" with the promotion's id. */
void reportPromotionStart(const char* actionId);

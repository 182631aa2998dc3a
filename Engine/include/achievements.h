#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class iXML;

/** A storage back end of achievement progress. */
class cAchievementsDelegate {
public:
    cAchievementsDelegate() = default;
    virtual ~cAchievementsDelegate() = default;

    /** Stores a value (the game passes percentages; 100 is completed). */
    virtual void setValue(const std::string& name, int32_t value) = 0;
    /** Kept for the slot order; nothing calls it. */
    virtual void reservedNameOperation1(const std::string& name) = 0;
    /** Kept for the slot order; nothing calls it. */
    virtual void reservedNameOperation2(const std::string& name) = 0;
    /** The stored value, -1 when none is stored. */
    virtual int32_t getValue(const std::string& name) = 0;
    /** Writes out pending values. */
    virtual void flush() = 0;

    cAchievementsDelegate(const cAchievementsDelegate&) = delete;
    cAchievementsDelegate& operator=(const cAchievementsDelegate&) = delete;

protected:
    std::map<std::string, int32_t> m_values;
};

/** Keeps each achievement as an unsigned-integer value of the open profile, under its name. */
class cProfileAchieventsDelegate final : public cAchievementsDelegate {
public:
    /** Stores the value when a profile is open; otherwise nothing. */
    void setValue(const std::string& name, int32_t value) override;
    void reservedNameOperation1(const std::string&) override {}
    void reservedNameOperation2(const std::string&) override {}
    /** The profile's value; -1 without a profile or without a value of that name. */
    int32_t getValue(const std::string& name) override;
    /** The profile is saved by its owner. */
    void flush() override {}
    /** Kept for the slot order; nothing calls it. */
    virtual int32_t reservedQuery() { return 0; }
};

/**
 * The game's achievement names and the routing of their progress to the
 * storage back ends. The back end under "profile_achievents_delegate" is
 * created and owned by the system; others stay their registrar's.
 */
class cAchievementsSystem {
public:
    static constexpr const char* kProfileDelegateName = "profile_achievents_delegate";

    cAchievementsSystem();
    virtual ~cAchievementsSystem();

    /** Every back end, in name order, receives setValue(name, value). */
    virtual void setProgress(const std::string& name, int32_t value);
    virtual void flush();
    /** Replaces the name list with the "name" attributes of the children of the node's "items"; null does nothing. */
    virtual void load(const iXML* node);
    /** Gives every listed achievement a stored value (0 when none) and hands it to the other back ends. */
    virtual void syncWithProfile();
    /** The profile back end's value; -1 when that back end is missing. */
    virtual int32_t getValue(const std::string& name);

    /** Stores a back end under a name (replacing the pointer held there), then synchronises. */
    void addDelegate(const std::string& name, cAchievementsDelegate* delegate);
    /** Takes a back end out of the map and returns it (not destroyed), or null. */
    cAchievementsDelegate* removeDelegate(const std::string& name);
    const std::vector<std::string>& getNames() const { return m_names; }

    cAchievementsSystem(const cAchievementsSystem&) = delete;
    cAchievementsSystem& operator=(const cAchievementsSystem&) = delete;

private:
    cAchievementsDelegate* profileDelegate() const;

    std::map<std::string, cAchievementsDelegate*> m_delegates;
    std::vector<std::string> m_names;
    std::unique_ptr<cProfileAchieventsDelegate> m_ownProfileDelegate;
};

/** The engine's achievements system, or null. */
cAchievementsSystem* getAchievementsSystem();
/** Deletes the system held (if any) and keeps the given one; null clears it. */
void setAchievementsSystem(cAchievementsSystem* system);

} // namespace Engine

/** Whether the open profile's unsigned-integer store holds a value of that name; changes nothing. */
bool hasAchievementValue(const std::string& name);

#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class iCollisionObject;

/**
 * Collision objects that touch along a road and move as one: ground
 * vehicles and the hedgehogs they push. The front member is the one furthest
 * ahead in the direction of motion, the back member the rearmost. The whole
 * group moves at one speed: the slowest vehicle's, or slower when the
 * vehicles' pressure has to overcome the hedgehogs' resistance, and not at
 * all while any member may not move.
 *
 * A group refers to its members and never owns them. The constructions
 * manager owns the groups and keeps every registered object in exactly one.
 */
class cPushGroup {
public:
    /** A group of the object alone; its push step runs at once. */
    explicit cPushGroup(iCollisionObject* object);
    /** The group ahead's members, then the group behind's, front to back; both are left empty. Its push step runs at once. */
    cPushGroup(cPushGroup& behind, cPushGroup& ahead);

    /** Sets every member's speed (and the leading hedgehog's wear) from the members' pressures, resistances and speeds. */
    void push();
    bool contains(const iCollisionObject* object) const;
    /** The member right behind the given one; null for the back member or a stranger. */
    iCollisionObject* getPusherOf(const iCollisionObject* member) const;
    /**
     * Takes the member and everything behind it out of the group: each of
     * those behind becomes a group of its own (returned, front to back, for
     * the manager to keep), then this group's push step runs. Nothing for a
     * stranger.
     */
    std::vector<std::unique_ptr<cPushGroup>> remove(iCollisionObject* member);

    bool isEmpty() const { return m_members.empty(); }
    iCollisionObject* getFront() const { return m_members.empty() ? nullptr : m_members.front(); }
    iCollisionObject* getBack() const { return m_members.empty() ? nullptr : m_members.back(); }
    const std::deque<iCollisionObject*>& getMembers() const { return m_members; }
    /** Its place in the manager's list of groups: the manager numbers the groups in the order it keeps them. */
    std::uint64_t getListOrder() const { return m_listOrder; }
    void setListOrder(std::uint64_t order) { m_listOrder = order; }

    cPushGroup(const cPushGroup&) = delete;
    cPushGroup& operator=(const cPushGroup&) = delete;

private:
    void pushSingle(iCollisionObject* member);

    std::deque<iCollisionObject*> m_members;
    std::uint64_t m_listOrder = 0;
};

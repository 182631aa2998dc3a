#pragma once

/**
 * A listener object: one call taking the event's argument. The code that
 * raises the event owns the slot it was handed and deletes it.
 */
template <class Arg>
class iSlot {
public:
    iSlot() = default;
    virtual ~iSlot() = default;

    virtual void operator()(Arg arg) = 0;

    iSlot(const iSlot&) = delete;
    iSlot& operator=(const iSlot&) = delete;
};

/** A slot that calls a member function of its owner, which outlives it. */
template <class Owner, class Arg>
class cSlot final : public iSlot<Arg> {
public:
    using Method = void (Owner::*)(Arg);
    cSlot(Owner* owner, Method method) : m_owner(owner), m_method(method) {}
    void operator()(Arg arg) override
    {
        if (m_owner != nullptr && m_method != nullptr)
            (m_owner->*m_method)(arg);
    }

private:
    Owner* m_owner;
    Method m_method;
};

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

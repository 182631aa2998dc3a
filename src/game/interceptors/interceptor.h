#pragma once

#include <cstdint>

/**
 * An interceptor aircraft of a control tower. This form holds only what its
 * tower's cannons ask of it: the state of its flight.
 */
class cInterceptor {
public:
    /** The flight state in which it attacks its target, and its cannons may fire. */
    static constexpr std::int32_t kStateAttack = 4;

    cInterceptor() = default;
    virtual ~cInterceptor() = default;

    std::int32_t getState() const { return m_state; }
    void setState(std::int32_t state) { m_state = state; }

    cInterceptor(const cInterceptor&) = delete;
    cInterceptor& operator=(const cInterceptor&) = delete;

private:
    std::int32_t m_state = 0;
};

#pragma once

#include <cstdint>

namespace tween {

/**
 * An easing curve in its three forms. Every form takes the elapsed time t,
 * the start value b, the change c (end - start) and the duration d, and
 * answers the value at t; all arithmetic is single precision, so that a
 * curve gives the same values wherever it runs. The forms divide by d: a
 * caller with a duration of 0 or less must not ask (the tweener writes the
 * end value instead).
 */
class Easing {
public:
    virtual ~Easing() = default;

    virtual float easeIn(float t, float b, float c, float d) = 0;
    virtual float easeOut(float t, float b, float c, float d) = 0;
    virtual float easeInOut(float t, float b, float c, float d) = 0;
};

class Linear final : public Easing {
public:
    float easeIn(float t, float b, float c, float d) override;
    float easeOut(float t, float b, float c, float d) override;
    float easeInOut(float t, float b, float c, float d) override;
};

class Sine final : public Easing {
public:
    float easeIn(float t, float b, float c, float d) override;
    float easeOut(float t, float b, float c, float d) override;
    float easeInOut(float t, float b, float c, float d) override;
};

class Quint final : public Easing {
public:
    float easeIn(float t, float b, float c, float d) override;
    float easeOut(float t, float b, float c, float d) override;
    float easeInOut(float t, float b, float c, float d) override;
};

class Quart final : public Easing {
public:
    float easeIn(float t, float b, float c, float d) override;
    float easeOut(float t, float b, float c, float d) override;
    float easeInOut(float t, float b, float c, float d) override;
};

class Quad final : public Easing {
public:
    float easeIn(float t, float b, float c, float d) override;
    float easeOut(float t, float b, float c, float d) override;
    float easeInOut(float t, float b, float c, float d) override;
};

/** Exactly b at t = 0 and b + c at t = d. */
class Expo final : public Easing {
public:
    float easeIn(float t, float b, float c, float d) override;
    float easeOut(float t, float b, float c, float d) override;
    float easeInOut(float t, float b, float c, float d) override;
};

/** Exactly b at t = 0 and b + c at t = d. */
class Elastic final : public Easing {
public:
    float easeIn(float t, float b, float c, float d) override;
    float easeOut(float t, float b, float c, float d) override;
    float easeInOut(float t, float b, float c, float d) override;
};

class Cubic final : public Easing {
public:
    float easeIn(float t, float b, float c, float d) override;
    float easeOut(float t, float b, float c, float d) override;
    float easeInOut(float t, float b, float c, float d) override;
};

class Circ final : public Easing {
public:
    float easeIn(float t, float b, float c, float d) override;
    float easeOut(float t, float b, float c, float d) override;
    float easeInOut(float t, float b, float c, float d) override;
};

/** Bounces onto the end value; ease in and in-and-out are built from this class's own ease out. */
class Bounce final : public Easing {
public:
    float easeIn(float t, float b, float c, float d) override;
    float easeOut(float t, float b, float c, float d) override;
    float easeInOut(float t, float b, float c, float d) override;
};

/** Overshoots below b before rising (with c > 0), and past the end before settling. */
class Back final : public Easing {
public:
    float easeIn(float t, float b, float c, float d) override;
    float easeOut(float t, float b, float c, float d) override;
    float easeInOut(float t, float b, float c, float d) override;
};

/**
 * A softer bounce whose arcs do not reach the end value between bounces; it
 * ends at b + 0.995868 c, just short of the end value.
 */
class MyTest final : public Easing {
public:
    float easeIn(float t, float b, float c, float d) override;
    float easeOut(float t, float b, float c, float d) override;
    float easeInOut(float t, float b, float c, float d) override;
};

/** Transition numbers index this table: 0 Linear .. 11 MyTest. */
inline constexpr std::int32_t kTransitionCount = 12;

/** The shared curve of a transition number; null outside 0 .. kTransitionCount - 1. */
Easing* getTransition(std::int32_t transition);

} // namespace tween

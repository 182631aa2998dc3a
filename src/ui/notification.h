#pragma once

/**
 * The game's notice board: achievement progress and the pop-ups that
 * announce completed achievements, gifts and purchases. The game state owns
 * the one object.
 */
class cNotification {
public:
    cNotification();
    virtual ~cNotification();

    /** Nothing of the board is kept between runs. */
    void save() {}

    cNotification(const cNotification&) = delete;
    cNotification& operator=(const cNotification&) = delete;
};

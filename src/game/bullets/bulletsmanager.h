#pragma once

/**
 * Owns every bullet of the running mission and steps and draws them: those
 * aimed at the ground with the ground layer, the others with the air layer.
 * One per loaded game screen, a member of the game object. No weapon fires
 * yet: the list stays empty.
 */
class cBulletsManager {
public:
    cBulletsManager();
    virtual ~cBulletsManager();

    /** One fixed step of every bullet; a finished bullet goes at once. */
    void update(float dt);
    /** Deletes every bullet. */
    void clear();
    void drawGroundBullets();
    void drawAirBullets();

    cBulletsManager(const cBulletsManager&) = delete;
    cBulletsManager& operator=(const cBulletsManager&) = delete;
};

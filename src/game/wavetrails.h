#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vector2.h"

class cPath;
class gfxSprite;

/**
 * At a wave start, the paths its enemies will take: each path drawn as a
 * row of dots, with a brighter head running along it that lights the dots
 * around it, for a number of runs ("game/wave_trails.xml"). Active from
 * setPaths until every path's trail has run out. The paths are the level's:
 * the trails only point at them.
 */
class cWaveTrails {
public:
    static constexpr const char* kFileName = "game/wave_trails.xml";
    /** Lengths of the file are in a smaller frame's samples; this brings them to the level's. */
    static constexpr float kScaleFactor = 1.923077f;

    /** The defaults, then the file. */
    cWaveTrails();
    virtual ~cWaveTrails();

    /** Restarts the trails from clock 0 along these paths, in this order. */
    void setPaths(std::vector<cPath*> paths);
    /** The level's offset, given at every mission load; the paths' samples carry it already, so the drawing adds nothing. */
    void setLevelOffset(const Engine::cVector2& offset) { m_levelOffset = offset; }
    const Engine::cVector2& getLevelOffset() const { return m_levelOffset; }
    void update(float dt) { m_clock += dt; }
    /** The dots and heads of every path still running; once all have run out, inactive. */
    void draw();

    bool isActive() const { return m_active; }
    std::size_t getEntryCount() const { return m_entries.size(); }
    float getTrailSpeed() const { return m_trailSpeed; }
    float getMinAlpha() const { return m_minAlpha; }
    float getFadeDistance() const { return m_fadeDistance; }
    float getTrailRuns() const { return m_trailRuns; }
    bool isForwardAlpha() const { return m_forwardAlpha; }
    float getStartMargin() const { return m_startMargin; }
    float getEndMargin() const { return m_endMargin; }
    float getSpriteStep() const { return m_spriteStep; }

    cWaveTrails(const cWaveTrails&) = delete;
    cWaveTrails& operator=(const cWaveTrails&) = delete;

private:
    struct cEntry {
        std::int32_t lapMark = -1;
        cPath* path = nullptr;
    };

    /** The dots of one path and the head that has run the distance along it; false when its trail has run out. */
    bool drawPath(const cPath& path, float distance, float step);
    void drawHead(const cPath& path, float x, float y, float angle, float away);

    std::vector<cEntry> m_entries;
    std::unique_ptr<gfxSprite> m_groundSprite;
    std::unique_ptr<gfxSprite> m_airSprite;
    std::unique_ptr<gfxSprite> m_notActiveSprite;
    float m_clock = 0.0f;
    float m_trailSpeed = 40.0f;
    float m_minAlpha = 100.0f;
    float m_fadeDistance = 50.0f;
    float m_trailRuns = 5.0f;
    bool m_active = false;
    bool m_forwardAlpha = true;
    float m_startMargin = 0.0f;
    float m_endMargin = 0.0f;
    float m_spriteStep = 60.0f;
    Engine::cVector2 m_levelOffset;
};

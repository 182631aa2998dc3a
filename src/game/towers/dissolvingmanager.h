#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vector2.h"

namespace Engine {
class iXML;
}
class gfxSprite;

/**
 * Pictures left on the ground that fade out: the tracks of vehicles and the
 * wrecks of destroyed enemies. Each picture is described by name in
 * "game/dissolvings.xml" with its own fading time. The manager keeps a
 * bounded pool of fading copies and one sprite per picture name, made on its
 * first use and shared by all copies. The game object owns one.
 */
class cDissolvingManager {
public:
    static constexpr const char* kFileName = "game/dissolvings.xml";
    static constexpr std::uint32_t kDefaultMaxCount = 10;
    static constexpr float kDefaultTimeout = 3.0f;

    /** One fading copy. */
    struct sEntry {
        float life = 1.0f;
        gfxSprite* sprite = nullptr;
        /** Life lost per second: 1 / "timeout". */
        float fadeRate = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
        float angle = 0.0f;
    };

    /** Reads "max_count" of the description; a missing file is traced and the pool stays at 10. */
    cDissolvingManager();
    virtual ~cDissolvingManager();

    /** Adds a fading copy of the named picture; nothing for a full pool or a name without a description. */
    void add(const Engine::cVector2& position, float angle, const std::string& name);
    /** Fades every copy; an ended copy is replaced by the last one, which fades in the same step. */
    void update(float dt);
    /** Draws the copies in pool order, each at its own opacity. */
    void draw();
    /** Drops every copy; the sprites stay for the next mission. */
    void clear() { m_pool.clear(); }

    std::uint32_t getMaxCount() const { return m_maxCount; }
    const std::vector<sEntry>& getPool() const { return m_pool; }

    cDissolvingManager(const cDissolvingManager&) = delete;
    cDissolvingManager& operator=(const cDissolvingManager&) = delete;

private:
    struct sDescription {
        std::unique_ptr<gfxSprite> sprite;
        float fadeRate = 1.0f / kDefaultTimeout;
    };

    const sDescription& describe(const std::string& name);

    Engine::iXML* m_document = nullptr;
    std::uint32_t m_maxCount = kDefaultMaxCount;
    std::map<std::string, sDescription, std::less<>> m_cache;
    std::vector<sEntry> m_pool;
};

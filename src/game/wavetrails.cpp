/*
 * Loads the trail look from the wave-trails file and draws, for every path given to setPaths, a
 * row of dots with a bright head looping along it. The clock advanced by update sets how far the
 * head has run. Each lap spans the path plus a fade distance before and after it, and a path stops
 * drawing once its laps pass the run count. When every path has run out, draw turns the trails
 * inactive.
 */
#include "game/wavetrails.h"

#include <algorithm>
#include <cmath>

#include "game/game.h"
#include "game/panzoom.h"
#include "game/units/path.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "filemanager.h"
#include "mathutil.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

namespace {

/** The shortest distance between two dots, in path samples. */
constexpr float kMinStep = 1.0f;

// Null when the root has no child of that name; draw needs the ground and air sprites, while the
// not-active dot sprite is optional.
std::unique_ptr<gfxSprite> readSprite(const Engine::iXML& root, const char* name)
{
    Engine::iXML* child = nullptr;
    if (!root.getChild(name, child) || child == nullptr)
        return nullptr;
    return std::make_unique<gfxSprite>(*child);
}

} // namespace

cWaveTrails::cWaveTrails()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    // The resource manager hands out an empty document for a file it cannot find.
    const Engine::iXML* root = nullptr;
    if (resources != nullptr && files != nullptr && files->isIndexed(kFileName))
        root = resources->getXML(kFileName);
    if (root != nullptr) {
        m_groundSprite = readSprite(*root, "ground_sprite");
        m_airSprite = readSprite(*root, "air_sprite");
        m_notActiveSprite = readSprite(*root, "not_active_sprite");
        gfxReadFloat(*root, L"trail_speed", m_trailSpeed);
        gfxReadFloat(*root, L"min_alpha", m_minAlpha);
        gfxReadFloat(*root, L"distance_to_min_alpha", m_fadeDistance);
        gfxReadFloat(*root, L"trail_time", m_trailRuns);
        gfxReadBool(*root, L"forward_alpha", m_forwardAlpha);
        gfxReadFloat(*root, L"delta_from_start", m_startMargin);
        gfxReadFloat(*root, L"delta_from_end", m_endMargin);
        gfxReadFloat(*root, L"sprite_step", m_spriteStep);
        resources->releaseResource(kFileName);
    } else {
        Engine::trace("(WW) cWaveTrails: %s is missing.", kFileName);
    }
    // Scaled even when the file is missing, so the built-in defaults count as small-frame lengths
    // too; the sprite step is scaled later, in draw.
    m_trailSpeed *= kScaleFactor;
    m_fadeDistance *= kScaleFactor;
    m_startMargin *= kScaleFactor;
    m_endMargin *= kScaleFactor;
}

cWaveTrails::~cWaveTrails() = default;

void cWaveTrails::setPaths(std::vector<cPath*> paths)
{
    m_clock = 0.0f;
    m_active = true;
    m_entries.clear();
    for (cPath* path : paths)
        m_entries.push_back({-1, path});
}

void cWaveTrails::draw()
{
    if (!m_active || !m_groundSprite || !m_airSprite)
        return;
    const float distance = m_trailSpeed * m_clock;
    const float step = m_spriteStep * kScaleFactor;
    // A path without a pointer counts as finished; with no entries at all the trails go inactive
    // on the first draw.
    std::size_t finished = 0;
    for (const cEntry& entry : m_entries)
        if (entry.path == nullptr || !drawPath(*entry.path, distance, step))
            ++finished;
    if (finished == m_entries.size()) {
        m_active = false;
        m_entries.clear();
    }
}

bool cWaveTrails::drawPath(const cPath& path, float distance, float step)
{
    const auto samples = static_cast<float>(path.getPointCount());
    // The head starts a fade distance before the first sample and ends one after the last: with
    // 400 samples and the default fade of about 96.2, a lap is about 592.3.
    const float lap = 2.0f * m_fadeDistance + samples;
    if (lap <= 0.0f || distance / lap > m_trailRuns)
        return false;
    // Head position in samples, from minus the fade distance to samples plus it; a distance of 700
    // in that lap gives 107.7 - 96.2 = 11.5.
    const float head = std::fmod(distance, lap) - m_fadeDistance;
    // A step of 0 or less would never leave the loop, and one below a sample
    // would pile the dots on each other by the thousand.
    if (!(step >= kMinStep))
        return true;
    const cPanZoom* camera = g_game != nullptr ? g_game->m_panZoom : nullptr;
    // The second test ends the loop once s is so large that adding the step no longer changes it.
    for (float s = m_startMargin; s < samples - m_endMargin && s + step != s; s += step) {
        Engine::cVector2 point;
        if (!path.getPointAt(s, point))
            continue;
        const float angle = path.getAngleAt(static_cast<unsigned>(s));
        if (camera != nullptr)
            camera->worldToScreen(point);
        if (m_notActiveSprite)
            m_notActiveSprite->draw(point.x, point.y, angle, 1.0f, 0.0f);
        const float away = std::fabs(head - s);
        // Only dots within the fade distance of the head are lit, and only those behind it unless
        // forward alpha is set.
        if (away < m_fadeDistance && (s < head || m_forwardAlpha))
            drawHead(path, point.x, point.y, angle, away);
    }
    return true;
}

void cWaveTrails::drawHead(const cPath& path, float x, float y, float angle, float away)
{
    gfxSprite& sprite = path.getSatellites().empty() ? *m_airSprite : *m_groundSprite;
    // Alpha falls linearly from 255 at the head to min alpha at the fade distance; with the
    // default 100, a dot half that distance away gets 177.
    const float level = (1.0f - away / m_fadeDistance) * (255.0f - m_minAlpha) + m_minAlpha;
    const auto alpha = static_cast<std::uint32_t>(std::clamp(Engine::truncateToInt(level), 0, 255));
    sprite.setColor((alpha << 24) | 0x00FFFFFFu);
    sprite.draw(x, y, angle, 1.0f, 0.0f);
}

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/array.h"
#include "hintcheck.h"
#include "xmldocument.h"

class cWorld;

namespace DataCheck {

/**
 * The wave entry markers of "game/main_wave_marker.xml" against the worlds:
 * an entry per configured world, four unit-kind icons followed by "pointer"
 * among its children, icon sizes above 0 with "small_size" other than
 * "big_size", a display limit of at least 1, and every main path of every
 * mission starting outside both marker fields ("borders" and
 * "pointer_borders") of the camera as a mission resets it on a 1024 x 768
 * screen, so that every road has a border point; and on every played window
 * size every wave's entry icons and arrow stand whole on the screen, clear
 * of the bubbles of the HUD's hints.
 */
class cWaveMarkerCheck {
public:
    /** Reads the marker file and the camera's zooms of "game/game.xml"; problems are added to the list. */
    explicit cWaveMarkerCheck(std::vector<std::string>& problems);

    void checkWorld(int worldNumber);
    /** The loaded mission's main paths; where names the level file and the mission. */
    void checkMission(cWorld& world, const std::string& where);

    cWaveMarkerCheck(const cWaveMarkerCheck&) = delete;
    cWaveMarkerCheck& operator=(const cWaveMarkerCheck&) = delete;

private:
    const Engine::iXML* findWorld(int worldNumber) const;
    void checkIcon(const Engine::iXML& icon, const std::string& where);
    void checkMarkersSeen(cWorld& world, const Engine::iXML& node, const cArray<float, 4>& borders, int width, int height,
                          std::size_t screenIndex, const std::string& where);

    std::vector<std::string>& m_problems;
    std::unique_ptr<Engine::cXML> m_document;
    float m_largestZoom = 1.0f;
    float m_initialZoom = 1.0f;
    /** The HUD hints' bubbles, one list per played window size. */
    std::vector<std::vector<sScreenArea>> m_hintBubbles;
};

} // namespace DataCheck

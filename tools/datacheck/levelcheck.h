#pragma once

#include <string>
#include <vector>

namespace Engine {
class iXML;
}

namespace DataCheck {

/**
 * Builds the paths of every mission of a level document as the level loader
 * does (main paths, their satellites, then every bridge on every main path)
 * and returns one reason per problem: a path or satellite with fewer than two
 * samples (nothing can move along it), a satellite whose main path does not
 * exist, a bridge that no path records (it would do nothing), and a
 * crossroad without a radius or that no road with satellites enters (it
 * would stop nobody).
 *
 * The level offset is left out: it moves paths and bridges alike.
 */
std::vector<std::string> checkLevelPaths(const Engine::iXML& level);

} // namespace DataCheck

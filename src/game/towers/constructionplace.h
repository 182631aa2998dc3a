#pragma once

#include <cstdint>
#include <vector>

class cPath;

/** A candidate place of an engineer's throw: a sample of a path within its radius. */
struct cConstructionPlace {
    float x = 0.0f;
    float y = 0.0f;
    /** Samples from this one to the path's end. */
    std::uint32_t remaining = 0;
    bool free = true;
};

/** The places on one path, in increasing sample index (decreasing remaining). */
struct cPathPlaces {
    cPath* path = nullptr;
    std::vector<cConstructionPlace> places;
};

/**
 * The places of every path, in the order of the mission's paths: keyed by
 * the path's index, not its address, so that equal places on different paths
 * are met in the same order in every run.
 */
using tConstructionPlaces = std::vector<cPathPlaces>;

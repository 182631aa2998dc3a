#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace DataCheck {

/** What one run over a data set found. */
struct cReport {
    /** One "path: reason" line per problem, in the order found. */
    std::vector<std::string> problems;
    /** Files loaded through a reader. */
    size_t checked = 0;
    /** Indexed files of kinds no reader loads (left alone). */
    size_t skipped = 0;
};

/**
 * Loads the whole data set under `<baseFolder>/data/` through the engine's own
 * services and readers, as the game would at start-up, and reports every file
 * that would not load. The per-user folder is a fresh temporary one, so that
 * no file of the person running the check can hide a broken data file.
 */
cReport checkDataSet(const std::string& baseFolder);

} // namespace DataCheck

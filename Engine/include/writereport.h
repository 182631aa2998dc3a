#pragma once

#include <string>

namespace Engine {

/** Why the files of the per-user folder could not be written, as the player is told. */
enum class eWriteFailure {
    None,
    DiskFull,     ///< no space (or no quota) left
    NotWritable,  ///< the folder is read-only or may not be written
    Other,        ///< any other error of the disk
};

/** A write that failed: why, and the folder it was written into. */
struct sWriteFailure {
    eWriteFailure kind = eWriteFailure::None;
    std::string folder;
    int error = 0;  ///< the errno that stopped it
};

/** The reason an errno stands for. */
eWriteFailure classifyWriteError(int error);

/**
 * The file layer's one report of a write that replaces a file: error 0 when
 * the new file is in place, else the errno that stopped it.
 */
void reportFileWrite(const std::string& path, int error);

/**
 * The failure the player has not been told of, once: the first call after a
 * write failed gives it and marks it told; then nothing until a write
 * succeeds and a later one fails again. False when there is nothing to tell.
 */
bool takeUntoldWriteFailure(sWriteFailure& out);

/** Forgets every report (tests). */
void resetWriteReports();

} // namespace Engine

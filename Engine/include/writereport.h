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
 *
 * A failure is news for the player unless the player was told of its
 * reason and that reason has not gone since: a reason goes when any write
 * works again, or when no file fails for it any more (a file removed fails
 * no longer). So a full disk is told once, however many files it refuses.
 */
void reportFileWrite(const std::string& path, int error);

/** A file of the per-user folder is gone (removed, or found missing): a
    write of it that failed no longer counts as failing. */
void reportFileRemoved(const std::string& path);

/**
 * A change the player asked for (a player created or deleted) was refused
 * by the disk: the last failure is news again, whatever the player was told
 * before, so that the player hears why the change did not happen. False
 * when no write has failed.
 */
bool retellLastWriteFailure();

/**
 * The oldest failure the player has not been told of, once: it and every
 * other untold failure of the same reason are marked told. With
 * newCauseOnly, a failure whose reason the player was told of and that is
 * still failing is left for later (so that a screen the player should read,
 * such as the end of a mission, is not covered by the same message again).
 * False when there is nothing to tell.
 */
bool takeUntoldWriteFailure(sWriteFailure& out, bool newCauseOnly = false);

/** Forgets every report (tests). */
void resetWriteReports();

} // namespace Engine

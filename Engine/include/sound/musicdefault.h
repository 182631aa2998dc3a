#pragma once

#include <string>

namespace Engine {

/**
 * The default music player: one looping track read whole from a WAV file
 * into one buffer, on a source of its own outside the sound manager's pool.
 * musicInit needs the audio device open; the others play nothing without
 * it, but the volume is kept all the same.
 */
void musicInit();
void musicShutdown();
/** Stops the current track and plays the named WAV file from its start; silent when it does not load. */
void musicPlay(const std::string& fileName);
void musicStop();
/** true pauses a playing track, false resumes a paused one. */
void musicPause(bool pause);
/** 0 to 1. */
void musicSetVolume(float volume);
/** The volume last set (1 at first), with or without a music source. */
float musicGetVolume();

} // namespace Engine

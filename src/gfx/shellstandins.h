#pragma once

#include <map>
#include <string>

#include "gfx/types.h"
#include "vector2.h"

namespace PfxParticles {
class IPfxParticleLibrary;
}

/**
 * @file
 * Stand-ins for the application shell's services that the toolkit uses and
 * that the shell does not offer yet: pointer input as the game sees it and
 * the particle library of the effects manager and the textures registry.
 * The shell replaces this file.
 */

/** True while the pointer is down (only index 0, the left button, ever is); its virtual position into pos. */
bool isPointerDown(int index, Engine::cVector2* pos = nullptr);
/** Flags the pointer as consumed for the rest of the frame (indexes 9 and above share one flag). */
void consumePointer(int index);
/** isPointerDown and not consumed this frame. */
bool isPointerDownUnconsumed(int index, Engine::cVector2* pos = nullptr);
/** Whether the down-and-unconsumed state changed since the previous frame; the first query records and answers false. */
bool isPointerPressedOnce(int index);

/** Feeds the stand-in: the pointer's state as the window reports it. */
void standinSetPointer(bool down, const Engine::cVector2& pos);
/** Starts a frame: clears the consumed flags and refreshes the per-pointer records. */
void standinBeginPointerFrame();
/** Switches pointer input off (every query answers false) or on. */
void standinEnablePointer(bool enabled);

/** The particle library whose queued quads the renderer flushes first; null while there is no effects manager. */
PfxParticles::IPfxParticleLibrary* getEffectsParticleLibrary();
void standinSetEffectsParticleLibrary(PfxParticles::IPfxParticleLibrary* library);

/**
 * Named textures with a first and a second (high-resolution) set, each a
 * texture, a rectangle and a font. The stand-in holds what a test gives it.
 */
class TexturesRegistry final {
public:
    struct Set {
        std::string texture;
        gfxRect rect;
        std::string font;
    };
    struct Entry {
        Set first;
        Set second;
    };

    /** The registry, created on first use. */
    static TexturesRegistry* getInstance();

    /** The entry's second texture when the high-resolution set is active and it is given, else its first when given, else unchanged. */
    void resolveTexture(std::string& name) const;
    /** The rectangle that goes with the texture resolveTexture picks; unchanged when the entry gives none. */
    void resolveRect(const std::string& name, gfxRect& rect) const;
    /** The second font when high resolution is active and given, else the first when given; out unchanged otherwise. */
    void resolveFont(const std::string& name, std::string& out) const;

    void standinSetEntry(const std::string& name, const Entry& entry) { m_entries[name] = entry; }
    void standinSetHighResolution(bool on) { m_highResolution = on; }
    void standinClear()
    {
        m_entries.clear();
        m_highResolution = false;
    }

private:
    TexturesRegistry() = default;
    const Entry* find(const std::string& name) const;

    std::map<std::string, Entry> m_entries;
    bool m_highResolution = false;

public:
    TexturesRegistry(const TexturesRegistry&) = delete;
    TexturesRegistry& operator=(const TexturesRegistry&) = delete;
};

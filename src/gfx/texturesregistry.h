#pragma once

#include <map>
#include <string>

#include "gfx/types.h"

/**
 * Logical texture, rectangle and font names of "textures.xml", each with a
 * normal and a high-resolution variant. Whether the high-resolution set
 * applies is decided once, when the registry is created: the renderer's scale
 * must be above 1.9.
 */
class TexturesRegistry final {
public:
    struct Entry {
        std::string texture1;
        std::string texture2;
        gfxRect rect1;
        gfxRect rect2;
        std::string font1;
        std::string font2;
    };

    /** The registry, created (and "textures.xml" read) on first use. */
    static TexturesRegistry* getInstance();
    /** Deletes the registry; the next getInstance reads the file again. */
    static void destroyInstance();

    /** The high-resolution texture when that set applies and the entry has one, else the normal one when given. */
    void resolveTexture(std::string& name) const;
    /** The rectangle that goes with the texture resolveTexture picks (chosen by the texture fields). */
    void resolveRect(const std::string& name, gfxRect& rect) const;
    /** The high-resolution font when that set applies and given, else the normal one when given. */
    void resolveFont(const std::string& name, std::string& font) const;

    bool isHighResolution() const { return m_highResolution; }

private:
    TexturesRegistry();
    const Entry* find(const std::string& name) const;

    std::map<std::string, Entry> m_entries;
    bool m_highResolution = false;

public:
    TexturesRegistry(const TexturesRegistry&) = delete;
    TexturesRegistry& operator=(const TexturesRegistry&) = delete;
};

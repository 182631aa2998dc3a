// Sprite and font settings from outside XML. The input holds a description
// whose every element is read both as a sprite and as a font, then, after a
// line "#--", the texture registry "textures.xml" that resolves their names.
// The font "a.fnt" exists; other font and texture names are missing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/texturesregistry.h"
#include "engine/xml/memfiles.h"
#include "fontfile/fontfile.h"
#include "gfx/font.h"
#include "gfx/sprite.h"
#include "parts.h"
#include "resource/resourcemanager.h"
#include "xmldocument.h"

namespace {

std::string fontBytes()
{
    std::vector<fontfile::Range> ranges = {{' ', '~', 0}};
    std::vector<fontfile::Glyph> glyphs(95, fontfile::Glyph{{0.0f, 0.0f, 0.05f, 0.1f, 0.05f}});
    const auto bytes = fontfile::encode(ranges, glyphs);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string font = fontBytes();
    const auto parts = fuzzparts::split(data, size, 2);
    test::cMemFileManager files;
    files.add("a.fnt", font);
    files.add("textures.xml", parts[1]);
    Engine::cResourceManager resources;
    TexturesRegistry::destroyInstance(); // reads this input's registry on first use

    const Engine::cXML description(parts[0].data(), parts[0].size());
    Engine::XmlChildren::const_iterator node;
    description.getNamedBegin(node);
    for (size_t i = 0, n = description.getNamedCount(); i < n; ++i, ++node) {
        gfxSprite sprite(*node->second);
        Engine::cRect bounds;
        sprite.getBoundsAt(sprite.getPosition(), bounds);
        (void)sprite.hitTest(Engine::cVector2(1.0f, 1.0f), Engine::cVector2());
        (void)sprite.hitTestScaled(Engine::cVector2(1.0f, 1.0f), 0.0f, 0.0f);
        (void)sprite.getScaledWidth();
        (void)sprite.getScaledHeight();

        gfxFont text(*node->second);
        (void)text.measureWidth(text.getString(), 0);
        (void)text.measureWidth(text.getString(), 1);
        (void)text.measureHeight(text.getString(), 0);
        (void)text.measureHeight(text.getString(), 1);
        text.autoScale();
    }
    TexturesRegistry::destroyInstance();
    return 0;
}

/*
 * Reads "textures.xml" once into a name-keyed map behind a lazily created singleton kept in a
 * file-local unique_ptr. The constructor picks the resolution set from the graphics source's scale
 * and copies each child node's attributes into an Entry. The resolve methods then rewrite the
 * caller's name, rectangle or font in place, leaving it untouched for unknown names or empty
 * fields.
 */
#include "gfx/texturesregistry.h"

#include <memory>

#include "filemanager.h"
#include "gfx/graphicssource.h"
#include "gfx/xmlvalues.h"
#include "resource/resourcemanager.h"
#include "textconv.h"
#include "trace.h"
#include "xml.h"

namespace {

std::unique_ptr<TexturesRegistry> g_registry;

/** Four numbers, each followed by one separator of any kind; the rectangle keeps its empty flag. */
void readRect(const Engine::iXML& node, const wchar_t* name, gfxRect& rect)
{
    // gfxReadRect marks the rectangle as set; saving and restoring the flag means only the four
    // numbers come from the text.
    const bool empty = rect.empty;
    gfxReadRect(node, name, rect);
    rect.empty = empty;
}

} // namespace

TexturesRegistry* TexturesRegistry::getInstance()
{
    if (!g_registry)
        g_registry.reset(new TexturesRegistry());
    return g_registry.get();
}

void TexturesRegistry::destroyInstance() { g_registry.reset(); }

TexturesRegistry::TexturesRegistry()
{
    const gfxGraphicsSource* graphics = gfxGetGraphicsSource();
    // A scale of 2.0 selects the high-resolution set; a scale of 1.5, or no graphics source at
    // all, keeps the normal set.
    m_highResolution = graphics != nullptr && graphics->getScale() > 1.9f;

    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    // Without the file the registry stays empty, so every resolve call leaves its arguments as
    // they were.
    if (files == nullptr || !files->isIndexed("textures.xml")) {
        Engine::trace("textures.xml not found!");
        return;
    }
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iXML* root = resources != nullptr ? resources->getXML("textures.xml") : nullptr;
    if (root == nullptr)
        return;
    for (std::size_t i = 0; i < root->getNamedCount(); ++i) {
        Engine::iXML* node = nullptr;
        // Children that cannot be fetched are skipped rather than ending the loop.
        if (!root->getChildAt(i, node) || node == nullptr)
            continue;
        Entry entry;
        entry.texture1 = toString(node->getAttribute(L"texture1"));
        entry.texture2 = toString(node->getAttribute(L"texture2"));
        readRect(*node, L"rect1", entry.rect1);
        readRect(*node, L"rect2", entry.rect2);
        entry.font1 = toString(node->getAttribute(L"font1"));
        entry.font2 = toString(node->getAttribute(L"font2"));
        // A name that appears twice keeps the later node's entry.
        m_entries[toString(node->getAttribute(L"name"))] = entry;
    }
}

const TexturesRegistry::Entry* TexturesRegistry::find(const std::string& name) const
{
    const auto it = m_entries.find(name);
    return it != m_entries.end() ? &it->second : nullptr;
}

void TexturesRegistry::resolveTexture(std::string& name) const
{
    const Entry* e = find(name);
    if (e == nullptr)
        return;
    if (m_highResolution && !e->texture2.empty())
        name = e->texture2;
    else if (!e->texture1.empty())
        name = e->texture1;
}

void TexturesRegistry::resolveRect(const std::string& name, gfxRect& rect) const
{
    const Entry* e = find(name);
    if (e == nullptr)
        return;
    // The rectangle is chosen by the texture fields, so it always pairs with the texture
    // resolveTexture picks: in high resolution, an entry with texture2 set yields rect2.
    if (m_highResolution && !e->texture2.empty())
        rect = e->rect2;
    else if (!e->texture1.empty())
        rect = e->rect1;
}

void TexturesRegistry::resolveFont(const std::string& name, std::string& font) const
{
    const Entry* e = find(name);
    if (e == nullptr)
        return;
    // Each font field falls back on its own: in high resolution, an entry with an empty font2 but
    // a font1 yields font1.
    if (m_highResolution && !e->font2.empty())
        font = e->font2;
    else if (!e->font1.empty())
        font = e->font1;
}

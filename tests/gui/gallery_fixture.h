// The gallery (tests/gui/fixtures/gallery.xml): one union of every widget
// kind, a tab control of three pages, a template dialog and a pack button,
// over an effects world whose data folder holds the gallery's textures, the
// data set's small font and a masked particle effect.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "gfx/drawables_fixture.h"
#include "gui/image.h"
#include "gui/list.h"
#include "gui/manager.h"
#include "gui/tabbedcontrol.h"
#include "gui/templatedialog.h"
#include "gui/union.h"
#include "ui/packbutton.h"
#include "ui/effects_fixture.h"
#include "textconv.h"
#include "xmldocument.h"

/** The colours of the gallery texture's 16 cells, row by row (packed ARGB, opaque). */
constexpr std::uint32_t kGalleryColours[16] = {
    0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, // red, green, blue, yellow
    0xFFFF00FFu, 0xFF00FFFFu, 0xFFFF8000u, 0xFF8000FFu, // magenta, cyan, orange, purple
    0xFFFFFFFFu, 0xFF808080u, 0xFF008000u, 0xFF000080u, // white, grey, dark green, navy
    0xFF800000u, 0xFF808000u, 0xFF008080u, 0xFFFF80C0u, // maroon, olive, teal, pink
};

inline std::string galleryTexture()
{
    return rawImage(256, 256, [](int x, int y) { return kGalleryColours[(y / 64) * 4 + x / 64]; });
}

/** White; opaque on columns 0-20, alpha 136 on 21-41, 137 on 42-63. */
inline std::string galleryMask()
{
    return rawImage(64, 64, [](int x, int) {
        const std::uint32_t alpha = x < 21 ? 255u : (x < 42 ? 136u : 137u);
        return (alpha << 24) | 0x00FFFFFFu;
    });
}

inline std::string readFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/** Adds the gallery's files to the world's data folder; call before the world starts. */
inline void addGalleryFiles(effects_test::cEffectsWorld& world, const std::string& sourceDir)
{
    world.files.add("gallery.raw", galleryTexture());
    world.files.add("mask.raw", galleryMask());
    for (const char* file : {"fonts/sans_20.fnt", "fonts/sans_20.png"})
        world.files.add(file, readFileText(sourceDir + "/data/" + file));
    // One white particle, 128 pixels square, that stays where it was born.
    world.addEffect("fx/gallery.pfx", {.burst = 1, .lifeTicks = 100000, .size = 1.0f});
    world.addList(R"(<effect name="gallery_fx" filename="fx/gallery.pfx" loop="-1"/>)");
}

inline Engine::cXML readGallery(const std::string& sourceDir)
{
    const std::string text = readFileText(sourceDir + "/tests/gui/fixtures/gallery.xml");
    return Engine::cXML(text.data(), text.size());
}

/** The gallery's widgets built from its document. */
class cGallery {
public:
    static constexpr std::int32_t kListItems = 12;

    explicit cGallery(const Engine::iXML& root)
    {
        everything = std::make_unique<guiUnion>(1);
        everything->load(child(root, "union"));
        auto* list = dynamic_cast<guiList*>(everything->getChild("row"));
        for (std::int32_t i = 0; list != nullptr && i < kListItems; ++i)
            list->addItem(new guiImage(100 + i, *child(root, i % 2 == 0 ? "item_even" : "item_odd")));

        const Engine::iXML* tabsNode = child(root, "tabs");
        tabs = std::make_unique<cTabbedControlBase>(2, tabsNode);
        Engine::XmlNodeList pages;
        tabsNode->getChildren("page", pages);
        for (const Engine::iXML* node : pages) {
            auto page = std::make_unique<cTabbedControlPageBase>(10 + static_cast<std::int32_t>(tabs->getPageCount()), tabs.get(),
                                                                  toString(node->getAttribute(L"name")));
            page->load(node);
            tabs->addPage(std::move(page));
        }
        tabs->selectPageByPointer(tabs->getPage(0));

        dialog = std::make_unique<cTemplateDialog>();
        dialog->load(child(root, "dialog"));

        pack = std::make_unique<cPackButton>(3, &root, "pack");
        pack->setShowBack(true);
        pack->setProgress(0.25f);
    }

    void update(float dt)
    {
        everything->update(dt);
        tabs->update(dt);
        dialog->update(dt);
        pack->update(dt);
    }
    void render()
    {
        everything->render();
        tabs->render();
        dialog->render();
        pack->render();
    }

    /** Every widget of the gallery, containers, list items and tabs included. */
    std::size_t widgetCount() const
    {
        std::size_t count = 4 + countIn(*everything) + countIn(*dialog);
        if (const auto* list = dynamic_cast<const guiList*>(everything->getChild("row")))
            count += static_cast<std::size_t>(list->getItemCount());
        for (std::size_t i = 0; i < tabs->getPageCount(); ++i)
            count += 2 + countIn(*tabs->getPage(i));
        return count;
    }

    std::unique_ptr<guiUnion> everything;
    std::unique_ptr<cTabbedControlBase> tabs;
    std::unique_ptr<cTemplateDialog> dialog;
    std::unique_ptr<cPackButton> pack;

private:
    static const Engine::iXML* child(const Engine::iXML& parent, const std::string& name)
    {
        Engine::iXML* node = nullptr;
        parent.getChild(name, node);
        return node;
    }
    static std::size_t countIn(const guiUnion& u)
    {
        std::size_t count = 0;
        for (const guiObject* o : u.getManager()->getObjects()) {
            ++count;
            if (const auto* nested = dynamic_cast<const guiUnion*>(o))
                count += countIn(*nested);
        }
        return count;
    }
};

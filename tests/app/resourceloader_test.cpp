// The screens' precaching over a real resource manager and an in-memory data
// folder: what a precache document queues, step and one-call loading with the
// loading bar, releasing exactly what was loaded, and the reload of the whole
// cache after a device restore.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/resourceloader.h"
#include "gui/text_fixture.h"
#include "resource/resource.h"
#include "gfx/sprite.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "ui/progressbar.h"
#include "ui/tooltip.h"

namespace {

using Names = std::vector<std::string>;

// A 2 by 2 all-white image used as every texture file.
const std::string kPixel = rawImage(2, 2, [](int, int) { return 0xFFFFFFFFu; });

class PrecacheTest : public TextWidgets {
protected:
    // Adds a progress bar whose progress image is 100 wide and installs it as g_progressBar.
    // TearDown deletes it and resets it to null before the base teardown.
    void SetUp() override
    {
        TextWidgets::SetUp();
        resources->addFile("progressbar/progressbar.xml", R"(<progressbar><progress texture="bar.png" rect="0 0 100 10"/></progressbar>)");
        resources->addFile("bar.png", kPixel);
        g_progressBar = new cProgressBar();
    }
    void TearDown() override
    {
        delete g_progressBar;
        g_progressBar = nullptr;
        TextWidgets::TearDown();
    }


    /** A texture file for each name, and one precache document listing them as "texture" attributes. */
    void addTextures(const std::string& document, const Names& names)
    {
        // For {"a.png"} the document reads <precache><image texture="a.png"/></precache>, and each
        // name is also added as an image file.
        std::string text = "<precache>";
        for (const std::string& name : names) {
            resources->addFile(name, kPixel);
            text += "<image texture=\"" + name + "\"/>";
        }
        resources->addFile(document, text + "</precache>");
    }
    /** A loader over the section "screen" of a precache map naming the documents. */
    static std::unique_ptr<cResourceLoader> loaderOf(const Names& documents)
    {
        // For {"x.xml"} the map is <map><screen><precache_dirs><dir
        // path="x.xml"/></precache_dirs></screen></map>, which the loader reads from its section
        // "screen".
        std::string map = "<map><screen><precache_dirs>";
        for (const std::string& d : documents)
            map += "<dir path=\"" + d + "\"/>";
        const Engine::cXML document = parseXml(map + "</precache_dirs></screen></map>");
        auto loader = std::make_unique<cResourceLoader>();
        loader->readPrecacheDirsFrom(&document, "screen");
        return loader;
    }
    /** The shown part of the bar's 100 pixels. */
    static float barWidth()
    {
        // The progress image's width is 100 when full, so each of ten loaded names adds 10.
        gfxRect rect;
        g_progressBar->getProgressImage()->getRect(rect);
        return rect.width;
    }
    bool cached(const std::string& name) const { return resources->manager().findResource(name) != nullptr; }
};

// Turns the loader's lists into vectors so they can be compared.
Names listOf(const std::list<std::string>& names) { return Names(names.begin(), names.end()); }

TEST_F(PrecacheTest, StepLoadingPollsOncePerNameAndAdvancesTheBarAfterEach)
{
    Names names;
    for (int i = 0; i < 10; ++i)
        names.push_back("t" + std::to_string(i) + ".png");
    addTextures("screen.xml", names);
    auto loader = loaderOf({"screen.xml"});
    // Collecting queues the ten names and shows the bar.
    loader->collectResources();
    EXPECT_EQ(loader->getTotalCount(), 10);
    EXPECT_TRUE(g_progressBar->isVisible());

    // Each poll loads one name and returns true only on the poll that loads the last. Poll 4, for
    // instance, leaves the bar at 40 with t3.png cached and t4.png not.
    for (int poll = 1; poll <= 10; ++poll) {
        EXPECT_EQ(loader->loadPending(), poll == 10) << poll;
        EXPECT_NEAR(barWidth(), static_cast<float>(poll * 10), 0.01f) << poll;
        EXPECT_TRUE(cached(names[static_cast<std::size_t>(poll - 1)]));
        if (poll < 10) {
            EXPECT_FALSE(cached(names[static_cast<std::size_t>(poll)])) << "one name per poll";
        }
    }
    EXPECT_EQ(listOf(loader->getLoaded()), names);
    EXPECT_TRUE(loader->loadPending()) << "nothing pending";
}

TEST_F(PrecacheTest, AllAtOnceLoadsEverythingInOneCallWithoutTheBar)
{
    addTextures("screen.xml", {"a.png", "b.png", "c.png"});
    auto loader = loaderOf({"screen.xml"});
    loader->setLoadAllAtOnce(true); // whatever the argument says
    EXPECT_FALSE(loader->isStepLoading());
    // Collecting in all-at-once mode leaves the bar hidden, and a single loadPending loads all
    // three and returns true.
    loader->collectResources();
    EXPECT_FALSE(g_progressBar->isVisible());
    EXPECT_TRUE(loader->loadPending());
    EXPECT_EQ(listOf(loader->getLoaded()), (Names{"a.png", "b.png", "c.png"}));
    // A screen shows what it precached at once: nothing is left for its first frame to decode.
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        const auto* texture = dynamic_cast<const Engine::cTexture*>(resources->manager().findResource(name));
        ASSERT_NE(texture, nullptr) << name;
        EXPECT_NE(texture->getHeldDeviceTexture(), nullptr) << name;
    }

    // With no documents nothing is queued, and loadPending returns true at once.
    auto empty = loaderOf({});
    empty->collectResources();
    EXPECT_TRUE(empty->loadPending()) << "an empty list, step loading or not";
}

TEST_F(PrecacheTest, CollectsTexturesWithTheirFilenamesInDocumentOrder)
{
    // Each body is wrapped in a doc element in its own file. A filename is queued only right after
    // the texture of the same element, and only when that texture was newly queued: a repeated
    // t.png brings no f.xml, and a texture already queued as a filename adds nothing. The texture
    // nested three levels down is queued before the one on the earlier top-level element.
    const struct {
        const char* body;
        Names queued;
    } cases[] = {
        {R"(<a filename="f.xml"/>)", {}},
        {R"(<a texture="t.png" filename="f.xml"/>)", {"t.png", "f.xml"}},
        {R"(<a texture="t.png"/><a texture="t.png" filename="f.xml"/>)", {"t.png"}},
        {R"(<a texture="t.png" filename="f.xml"/><b texture="f.xml" filename="g.xml"/>)", {"t.png", "f.xml"}},
        {R"(<a texture="u.png" filename="t.png"/><b texture="t.png"/>)", {"u.png", "t.png"}},
        {R"(<z texture="last.png"/><a><deep><deeper texture="first.png"/></deep></a>)", {"first.png", "last.png"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "doc" + std::to_string(n++) + ".xml";
        resources->addFile(name, std::string("<doc>") + c.body + "</doc>");
        auto loader = loaderOf({name});
        loader->collectResources();
        EXPECT_EQ(listOf(loader->getPending()), c.queued) << c.body;
    }
}

TEST_F(PrecacheTest, ADocumentThatCannotBeReadIsSkipped)
{
    // A missing path and an empty one stay in the file list but queue nothing; the readable
    // second.xml still queues b.png.
    addTextures("second.xml", {"b.png"});
    auto loader = loaderOf({"missing.xml", "", "second.xml"});
    EXPECT_EQ(loader->getPrecacheFiles().size(), 3u);
    loader->collectResources();
    EXPECT_EQ(listOf(loader->getPending()), Names{"b.png"});
}

// A resource kind that needs no file and notes every release.
Names g_released;
// Registered for the animation kind, so .anim names load without a file. Each release records the
// resource's name in g_released before the base release runs.
class cNotedResource final : public Engine::cResource {
public:
    using cResource::cResource;
    int32_t getType() const override { return Engine::kResourceAnimation; }
    bool release() override
    {
        g_released.push_back(m_name);
        return cResource::release();
    }
};

TEST_F(PrecacheTest, UnloadReleasesEachLoadedNameOnceInLoadingOrder)
{
    // Three .anim names, one of them in capitals; the released names are compared in loading
    // order.
    resources->manager().registerKind(Engine::kResourceAnimation, std::make_unique<Engine::tResourceKind<cNotedResource>>());
    resources->addFile("screen.xml", R"(<doc><a texture="b.anim"/><a texture="A.anim"/><a texture="c.anim"/></doc>)");
    auto loader = loaderOf({"screen.xml"});
    loader->setLoadAllAtOnce(true);
    loader->collectResources();
    ASSERT_TRUE(loader->loadPending());
    g_released.clear();
    loader->unloadResources();
    EXPECT_EQ(g_released, (Names{"b.anim", "a.anim", "c.anim"})) << "a name in capitals is released too";
    EXPECT_TRUE(loader->getLoaded().empty());
    // getLoaded is empty after the first unload, so this call finds nothing to release.
    loader->unloadResources();
    EXPECT_EQ(g_released.size(), 3u) << "a second call releases nothing";

    // Loading again queues and loads everything again.
    loader->collectResources();
    EXPECT_EQ(loader->getTotalCount(), 3);
    ASSERT_TRUE(loader->loadPending());
    EXPECT_EQ(loader->getLoaded().size(), 3u);
    loader->unloadResources();
}

TEST_F(PrecacheTest, UnloadGivesBackOnlyTheReferencesTheLoaderTook)
{
    // A name without a loadable extension: the precache loads nothing for it,
    // while sprites still take the texture under that name.
    resources->addFile("t.png", kPixel);
    resources->addFile("screen.xml", R"(<doc><a texture="main,0"/><b texture="t.png"/></doc>)");
    auto loader = loaderOf({"screen.xml"});
    loader->setLoadAllAtOnce(true);
    loader->collectResources();
    ASSERT_TRUE(loader->loadPending());
    EXPECT_EQ(listOf(loader->getLoaded()), Names{"t.png"});

    const Engine::cXML node = parseXml(R"(<s texture="main,0"/>)");
    // Each sprite built from the node takes one reference to main,0. The loader took none, so its
    // unload leaves the count at 2.
    gfxSprite out(node), pressed(node);
    const auto* texture = dynamic_cast<const Engine::cResource*>(resources->manager().findResource("main,0"));
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->getRefCount(), 2);
    loader->unloadResources();
    EXPECT_EQ(texture->getRefCount(), 2) << "each sprite still holds its own reference";
}

TEST_F(PrecacheTest, ASectionWithoutPrecacheDirsKeepsTheList)
{
    resources->addFile(cResourceLoader::kPrecacheMapFile,
                       R"(<map><screen><precache_dirs><d path="x.xml"/><d path="y.xml"/></precache_dirs></screen><other/></map>)");
    cResourceLoader loader; // through the resource manager, as the screens read it
    // Only screen has precache_dirs; other, absent and an empty name leave the list of x.xml and
    // y.xml as it was.
    loader.readPrecacheSection("screen");
    loader.readPrecacheSection("other");
    loader.readPrecacheSection("absent");
    loader.readPrecacheSection("");
    EXPECT_EQ(loader.getPrecacheFiles(), (Names{"x.xml", "y.xml"}));
}

// The hints' device hook stands for the objects restored with the effects.
class cCountingToolTip final : public cToolTip {
public:
    // Counts device restores, so tests can see when the updater restores the effects.
    void restoreDevice() override { ++restores; }
    int restores = 0;
};

class ResourceUpdaterTest : public PrecacheTest {
protected:
    // Installs the counting hint as g_toolTip. TearDown deletes any updater still set and clears
    // the global before deleting the hint.
    void SetUp() override
    {
        PrecacheTest::SetUp();
        tip = new cCountingToolTip();
        g_toolTip = tip;
    }
    void TearDown() override
    {
        delete g_resourceUpdater;
        g_resourceUpdater = nullptr;
        g_toolTip = nullptr;
        delete tip;
        PrecacheTest::TearDown();
    }

    cCountingToolTip* tip = nullptr;
};

TEST_F(ResourceUpdaterTest, ReloadsOneResourcePerUpdateAndRestoresTheEffectsOnceAfterTheSecond)
{
    // For each count the cache starts empty and getTexture holds one reference per name; the
    // updater's total matches that count.
    for (int cachedCount : {1, 2, 3, 6}) {
        resources.reset(); // an empty cache
        resources = std::make_unique<cDrawableResources>(*device);
        std::vector<Engine::cTexture*> held;
        for (int i = 0; i < cachedCount; ++i) {
            const std::string name = "r" + std::to_string(i) + ".png";
            resources->addFile(name, kPixel);
            held.push_back(resources->manager().getTexture(name));
        }
        tip->restores = 0;
        createResourceUpdater();
        ASSERT_NE(g_resourceUpdater, nullptr);
        EXPECT_EQ(g_resourceUpdater->getTotalCount(), cachedCount);
        int updates = 0, restoresAfterSecond = -1;
        // update returns false while resources remain and true with the last reload, so 6 cached
        // gives 5 false returns; the ASSERT_LT stops a loop that would not finish.
        while (!g_resourceUpdater->update()) {
            ++updates;
            if (updates == 2)
                restoresAfterSecond = tip->restores;
            ASSERT_LT(updates, 10);
        }
        EXPECT_EQ(updates + 1, cachedCount) << "one reload per update";
        // The effects are restored exactly once, and only with 3 or more cached, in an update
        // after the second. With 1 or 2 cached there is no such update.
        EXPECT_EQ(tip->restores, cachedCount >= 3 ? 1 : 0) << cachedCount << " cached";
        if (cachedCount >= 3) {
            EXPECT_EQ(restoresAfterSecond, 0) << "restored in the update that follows the second reload";
        }
        delete g_resourceUpdater;
        g_resourceUpdater = nullptr;
        // Gives back the references taken by getTexture before the next count builds a new cache.
        for (const auto* t : held)
            resources->manager().releaseResource(t->getName());
    }
}

TEST_F(ResourceUpdaterTest, ANewRestoreReplacesTheUpdaterAtWork)
{
    resources->addFile("r.png", kPixel);
    resources->manager().getTexture("r.png");
    createResourceUpdater();
    cResourceUpdater* first = g_resourceUpdater;
    EXPECT_TRUE(g_progressBar->isVisible());
    // A second restore replaces the updater with a fresh one that still has resources to reload.
    createResourceUpdater();
    EXPECT_NE(g_resourceUpdater, first);
    EXPECT_GT(g_resourceUpdater->getRemaining(), 0u);
    resources->manager().releaseResource("r.png");
}

} // namespace

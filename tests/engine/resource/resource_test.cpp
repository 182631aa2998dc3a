/*
 * Exercises cResourceManager and the resource base class: reference counts, a cache keyed by
 * lower-cased name, kinds chosen by file extension, device reload with its callback, texture
 * atlases and their sub-textures, saving and replaying a resource log, profiler and report output,
 * and objects the manager forgets. The Resources fixture makes a cMemFileManager first, so tests
 * add files before start() builds a manager and registers cTestTextureKind as the texture kind;
 * TearDown frees the manager before the file manager. Textures come back typed as
 * Engine::cTexture, and fake() and real() convert between that type and cFakeTexture so tests can
 * read counts and names.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/xml/memfiles.h"
#include "file/profiler.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "xmldocument.h"

using Engine::cResourceManager;
using Engine::iResource;

namespace {

// The manager's texture paths only need a resource of kind 0 with an atlas
// flag; the real texture kind registers itself the same way.
class cFakeTexture final : public Engine::cResource {
public:
    // getType reports the texture kind, so asking for such a name through getXML is refused;
    // m_atlas is written and read only through cTestTextureKind.
    explicit cFakeTexture(const std::string& name) : cResource(name) {}
    int32_t getType() const override { return Engine::kResourceTexture; }
    bool m_atlas = false;
};

// The manager calls these to mark and query atlas textures. The getter receives the face pointer,
// the same address getTexture hands out as a cTexture, so it casts from void rather than from
// iResource.
class cTestTextureKind final : public Engine::tResourceKind<cFakeTexture> {
public:
    void setAtlasFlag(iResource* resource, bool value) const override
    {
        static_cast<cFakeTexture*>(resource)->m_atlas = value;
    }
    bool getAtlasFlag(const void* face) const override
    {
        return static_cast<const cFakeTexture*>(face)->m_atlas;
    }
};

// The getter hands out the kind's face as an Engine::cTexture pointer.
cFakeTexture* fake(Engine::cTexture* texture)
{
    // Both casts pass through void, so the address is reused unchanged; the result is only
    // meaningful when the object behind texture is a cFakeTexture.
    return static_cast<cFakeTexture*>(static_cast<void*>(texture));
}

// The reverse conversion, used to hand a cFakeTexture to isFromAtlas, which takes a const
// Engine::cTexture pointer.
const Engine::cTexture* real(cFakeTexture* texture)
{
    return static_cast<const Engine::cTexture*>(static_cast<const void*>(texture));
}

// A plain function pointer carries no context, so the callback counts into a global, and the test
// that uses it resets it first.
int g_callbacks = 0;
void countCallback() { ++g_callbacks; }

class Resources : public ::testing::Test {
protected:
    // Created in the member initializer so files can be added before start(); TearDown deletes it
    // after the manager.
    test::cMemFileManager* m_files = new test::cMemFileManager();
    std::unique_ptr<cResourceManager> m_manager;

    // Builds a fresh manager, replacing any earlier one, and registers the texture kind; tests
    // that need files add them before calling it.
    void start()
    {
        m_manager = std::make_unique<cResourceManager>();
        m_manager->registerKind(Engine::kResourceTexture, std::make_unique<cTestTextureKind>());
    }
    // Looks up a held resource by its stored, lower-cased name and yields nullptr when none is
    // held.
    iResource* held(const std::string& name) { return m_manager->findResource(name); }
    void TearDown() override
    {
        m_manager.reset();
        delete m_files;
    }
};

} // namespace

TEST(ResourceBase, ReferenceCounting)
{
    cFakeTexture texture("t.png");
    // A new resource starts in use. addRef returns the resource itself, and release returns false
    // while references remain and true once the count reaches zero.
    EXPECT_TRUE(texture.isUsed());
    EXPECT_EQ(texture.addRef(), &texture);
    EXPECT_FALSE(texture.release());
    EXPECT_TRUE(texture.release());
    EXPECT_FALSE(texture.isUsed());
    // Calling release directly is not clamped: a third release takes the count to -1, unlike
    // releaseResource below, which stops at zero.
    EXPECT_TRUE(texture.release());
    EXPECT_EQ(texture.getRefCount(), -1);

    Engine::cXML doc;
    // A cXML built on its own answers true from release yet still reports a count of 1 afterwards.
    EXPECT_TRUE(static_cast<iResource&>(doc).release());
    EXPECT_EQ(doc.getRefCount(), 1);
    EXPECT_EQ(doc.getType(), Engine::kResourceXML);
    // Destroyed here without any manager: nothing to unregister from.
}

TEST_F(Resources, CacheByLowerCasedNameAndKinds)
{
    start();
    // Both spellings lower-case to textures/a.png, so the second call finds the cached object and
    // only adds a reference: count 2 and one device resource.
    cFakeTexture* a = fake(m_manager->getTexture("Textures/A.PNG"));
    cFakeTexture* b = fake(m_manager->getTexture("textures/a.png"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->getRefCount(), 2);
    EXPECT_EQ(a->getName(), "textures/a.png");
    EXPECT_EQ(m_manager->getResourceInfo(a), "textures/a.png");
    EXPECT_EQ(m_manager->getDeviceResourceCount(), 1u);

    try {
        // Asking for a texture's name as XML throws the C string checked below and takes no
        // reference, as the unchanged count shows.
        m_manager->getXML("TEXTURES/a.png");
        FAIL() << "no throw";
    } catch (const char* message) {
        EXPECT_STREQ(message, "Wrong resource type.");
    }
    EXPECT_EQ(a->getRefCount(), 2);

    cFakeTexture stranger("x");
    // A resource the manager does not hold has no info, and the lookup throws.
    EXPECT_THROW(m_manager->getResourceInfo(&stranger), const char*);

    // Release is by exact name; it never frees, and never goes below zero.
    m_manager->releaseResource("Textures/A.PNG");
    EXPECT_EQ(a->getRefCount(), 2);
    // From 2, the first two releases reach 0 and the third is ignored; the object stays until
    // releaseUnused.
    m_manager->releaseResource("textures/a.png");
    m_manager->releaseResource("textures/a.png");
    m_manager->releaseResource("textures/a.png");
    EXPECT_EQ(a->getRefCount(), 0);

    Engine::iXML* doc = m_manager->getXML("Some.XML");
    EXPECT_EQ(m_manager->getXML("some.xml"), doc);
    // Two getXML calls and one release leave the document at 1, so releaseUnused keeps it while
    // freeing the texture at 0, which drops the device resource count to 0.
    m_manager->releaseResource("some.xml");
    m_manager->releaseUnused();
    EXPECT_EQ(held("textures/a.png"), nullptr);
    EXPECT_NE(held("some.xml"), nullptr);
    EXPECT_EQ(m_manager->getDeviceResourceCount(), 0u);

    std::set<std::string> names;
    m_manager->getResourceNames(names);
    // Only the still-held document's name remains.
    EXPECT_EQ(names, (std::set<std::string>{"some.xml"}));
}

TEST_F(Resources, ResourcesByExtension)
{
    start();
    // Only extensions with a kind load: png through cTestTextureKind and xml without any
    // registration. No extension, txt and fnt (no font kind here) leave nothing held.
    const struct {
        const char* name;
        bool loads;
    } cases[] = {{"a.PNG", true}, {"b.xml", true}, {"c", false}, {"d.txt", false}, {"e.fnt", false}};
    for (const auto& c : cases) {
        const iResource* got = m_manager->getResource(c.name);
        std::string lower = c.name;
        // The cast to unsigned char keeps tolower defined for every byte value.
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(held(lower) != nullptr, c.loads) << c.name;
        // The caller gives back only what it was handed: nothing for a name no kind loads.
        EXPECT_EQ(got, held(lower)) << c.name;
    }
    // getResourceKind matches the extension as given, so upper-case PNG maps to no kind while wav
    // maps to sound.
    EXPECT_EQ(cResourceManager::getResourceKind("PNG"), Engine::kResourceNone);
    EXPECT_EQ(cResourceManager::getResourceKind("wav"), Engine::kResourceSound);
    EXPECT_EQ(m_manager->getFont("x.fnt"), nullptr); // no font kind registered here
}

TEST_F(Resources, DeviceReloadAndCallback)
{
    start();
    g_callbacks = 0;
    m_manager->setResourceCallback(&countCallback);
    // With nothing loaded, a reload fires no callback; with one texture held, one reload fires it
    // once.
    m_manager->reloadDeviceResources();
    EXPECT_EQ(g_callbacks, 0);
    m_manager->getTexture("t.png");
    m_manager->reloadDeviceResources();
    EXPECT_EQ(g_callbacks, 1);
}

TEST_F(Resources, AtlasesAndSubTextures)
{
    // Paths are normalised: Atlas\UI0.png is listed as atlas/ui0.png, and sub-texture names
    // compare regardless of case and slash direction.
    m_files->add("atlases.xml",
                 "<atlases><a Path=\"Atlas\\UI0.png\" Map=\"atlas/ui0.xml\"/><b Path=\"atlas/ui1.png\" "
                 "Map=\"atlas/ui1.xml\"/></atlases>");
    // ui0's map also lists atlas/ui1.png, itself an atlas image, and ui1's map repeats
    // ui/button.png with other numbers.
    m_files->add("atlas/ui0.xml",
                 "<map><t Name=\"UI\\Button.png\" Pos=\"1,2\" Size=\"64,32\"/>"
                 "<t Name=\"atlas/ui1.png\" Pos=\"0,0\" Size=\"1,1\"/></map>");
    m_files->add("atlas/ui1.xml", "<map><t Name=\"ui/button.png\" Pos=\"9,9\" Size=\"9,9\"/>"
                                  "<t Name=\"ui/icon.png\" Pos=\"3,4\" Size=\"5,6\"/></map>");
    start();
    EXPECT_EQ(m_manager->getAtlasNames(), (std::vector<std::string>{"atlas/ui0.png", "atlas/ui1.png"}));
    EXPECT_TRUE(m_manager->isAtlasName("atlas/ui0.png"));
    EXPECT_TRUE(m_manager->isAtlasTexture("UI/BUTTON.png"));

    // The atlas listed first wins a name both maps hold.
    const Engine::SubTextureInfo& info = m_manager->getAtlasTextureInfo("ui/button.png");
    // The entry comes from ui0's map, Pos 1,2 and Size 64,32, so x is 1 and height is 32.
    EXPECT_EQ(info.atlasIndex, 0);
    EXPECT_FLOAT_EQ(info.x, 1.0f);
    EXPECT_FLOAT_EQ(info.height, 32.0f);
    // An unknown name yields a zero-sized entry rather than an error.
    EXPECT_EQ(m_manager->getAtlasTextureInfo("nothing.png").width, 0.0f);

    // Asking for a sub-texture loads the atlas that holds it, ui1, under the atlas's own name, and
    // that atlas is the only device resource.
    cFakeTexture* atlas = fake(m_manager->getTexture("ui/icon.png"));
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getName(), "atlas/ui1.png");
    EXPECT_TRUE(m_manager->isFromAtlas(real(atlas)));
    EXPECT_EQ(m_manager->getDeviceResourceCount(), 1u); // device unloading and reloading reach the atlas
    EXPECT_FALSE(m_manager->isFromAtlas(nullptr));
    // Releasing by the sub-texture name leaves the atlas at one reference.
    m_manager->releaseResource("ui/icon.png");
    EXPECT_EQ(atlas->getRefCount(), 1);
    // Loading by name hands back the atlas that took the reference, under the name it is held by.
    EXPECT_EQ(m_manager->getResource("ui/icon.png"), held("atlas/ui1.png"));
    EXPECT_EQ(atlas->getRefCount(), 2);
    m_manager->releaseResource("atlas/ui1.png");

    // A sub-texture named like an atlas image is refused, so the atlas loads as a plain file.
    EXPECT_FALSE(m_manager->isAtlasTexture("atlas/ui1.png"));
    // The same atlas object comes back as a plain texture.
    EXPECT_EQ(fake(m_manager->getTexture("atlas/ui1.png")), atlas);
}

TEST_F(Resources, ResourceLogRoundTrip)
{
    start();
    // The log is UTF-16, with each ASCII character followed by a zero byte and no byte-order mark;
    // expected is built that way from the wide text.
    EXPECT_TRUE(m_manager->saveResourceLog("empty.log"));
    const std::wstring emptyLog = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<ResourceLog>\n</ResourceLog>";
    std::string expected;
    for (wchar_t c : emptyLog) {
        expected += static_cast<char>(c);
        expected += '\0';
    }
    EXPECT_EQ(m_files->files["empty.log"], expected);

    // These names cover escaping of &, lower-casing of Dir/T.png, and the XML kind.
    m_manager->getTexture("a&b.png");
    m_manager->getTexture("Dir/T.png");
    m_manager->getXML("data.xml");
    ASSERT_TRUE(m_manager->saveResourceLog("res.log"));
    // The manager is dropped and rebuilt so the replayed list starts from an empty cache.
    m_manager.reset();

    start();
    const std::string& bytes = m_files->files["res.log"];
    Engine::cXML log(bytes.data(), bytes.size());
    ASSERT_TRUE(log.lastError().empty()) << log.lastError();
    // An extra Tag with Path skip.png and Type 7 is appended, and it does not appear among the
    // names after loading.
    Engine::cXML* extra = log.addChild("Tag");
    extra->setAttribute(L"Path", L"skip.png");
    extra->setAttribute(L"Type", L"7");
    // Every child of the log is replayed, from index 0 up to getNamedCount.
    m_manager->loadResourceList(&log, 0, static_cast<uint32_t>(log.getNamedCount()));

    std::set<std::string> names;
    m_manager->getResourceNames(names);
    EXPECT_EQ(names, (std::set<std::string>{"a&b.png", "data.xml", "dir/t.png"}));
    // After the replay the textures are held but not in use, while the XML document is in use.
    EXPECT_FALSE(held("a&b.png")->isUsed());
    EXPECT_TRUE(held("data.xml")->isUsed());
}

TEST_F(Resources, XmlLoadsAreCountedWithTheLatestDuration)
{
    m_files->add("a.xml", "<a/>");
    m_files->add("b.xml", "<b/>");
    start();
    Engine::resetFileProfiler();
    // Far above what one load in memory takes: a sum would keep it.
    Engine::g_fileProfiler.xmlTime = 100000;
    m_manager->getXML("a.xml");
    EXPECT_EQ(Engine::g_fileProfiler.xmlCount, 1u);
    // One real load replaced the preset time, so the field holds the latest load's duration.
    EXPECT_LT(Engine::g_fileProfiler.xmlTime, 100000u);
    m_manager->getXML("A.XML"); // held already: no load
    EXPECT_EQ(Engine::g_fileProfiler.xmlCount, 1u);
    // A different file is a new load, and the count goes to 2.
    m_manager->getXML("b.xml");
    EXPECT_EQ(Engine::g_fileProfiler.xmlCount, 2u);
}

TEST_F(Resources, ReportsListEveryLine)
{
    start();
    m_manager->getTexture("t.png");
    m_manager->getXML("x.xml");
    // Reports are chatter: a developer's settings let them through.
    Engine::setTraceChatter(true);
    ::testing::internal::CaptureStderr();
    Engine::printProfilerReport();
    m_manager->reportLoadedTextures();
    // Trace output is flushed before the capture ends so every line is in text; chatter is turned
    // off again afterwards so later tests stay quiet.
    Engine::flushTrace();
    const std::string text = ::testing::internal::GetCapturedStderr();
    Engine::setTraceChatter(false);
    // Each entry must appear somewhere in the captured text; the texture report lists t.png with
    // using=1 and a total line.
    for (const char* line : {"Profiler info:\n", "\nOpen - T: ", "\nRead - T: ", "\nXML - T: ", "\ngetResource - T: ",
                             "\nnew FileManager - T: ", "\nload MainMenu - T: ", "\nload Map - T: ",
                             "\nload GameLevel - T: ", "\nResource - r: 2, rn: 2, gr: 1\n",
                             "\nUI - e: 0, ae: 0, d: 0, ad: 0, t: 0\n", "\nSizeof views: 0\n",
                             "\n-----------------Loaded textures: ----------------\nt.png [0x0] 0kb using=1\n"
                             "--------- 0Kb ---- 0 Mb ------------------\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}

// A holder of a forgotten document keeps using it after a newer one took the
// name; the manager frees it when it goes (LeakSanitizer sees it otherwise),
// and one its holder deletes itself is not freed twice.
TEST_F(Resources, ForgottenObjectsStayUntilTheManagerGoes)
{
    m_files->add("level.xml", "<l><old/></l>");
    m_files->add("mask.xml", "<mask/>");
    start();
    Engine::iXML* old = m_manager->getXML("level.xml");
    m_manager->getXML("mask.xml");
    iResource* mask = held("mask.xml");
    // forgetResource matches the name without regard to case, so LEVEL.XML forgets level.xml. Both
    // objects leave the owner list for the forgotten list, which then counts 2.
    m_manager->forgetResource("LEVEL.XML");
    m_manager->forgetResource("mask.xml");
    EXPECT_EQ(held("level.xml"), nullptr);
    EXPECT_EQ(m_manager->getOwnerCount(), 0u);
    EXPECT_EQ(m_manager->getForgottenCount(), 2u);
    EXPECT_THROW(m_manager->getResourceInfo(mask), const char*) << "the manager no longer knows it by name";

    // The file changes under the same name, and the next getXML loads a new document because the
    // old one is no longer held by name.
    m_files->add("level.xml", "<l><new/></l>");
    Engine::iXML* newer = m_manager->getXML("level.xml");
    EXPECT_NE(newer, old);
    Engine::iXML* child = nullptr;
    EXPECT_TRUE(old->getChild("old", child)) << "the holder still reads its document";
    EXPECT_TRUE(newer->getChild("new", child));

    // releaseUnused goes by reference count and skips forgotten objects.
    m_manager->releaseUnused();
    EXPECT_EQ(m_manager->getForgottenCount(), 2u) << "counts do not reach a forgotten object";
    // Deleting a forgotten object directly removes it from the forgotten list, leaving the level
    // document for the manager to free.
    delete mask;
    EXPECT_EQ(m_manager->getForgottenCount(), 1u);
    // Forgetting a name that is not held changes nothing.
    m_manager->forgetResource("nothing.xml");
    EXPECT_EQ(m_manager->getForgottenCount(), 1u);
}

/*
 * Loads the resources screens need in three ways. A cResourceLoader collects texture names from
 * precache documents and loads them through the resource manager. A warm-up loader without a
 * progress bar preloads the next screen's textures. A cResourceUpdater reloads every cached
 * resource, one per update, after a device restore. A loader records the name of each resource it
 * actually obtained and releases exactly those; the warm-up holds its references until endWarmUp
 * destroys it. Both progress bars show the share done, one minus the names left divided by the
 * count taken when collection ended.
 */
#include "app/resourceloader.h"

#include <algorithm>
#include <memory>

#include "gfx/texturesregistry.h"
#include "filemanager.h"
#include "resource/resource.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "textconv.h"
#include "trace.h"
#include "ui/explodingmanager.h"
#include "ui/progressbar.h"
#include "ui/tooltip.h"
#include "xml.h"

#include "safeguards.h"

cResourceUpdater* g_resourceUpdater = nullptr;

namespace {

// Step loading without a progress bar: the screen that warms up shows none.
class cWarmUp final : public cResourceLoader {
public:
    // With the bar null, collectResources shows nothing and loadPending never sets progress;
    // collecting in the constructor leaves the pending list ready as soon as the object exists.
    explicit cWarmUp(const std::string& section)
    {
        m_progressBar = nullptr;
        readPrecacheSection(section);
        collectResources();
    }
    // Unlike the base, the warm-up gives back its references when destroyed.
    ~cWarmUp() override { unloadResources(); }
    cWarmUp(const cWarmUp&) = delete;
    cWarmUp& operator=(const cWarmUp&) = delete;
};

// Holds at most one warm-up at a time; resetting it runs the destructor that releases what it
// loaded.
std::unique_ptr<cWarmUp> g_warmUp;

std::string attributeText(const Engine::iXML& node, const wchar_t* name) { return toString(node.getAttribute(name)); }

// The objects that keep device state outside the resource cache rebuild it
// once the first resources are back.
void restoreDeviceObjects()
{
    if (g_explodingManager != nullptr)
        g_explodingManager->restoreTextures();
    if (g_toolTip != nullptr)
        g_toolTip->restoreDevice();
}

} // namespace

// The bar is captured once here; a later change of g_progressBar does not reach m_progressBar.
cResourceLoader::cResourceLoader() : m_progressBar(g_progressBar) {}

cResourceLoader::~cResourceLoader() = default;

void cResourceLoader::precache() {}

void cResourceLoader::readPrecacheDirs(const Engine::iXML& node)
{
    Engine::iXML* dirs = nullptr;
    if (!node.getChild("precache_dirs", dirs) || dirs == nullptr)
        return;
    // The list is sized by the named count and filled by position; an index without a child keeps
    // an empty path, which collectResources later skips with a warning.
    m_precacheFiles.assign(dirs->getNamedCount(), std::string());
    for (std::size_t i = 0; i < m_precacheFiles.size(); ++i) {
        Engine::iXML* entry = nullptr;
        if (dirs->getChildAt(i, entry) && entry != nullptr)
            m_precacheFiles[i] = attributeText(*entry, L"path");
    }
}

void cResourceLoader::readPrecacheDirsFrom(const Engine::iXML* document, const std::string& section)
{
    Engine::iXML* node = nullptr;
    if (document != nullptr && !section.empty() && document->getChild(section, node) && node != nullptr)
        readPrecacheDirs(*node);
}

void cResourceLoader::readPrecacheSection(const std::string& section)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    if (resources == nullptr)
        return;
    const Engine::iXML* document = resources->getXML(kPrecacheMapFile);
    if (document == nullptr)
        return;
    readPrecacheDirsFrom(document, section);
    // The map is released as soon as it is read; only the copied paths are kept.
    resources->releaseResource(kPrecacheMapFile);
}

void cResourceLoader::collectResources()
{
    // Only the pending list is reset; names already loaded stay recorded and held.
    m_pending.clear();
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    for (const std::string& path : m_precacheFiles) {
        // The resource manager hands out an empty document for a file it cannot find.
        const bool readable = resources != nullptr && files != nullptr && !path.empty() && files->isIndexed(path);
        const Engine::iXML* document = readable ? resources->getXML(path) : nullptr;
        if (document == nullptr) {
            Engine::trace("(WW) Precache document %s cannot be read: skipped.", path.c_str());
            continue;
        }
        collectFromXml(*document);
        resources->releaseResource(path);
    }
    // The total is fixed once every document has been walked: with 10 collected and 4 left,
    // loadPending sets progress to 1 - 4/10 = 0.6.
    m_totalCount = static_cast<std::int32_t>(m_pending.size());
    if (m_progressBar != nullptr) {
        // The bar is shown only for step loading, so after setLoadAllAtOnce it stays hidden.
        m_progressBar->setVisible(m_stepLoading);
        m_progressBar->showRandomText();
    }
}

void cResourceLoader::collectFromXml(const Engine::iXML& node)
{
    const std::string texture = attributeText(node, L"texture");
    if (!texture.empty()) {
        const std::string filename = attributeText(node, L"filename");
        // Only pending names are compared, so a texture named by several documents is queued once
        // per collection.
        const bool queued = std::any_of(m_pending.begin(), m_pending.end(),
                                        [&](const std::string& name) { return name == texture || name == filename; });
        if (!queued) {
            m_pending.push_back(texture);
            if (!filename.empty())
                m_pending.push_back(filename);
        }
    }
    // The walk is depth-first, so the queue follows document order with each parent before its
    // children.
    const std::size_t count = node.getNamedCount();
    for (std::size_t i = 0; i < count; ++i) {
        Engine::iXML* child = nullptr;
        if (node.getChildAt(i, child) && child != nullptr)
            collectFromXml(*child);
    }
}

void cResourceLoader::loadFirstPending()
{
    // Requires a non-empty queue; loadPending checks that before each call.
    std::string name = m_pending.front();
    m_pending.pop_front();
    if (Engine::cResourceManager::getResourceKind(Engine::getFileExtension(name)) == Engine::kResourceTexture)
        TexturesRegistry::getInstance()->resolveTexture(name);
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    if (resources == nullptr)
        return;
    Engine::iResource* held = nullptr;
    try {
        held = resources->getResource(name);
    } catch (const char* text) {
        // The name is held as another kind: this loader took no reference to give back.
        Engine::trace("(EE) Precache of %s: %s", name.c_str(), text != nullptr ? text : "");
        return;
    }
    // Only a reference taken is given back, and to the resource that took it:
    // a name no kind loads ("main,0") may still be a texture that sprites hold,
    // and an atlas sub-texture's reference is its atlas image's.
    if (held == nullptr)
        return;
    // The resource's own name is stored, not the requested one, so unloadResources releases the
    // resource that holds the reference.
    m_loaded.push_back(held->getName());
    // What a screen precaches it shows at once: decoded now, not in its first frame.
    if (auto* texture = dynamic_cast<Engine::cTexture*>(held))
        texture->decode();
}

bool cResourceLoader::loadPending()
{
    // In step mode the loop returns after one name, telling whether the queue ran out; otherwise
    // it drains the queue. An empty queue returns true at once without touching the bar.
    while (!m_pending.empty()) {
        loadFirstPending();
        if (m_stepLoading) {
            if (m_progressBar != nullptr && m_totalCount > 0)
                m_progressBar->setProgress(1.0f - static_cast<float>(m_pending.size()) / static_cast<float>(m_totalCount));
            return m_pending.empty();
        }
    }
    return true;
}

void cResourceLoader::unloadResources()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    while (!m_loaded.empty()) {
        if (resources != nullptr)
            resources->releaseResource(m_loaded.front());
        m_loaded.pop_front();
    }
}

void cResourceLoader::setLoadAllAtOnce(bool allAtOnce)
{
    (void)allAtOnce;
    m_stepLoading = false;
}

cProgressBar* cResourceLoader::getProgressBar() const { return g_progressBar; }

cResourceUpdater::cResourceUpdater() : m_progressBar(g_progressBar)
{
    if (m_progressBar != nullptr) {
        m_progressBar->setVisible(true);
        m_progressBar->refreshLayout();
        // The bar is drawn while the rest comes back, so its own textures come first.
        m_progressBar->reloadTextures();
    }
    if (Engine::iResourceManager* resources = Engine::iResourceManager::s_instance)
        resources->getResourceNames(m_names);
    if (m_progressBar != nullptr)
        m_progressBar->setProgress(0.0f);
    // The total is taken after the names are fetched, and progress is measured against it.
    m_totalCount = static_cast<std::int32_t>(m_names.size());
}

cResourceUpdater::~cResourceUpdater() = default;

bool cResourceUpdater::update()
{
    // Runs once, on the call after the second reload, when total minus remaining is exactly 2;
    // with one name or none it never runs.
    if (m_totalCount - static_cast<std::int32_t>(m_names.size()) == 2)
        restoreDeviceObjects();
    if (!m_names.empty()) {
        // A set iterates in name order, so the smallest remaining name is reloaded first.
        const std::string name = *m_names.begin();
        // A name the concrete manager cannot find is still erased below, so progress advances and
        // the updater still ends.
        auto* manager = dynamic_cast<Engine::cResourceManager*>(Engine::iResourceManager::s_instance);
        if (Engine::iResource* resource = manager != nullptr ? manager->findResource(name) : nullptr)
            resource->reload();
        m_names.erase(m_names.begin());
        if (m_progressBar != nullptr && m_totalCount > 0)
            m_progressBar->setProgress(1.0f - static_cast<float>(m_names.size()) / static_cast<float>(m_totalCount));
    }
    return m_names.empty();
}

void cResourceUpdater::draw()
{
    if (m_progressBar != nullptr)
        m_progressBar->render();
}

void startWarmUp(const std::string& section)
{
    if (!g_warmUp)
        g_warmUp = std::make_unique<cWarmUp>(section);
}

bool stepWarmUp()
{
    // Returns false without loading once nothing is left, so a caller looping on it stops; the
    // references stay until endWarmUp.
    if (!g_warmUp || g_warmUp->getPending().empty())
        return false;
    // The warm-up never leaves step mode, so each call loads exactly one name.
    g_warmUp->loadPending();
    return true;
}

void endWarmUp() { g_warmUp.reset(); }

const std::list<std::string>& getWarmUpPending()
{
    // A static empty list keeps the returned reference valid while no warm-up runs.
    static const std::list<std::string> none;
    return g_warmUp ? g_warmUp->getPending() : none;
}

void createResourceUpdater()
{
    // Each restore starts a fresh updater with the full name list; any previous one is deleted and
    // replaced.
    auto* updater = new cResourceUpdater();
    if (updater != g_resourceUpdater)
        delete g_resourceUpdater;
    g_resourceUpdater = updater;
}

/*
 * Runs effect files, bitmaps files and effect lists through the particle kit and the game's file
 * readers, turning each failure into a reason string. cEffectChecker owns a cState holding a
 * device wrapper, a loader that the particle library calls back for bitmaps files, and the library
 * itself. The constructor creates and initialises the library with both; the destructor shuts it
 * down. Loading an effect asks the library for it, which calls the loader for each shape. The
 * loader caches every bitmaps file by lowercased name and queues shape problems, and load collects
 * them after each effect. checkList walks a list's entries and loads each distinct file once.
 */
#include "effectcheck.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "file.h"
#include "filemanager.h"
#include "gfx/pfxbitmaps.h"
#include "gfx/pfxdevice.h"
#include "gfx/pfxfile.h"
#include "narrowstring.h"
#include "pfxparticles/PfxInterfaces.h"
#include "textconv.h"
#include "xmldocument.h"

namespace DataCheck {

namespace {

using namespace PfxParticles;

// Opens through the global file manager; with none set, the result is an empty pointer.
std::unique_ptr<Engine::iFile> openIndexed(const std::string& name)
{
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    std::uint32_t access = Engine::kFileRead;
    return std::unique_ptr<Engine::iFile>(files != nullptr ? files->open(name, access) : nullptr);
}

/**
 * The game's bitmaps files, read once each, with what was wrong with them.
 * A shape whose name has no frames in its file is a problem of the effect
 * that names it: its particles would be drawn untextured.
 */
class cCheckingLoader final : public IPfxBitmapsFileLoader {
public:
    explicit cCheckingLoader(PfxGraphics::IDevice* device) : m_device(device) {}

    // Loads the named file or reuses it from the cache. A shape with no frames in a file that
    // loaded adds a problem, and so does each use of a file that failed. A null file name is
    // looked up as "". The returned pointer stays owned by the cache.
    IPfxBitmapsFile* LoadBitmapsFile(const char* fileName, const char* shapeName) override
    {
        cLoaded& loaded = load(fileName != nullptr ? fileName : "");
        if (loaded.error.empty() && loaded.file->GetNumFrames(shapeName) == 0)
            m_shapeProblems.push_back(std::string("shape '") + (shapeName != nullptr ? shapeName : "") + "' has no frames in " +
                                      loaded.file->GetName());
        else if (!loaded.error.empty())
            m_shapeProblems.push_back(std::string("bitmaps file ") + loaded.file->GetName() + ": " + loaded.error);
        return loaded.file.get();
    }
    // Nothing to release: files stay in m_files until the checker is destroyed.
    void ReleaseBitmapsFile(IPfxBitmapsFile*) override {}

    /** Why the file does not load; "" when it does. */
    const std::string& error(const std::string& name) { return load(name).error; }
    /** The problems found through shapes since the last call. */
    std::vector<std::string> takeShapeProblems() { return std::exchange(m_shapeProblems, {}); }

private:
    struct cLoaded {
        std::unique_ptr<PfxBitmapsFile> file;
        std::string error;
    };

    // Each name is read once. The first call stores a new entry under the lowercased name, kept
    // with its error even when loading fails, and later calls return that same entry. References
    // into the std::map stay valid as more files are added.
    cLoaded& load(const std::string& name)
    {
        std::string key = name;
        stringToLower(key);
        if (const auto it = m_files.find(key); it != m_files.end())
            return it->second;
        cLoaded& loaded = m_files[key];
        loaded.file = std::make_unique<PfxBitmapsFile>(name, m_device);
        const std::unique_ptr<Engine::iFile> file = openIndexed(name);
        // A failed load that gave no reason still gets one, so a non-empty error always marks a
        // failure.
        if (!loaded.file->load(file.get(), &loaded.error) && loaded.error.empty())
            loaded.error = "does not load";
        return loaded;
    }

    PfxGraphics::IDevice* m_device;
    std::map<std::string, cLoaded> m_files;
    std::vector<std::string> m_shapeProblems;
};

} // namespace

struct cEffectChecker::cState {
    // device is declared before loader, so it is constructed first and the pointer the loader
    // keeps is valid from the start.
    explicit cState(Platform::gpu::iDevice* gpu) : device(gpu, 16), loader(&device) {}

    CGraphicsDevice_D3D8 device;
    cCheckingLoader loader;
    // Null until the cEffectChecker constructor creates the library.
    IPfxParticleLibrary* library = nullptr;
};

cEffectChecker::cEffectChecker(Platform::gpu::iDevice* device) : m_state(std::make_unique<cState>(device))
{
    m_state->library = CreateParticleLibrary(kPfxKitVersion, PFX_FLAG_UNTRANSFORMED);
    // Init hands the library the device and the loader, so every later effect load draws its
    // bitmaps files through cCheckingLoader.
    m_state->library->Init(&m_state->device, &m_state->loader);
}

cEffectChecker::~cEffectChecker()
{
    // Runs in the destructor body, before cState and its device and loader are destroyed.
    m_state->library->Shutdown();
    DestroyParticleLibrary(m_state->library);
}

std::string cEffectChecker::check(const std::string& name)
{
    int emitters = 0;
    return load(name, &emitters);
}

std::string cEffectChecker::load(const std::string& name, int* emitters)
{
    *emitters = 0;
    cPfxFile io(name.c_str());
    if (!io.isOpen())
        return "cannot be opened";
    std::string reason;
    try {
        // A refusal arrives as CPfxException and becomes the reason; a null message falls back to
        // a fixed text.
        std::unique_ptr<IPfxFile> file(m_state->library->LoadPfxFile(&io));
        // The game loads effects whole: bytes after the trailer mean a damaged file.
        const std::int32_t end = io.Tell();
        if (io.Seek(0, 2) != end)
            reason = "bytes follow the end of the effect";
        *emitters = file->GetNumEmitters();
        // Textures are created on the device and freed at once, so none are kept between effects.
        file->CreateTextures();
        file->DestroyTextures();
    } catch (const CPfxException& error) {
        reason = error.GetMessage() != nullptr ? error.GetMessage() : "refused by the particle kit";
    }
    // Every queued shape problem is drained so none carries into the next effect. The first one
    // becomes the reason only when nothing else failed.
    for (const std::string& problem : m_state->loader.takeShapeProblems())
        if (reason.empty())
            reason = problem;
    return reason;
}

std::string cEffectChecker::checkBitmaps(const std::string& name) { return m_state->loader.error(name); }

std::vector<std::string> cEffectChecker::listNames(const std::string& list)
{
    std::vector<std::string> names;
    const Engine::cXML document(list);
    Engine::iXML* particles = nullptr;
    // Without a "particles" element the result is empty. Entries that do not read are skipped, and
    // an entry without a name adds "".
    if (!document.getChild("particles", particles) || particles == nullptr)
        return names;
    for (std::size_t i = 0; i < particles->getNamedCount(); ++i) {
        Engine::iXML* entry = nullptr;
        if (particles->getChildAt(i, entry) && entry != nullptr)
            names.push_back(toString(entry->getAttribute(L"name")));
    }
    return names;
}

std::vector<std::string> cEffectChecker::checkList(const std::string& list, const std::vector<std::string>* names)
{
    std::vector<std::string> problems;
    const Engine::cXML document(list);
    Engine::iXML* particles = nullptr;
    if (!document.getChild("particles", particles) || particles == nullptr)
        return {"no \"particles\" element"};
    // Results are keyed by lowercased file name, so a file used by several entries is loaded once
    // while each entry still reports its reason.
    std::map<std::string, std::string> checked;
    for (std::size_t i = 0; i < particles->getNamedCount(); ++i) {
        Engine::iXML* entry = nullptr;
        if (!particles->getChildAt(i, entry) || entry == nullptr)
            continue;
        const std::string name = toString(entry->getAttribute(L"name"));
        const std::string file = toString(entry->getAttribute(L"filename"));
        // Entries are numbered from 1: the first is "entry 1".
        const std::string what = "entry " + std::to_string(i + 1) + " (\"" + name + "\")";
        if (name.empty() || file.empty()) {
            problems.push_back(what + ": needs \"name\" and \"filename\"");
            continue;
        }
        std::string key = file;
        stringToLower(key);
        if (!checked.contains(key)) {
            std::string reason;
            int emitters = 0;
            // An unindexed file is not loaded at all. Zero emitters is judged only for a file that
            // loaded.
            if (Engine::iFileManager::s_instance == nullptr || !Engine::iFileManager::s_instance->isIndexed(key))
                reason = "not in the data set";
            else if (reason = load(file, &emitters); reason.empty() && emitters == 0)
                reason = "holds no emitter to play";
            checked[key] = reason;
        }
        if (!checked[key].empty())
            problems.push_back(what + ": " + file + ": " + checked[key]);
    }
    // With names, each non-empty name absent from this list's own names is reported; empty names
    // are ignored.
    if (names != nullptr) {
        const std::vector<std::string> own = listNames(list);
        for (const std::string& name : *names)
            if (!name.empty() && std::find(own.begin(), own.end(), name) == own.end())
                problems.push_back("no entry for \"" + name + "\"");
    }
    return problems;
}

} // namespace DataCheck

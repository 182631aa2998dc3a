/*
 * Loads named game sounds from the sounds file into a map and plays them by name. Each cGameSound
 * keeps its files, a cool-down and, with a non-zero limit, owned handles of the instances it
 * started. update must run every frame: it counts the cool-down down and drops instances that are
 * no longer playing, and kill deletes one early. The first manager built becomes
 * g_gameSoundManager, which playGameSoundOnce and other callers go through.
 */
#include "game/gamesounds.h"

#include <algorithm>

#include "filemanager.h"
#include "gfx/xmlvalues.h"
#include "mathutil.h"
#include "resource/resourcemanager.h"
#include "sound/soundmanager.h"
#include "sound/soundresource.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

cGameSoundManager* g_gameSoundManager = nullptr;

// ---------------------------------------------------------------- one sound

cGameSound::cGameSound() = default;

cGameSound::cGameSound(const Engine::iXML& element)
{
    gfxReadBool(element, L"random", m_random);
    gfxReadFloat(element, L"timeout", m_timeout);
    gfxReadUInt(element, L"max_count", m_maxCount);
    addFile(element);
    Engine::iXML* child = nullptr;
    // The element's own "filename" is added first, then each child's, so a sound may list one file
    // or many.
    for (size_t i = 0; element.getChildAt(i, child); ++i)
        if (child != nullptr)
            addFile(*child);
}

cGameSound::~cGameSound()
{
    // Instances are destroyed before the files are released, so none outlives the resource it was
    // created from.
    m_instances.clear();
    for (Engine::cSoundResource* file : m_files)
        file->release();
}

void cGameSound::addFile(const Engine::iXML& element)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    if (resources == nullptr)
        return;
    std::string name;
    gfxReadString(element, L"filename", name);
    // The resource manager makes an empty sound of any name; only a file of
    // the data folder's index counts as loadable (never a path outside it).
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    Engine::cSoundResource* file = nullptr;
    try {
        if (!name.empty() && files != nullptr && files->isIndexed(name))
            file = resources->getSound(name);
    } catch (const char*) {
        file = nullptr;
    }
    if (file == nullptr)
        Engine::trace("(WW) Sound '%s' can't be loaded.", name.c_str());
    else
        m_files.push_back(file);
}

Engine::cSound* cGameSound::play(bool loop)
{
    // A sound without a file has nothing to choose from.
    if (m_files.empty())
        return nullptr;
    const auto count = static_cast<std::uint32_t>(m_files.size());
    std::uint32_t index = 0;
    // Example of the in-turn case with three files: m_nextIndex goes 0, 1, 2, 0, and each play
    // takes the value it held before.
    if (m_random) {
        index = static_cast<std::uint32_t>(Engine::randomInt(0, static_cast<std::int32_t>(count)));
    } else {
        index = m_nextIndex;
        m_nextIndex = (m_nextIndex + 1) % count;
    }
    // Whatever randomInt returns at its upper bound, the index stays within m_files.
    index = std::min(index, count - 1);
    if (m_cooldown > 0.0f)
        return nullptr;
    if (m_maxCount != 0 && m_instances.size() >= m_maxCount)
        return nullptr;
    // The cool-down starts even for fire-and-forget plays. Example: timeout 0.5 gives cooldown
    // 0.5; update(0.3) leaves 0.2, the next update(0.3) leaves -0.1, and play works again.
    m_cooldown = m_timeout;
    Engine::cSoundManager* sounds = Engine::cSoundManager::s_instance;
    if (sounds == nullptr)
        return nullptr;
    // Without a limit nothing is tracked, so no handle is returned.
    if (m_maxCount == 0) {
        sounds->playOnce(m_files[index]);
        return nullptr;
    }
    Engine::cSound* sound = sounds->createSound(m_files[index], loop, true);
    if (sound == nullptr)
        return nullptr;
    m_instances.emplace_back(sound);
    return sound;
}

void cGameSound::update(float dt)
{
    if (m_cooldown > 0.0f)
        m_cooldown -= dt;
    const Engine::cSoundManager* sounds = Engine::cSoundManager::s_instance;
    m_instances.remove_if([sounds](const std::unique_ptr<Engine::cSound>& sound) {
        // Without a sound manager every instance counts as ended and is deleted.
        return sounds == nullptr || !sounds->isPlaying(sound.get());
    });
}

bool cGameSound::kill(Engine::cSound* handle)
{
    const auto it = std::find_if(m_instances.begin(), m_instances.end(), [handle](const auto& s) { return s.get() == handle; });
    if (it == m_instances.end())
        return false;
    // Erasing the unique_ptr deletes the instance, so the caller's handle is dangling afterwards.
    m_instances.erase(it);
    return true;
}

// ---------------------------------------------------------------- the manager

cGameSoundManager::cGameSoundManager()
{
    // Only the first manager built is published; later ones work but stay private.
    if (g_gameSoundManager == nullptr)
        g_gameSoundManager = this;
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iXML* root = nullptr;
    try {
        root = resources != nullptr ? resources->getXML(kSoundsFile) : nullptr;
    } catch (const char* error) {
        // getXML may throw a C string; root stays null and the manager starts with no sounds.
        Engine::trace("(EE) %s: %s", kSoundsFile, error);
    }
    Engine::iXML* sounds = nullptr;
    if (root != nullptr && root->getChild("sounds", sounds) && sounds != nullptr) {
        Engine::iXML* element = nullptr;
        for (size_t i = 0; sounds->getChildAt(i, element); ++i) {
            if (element == nullptr)
                continue;
            std::string name;
            gfxReadString(*element, L"name", name);
            // A duplicate name keeps the first definition and only logs a warning.
            if (m_sounds.contains(name))
                Engine::trace("(WW) Sound name '%s' already loaded.", name.c_str());
            else
                m_sounds.emplace(name, std::make_unique<cGameSound>(*element));
        }
    }
    // The file is released only when getXML returned it.
    if (root != nullptr)
        resources->releaseResource(kSoundsFile);
}

cGameSoundManager::~cGameSoundManager()
{
    m_sounds.clear();
    // The global is cleared only if it points at this manager.
    if (g_gameSoundManager == this)
        g_gameSoundManager = nullptr;
}

Engine::cSound* cGameSoundManager::play(const char* name, bool loop)
{
    // A null name is looked up as an empty one.
    cGameSound* sound = getSound(name != nullptr ? name : "");
    if (sound == nullptr) {
        Engine::trace("(WW) Sound name '%s' not found.", name != nullptr ? name : "");
        return nullptr;
    }
    return sound->play(loop);
}

void cGameSoundManager::kill(Engine::cSound* handle)
{
    // The search stops at the first sound that owns the handle.
    for (auto& [name, sound] : m_sounds)
        if (sound->kill(handle))
            return;
    Engine::trace("(WW) Kill sound failed: sound not found.");
}

bool cGameSoundManager::hasSound(const char* name) const
{
    // A null name never matches.
    return name != nullptr && m_sounds.contains(name);
}

void cGameSoundManager::update(float dt)
{
    for (auto& [name, sound] : m_sounds)
        sound->update(dt);
}

cGameSound* cGameSoundManager::getSound(const std::string& name) const
{
    const auto it = m_sounds.find(name);
    return it != m_sounds.end() ? it->second.get() : nullptr;
}

void playGameSoundOnce(const std::string& name)
{
    // An empty name is skipped without a lookup or a warning.
    if (g_gameSoundManager != nullptr && !name.empty())
        g_gameSoundManager->play(name.c_str(), false);
}

// The mid-mission save: written at every wave start, read back when the same
// mission of the same world is loaded again.
#include "game/game.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "app/gamestate.h"
#include "file.h"
#include "filemanager.h"
#include "game/memorystream.h"
#include "game/recordbytes.h"
#include "game/savecheck.h"
#include "game/statistic.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar.h"
#include "game/world.h"
#include "narrowstring.h"
#include "profile.h"
#include "textconv.h"
#include "trace.h"
#include "ui/heroslots.h"

#include "safeguards.h"

namespace {

struct sFileCloser {
    void operator()(Engine::iFile* file) const
    {
        // The file is closed before it is deleted; a null pointer is ignored.
        if (file != nullptr) {
            file->close();
            delete file;
        }
    }
};
using tFilePtr = std::unique_ptr<Engine::iFile, sFileCloser>;

tFilePtr openSave(const std::string& path)
{
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    if (files == nullptr || path.empty())
        return nullptr;
    // A named variable, not a temporary, carries the access flags into open().
    std::uint32_t access = Engine::kFileRead;
    // The index may still list a save that vanished, was made unreadable or
    // whose first write failed: the disk stream then throws its wide text.
    try {
        return tFilePtr(files->open(path, access));
    } catch (const char* error) {
        // Each kind of thrown text is traced; any other exception falls through to the catch-all,
        // which traces the path instead.
        Engine::trace("(EE) The mid-mission save cannot be opened: %s", error != nullptr ? error : "");
    } catch (const std::string& error) {
        Engine::trace("(EE) The mid-mission save cannot be opened: %s", error.c_str());
    } catch (const std::wstring& error) {
        Engine::trace("(EE) The mid-mission save cannot be opened: %s", toString(error).c_str());
    } catch (...) {
        Engine::trace("(EE) The mid-mission save '%s' cannot be opened.", path.c_str());
    }
    return nullptr;
}

/** The whole file, or nothing when it is larger than any save or reads short. */
bool readWhole(Engine::iFile& file, std::vector<std::uint8_t>& bytes)
{
    const std::int32_t size = file.getSize();
    // The size is checked before the buffer is allocated, so a negative or huge size never reaches
    // resize.
    if (size < 0 || size > kMaxSaveSize) {
        Engine::trace("(EE) The mid-mission save is %d bytes long.", size);
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    // An empty file passes with no read; checkSave then refuses it for its missing head.
    if (size > 0 && file.read(bytes.data(), static_cast<std::uint32_t>(size)) != size) {
        Engine::trace("(EE) The mid-mission save reads short.");
        return false;
    }
    return true;
}

std::int32_t littleEndianInt(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    // The caller must ensure that four bytes exist at the given position; inspectSave checks
    // kSaveHeadSize first.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
                                     static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// -1 stands for no world, so the head of such a save names no world that matches.
std::int32_t currentWorldNumber(const cWorld* world) { return world != nullptr ? world->getWorldNumberSelected() : -1; }

/** A save the disk refused to take, to be written at the next save point. */
struct sPendingSave {
    std::string path;  ///< empty when nothing waits
    std::vector<std::uint8_t> bytes;
};
// Only one waiting save is held; a later failure replaces it.
sPendingSave g_pendingSave;

// The one writer of the save's bytes: they replace the old file whole or
// wait to be written again.
bool storeSave(const std::string& path, std::vector<std::uint8_t> bytes)
{
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    bool written = false;
    try {
        // Without a file manager no file is opened, so the save is kept as pending.
        std::unique_ptr<Engine::iFile> file(files != nullptr ? files->openForWrite(path, true) : nullptr);
        if (file) {
            const auto size = static_cast<std::uint32_t>(bytes.size());
            const bool whole = file->write(bytes.data(), size) == static_cast<std::int32_t>(size);
            // The write must be whole and the commit must succeed; commit() is called even after a
            // short write.
            written = file->commit() && whole;
        }
    } catch (const char* error) {
        Engine::trace("(EE) The mid-mission save cannot be written: %s", error != nullptr ? error : "");
    } catch (const std::string& error) {
        Engine::trace("(EE) The mid-mission save cannot be written: %s", error.c_str());
    }
    if (written) {
        // Success discards any save that was waiting, whatever its path.
        g_pendingSave = sPendingSave{};
        return true;
    }
    Engine::trace("(EE) The mid-mission save %s was not written; it is tried again at the next save point.", path.c_str());
    // The bytes were taken by value, so a failed write keeps them without a copy.
    g_pendingSave = sPendingSave{path, std::move(bytes)};
    return false;
}

} // namespace

std::string cGame::getSavePath()
{
    const Engine::cProfile* profile = Engine::cProfile::s_instance;
    if (profile == nullptr)
        return {};
    try {
        // The folder, the profile id and ".save" are joined and lower-cased, so the same profile
        // always maps to the same path.
        std::string path = Engine::cProfile::getProfilesFolder() + profile->getCurrentProfileId() + ".save";
        return stringToLower(path);
    } catch (const char* error) {
        // A current user missing from the index has no save of its own.
        Engine::trace("(WW) cGame::getSavePath: %s", error != nullptr ? error : "");
        return {};
    }
}

bool cGame::hasSaveFile()
{
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    const std::string path = getSavePath();
    // This checks only the file manager's index, not the disk; openSave handles a listed file that
    // cannot be opened.
    return files != nullptr && !path.empty() && files->isIndexed(path);
}

void cGame::removeSaveFile()
{
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    const std::string path = getSavePath();
    // A save the disk refused goes with the file: it is asked to go even when
    // the disk never held it, so that its refusal is no longer counted.
    const bool pending = !path.empty() && g_pendingSave.path == path;
    if (pending)
        g_pendingSave = sPendingSave{};
    if (files != nullptr && !path.empty() && (pending || files->isIndexed(path)))
        files->deleteUserFile(path);
}

bool cGame::writePendingSave()
{
    if (g_pendingSave.path.empty())
        return true;
    // The path is copied because storeSave overwrites g_pendingSave, which would otherwise change
    // the argument it was given.
    const std::string path = g_pendingSave.path;
    // The bytes are moved out; storeSave either clears the pending slot or refills it with them.
    return storeSave(path, std::move(g_pendingSave.bytes));
}

void cGame::dropPendingSave()
{
    if (g_pendingSave.path.empty())
        return;
    Engine::trace("(II) The mid-mission save %s that could not be written is dropped: its game is no longer played.",
                  g_pendingSave.path.c_str());
    g_pendingSave = sPendingSave{};
}

bool cGame::writeSave()
{
    if (g_game == nullptr) {
        Engine::trace("cGame::get() == nullptr");
        return false;
    }
    const std::string path = getSavePath();
    if (Engine::iFileManager::s_instance == nullptr || path.empty())
        return false;
    // Composed whole first: a new file renamed over the old one once complete,
    // so a crash or a full disk keeps the old save.
    cMemorySink sink;
    // The head's two values take kSaveHeadSize bytes: the world number, then the mission.
    // readSaveHeader and inspectSave read them from the start of the file.
    cRecordWriter head;
    head.putInt(currentWorldNumber(m_world));
    head.putInt(g_gameState != nullptr ? g_gameState->m_currentMission : 0);
    head.writeTo(&sink);
    // The rest follows in the order checkSave and loadSaveBody read it: the game state, the
    // statistic counters, then the towers bar.
    save(&sink);
    cStatistic::saveCounters(&sink);
    if (m_towersBar != nullptr) {
        m_towersBar->save(&sink);
    } else {
        cRecordWriter none;
        // With no towers bar a zero hero-slot count is written, which checkTail accepts as an
        // empty bar.
        none.putInt(0);
        none.writeTo(&sink);
    }
    return storeSave(path, sink.take());
}

bool cGame::readSaveHeader(std::int32_t& worldNumber, std::int32_t& mission)
{
    if (!hasSaveFile())
        return false;
    tFilePtr file = openSave(getSavePath());
    if (!file)
        return false;
    // Only the head is read, and the rest of the file is not checked; the outputs are written only
    // when both values were read.
    cRecordReader head(file.get());
    const std::int32_t world = head.getInt();
    const std::int32_t index = head.getInt();
    if (!head.ok())
        return false;
    worldNumber = world;
    mission = index;
    return true;
}

bool cGame::saveMatches(const std::int32_t& worldNumber, const std::int32_t& mission)
{
    std::int32_t world = 0;
    std::int32_t index = 0;
    return readSaveHeader(world, index) && world == worldNumber && index == mission;
}

cGame::eSaveState cGame::inspectSave(std::int32_t& worldNumber, std::int32_t& mission)
{
    if (!hasSaveFile())
        return eSaveState::None;
    tFilePtr file = openSave(getSavePath());
    // A save that is listed but cannot be opened counts as none, not refused.
    if (!file)
        return eSaveState::None;
    std::vector<std::uint8_t> bytes;
    if (!readWhole(*file, bytes))
        return eSaveState::Refused;
    // The file is closed before the check, because only the bytes in memory are needed from here
    // on.
    file.reset();
    sSaveExpectations loose;
    if (bytes.size() < kSaveHeadSize) {
        Engine::trace("(EE) The mid-mission save is refused: it is %zu bytes long.", bytes.size());
        return eSaveState::Refused;
    }
    loose.worldNumber = littleEndianInt(bytes, 0);
    loose.mission = littleEndianInt(bytes, 4);
    // Only a world the configuration knows is accepted, even before the mission's own limits are
    // known.
    if (cWorld::getWorldIndex(loose.worldNumber) < 0) {
        Engine::trace("(EE) The mid-mission save is refused: it names world %d, which is not configured.", loose.worldNumber);
        return eSaveState::Refused;
    }
    // The mission's own limits are known once it is loaded; here only the file's.
    loose.waveCount = std::numeric_limits<std::uint32_t>::max();
    loose.heroSlots = std::numeric_limits<std::int32_t>::max();
    const std::string error = checkSave(bytes, loose);
    if (!error.empty()) {
        Engine::trace("(EE) The mid-mission save is refused: %s.", error.c_str());
        return eSaveState::Refused;
    }
    worldNumber = loose.worldNumber;
    mission = loose.mission;
    return eSaveState::Whole;
}

void cGame::save(Engine::iFile* stream) const
{
    if (stream == nullptr)
        return;
    cRecordWriter head;
    head.putInt(m_state);
    // The wave index goes in as stored; loadState passes it back to startWave.
    head.putInt(g_gameState != nullptr ? g_gameState->m_currentWave : 0);
    head.writeTo(stream);
    if (m_world != nullptr)
        m_world->save(stream);
    if (m_towersManager != nullptr) {
        m_towersManager->save(stream);
    } else {
        cRecordWriter none;
        // Two zero counts stand for empty standing and destroyed tower lists, matching what
        // checkTowers reads.
        none.putInt(0);
        none.putInt(0);
        none.writeTo(stream);
    }
    cRecordWriter timers;
    // Each timer is written as a remaining and duration pair, in the container's order; loadState
    // reads them back in the same order.
    for (const sSupplyTimer& timer : m_supplyTimers) {
        timers.putFloat(timer.remaining);
        timers.putFloat(timer.duration);
    }
    timers.writeTo(stream);
}

void cGame::loadState(Engine::iFile* stream)
{
    if (stream == nullptr)
        return;
    // Read failures are not checked here; loadSaveBody calls this only after checkSave has walked
    // the same bytes.
    cRecordReader head(stream);
    m_state = head.getInt();
    const std::int32_t wave = head.getInt();
    if (m_world != nullptr)
        m_world->loadState(stream);
    // The restoring flag is set before startWave(wave), so that the wave start runs with it set.
    if (g_gameState != nullptr)
        g_gameState->m_restoring = true;
    startWave(wave);
    if (m_towersManager != nullptr)
        m_towersManager->load(stream);
    cRecordReader timers(stream);
    for (sSupplyTimer& timer : m_supplyTimers) {
        timer.remaining = timers.getFloat();
        timer.duration = timers.getFloat();
    }
}

bool cGame::loadSaveBody()
{
    tFilePtr file = openSave(getSavePath());
    std::vector<std::uint8_t> bytes;
    if (!file || !readWhole(*file, bytes))
        return false;
    file.reset();
    sSaveExpectations expected;
    expected.worldNumber = currentWorldNumber(m_world);
    expected.mission = g_gameState != nullptr ? g_gameState->m_currentMission : 0;
    expected.waveCount = m_world != nullptr ? m_world->getWaveCount() : 0;
    // The bar's current slot count caps the hero slots the save may list.
    expected.heroSlots = m_towersBar != nullptr ? static_cast<std::int32_t>(m_towersBar->getHeroSlots().getSlotRecords().size()) : 0;
    const std::string error = checkSave(bytes, expected);
    if (!error.empty()) {
        Engine::trace("(EE) The mid-mission save is refused: %s.", error.c_str());
        return false;
    }
    // The stream starts past the head, which loadState does not read again.
    cMemoryStream stream(std::move(bytes), kSaveHeadSize);
    loadState(&stream);
    // The towers manager may still refuse a tower its descriptions lack.
    if (m_towersManager != nullptr && m_towersManager->hasLoadFailed()) {
        Engine::trace("(EE) The mid-mission save is refused: the towers manager cannot restore its towers.");
        return false;
    }
    // The restored supplies are applied only after the towers manager has accepted its towers, and
    // before the counters and the bar are read, in the order writeSave wrote them.
    applyRestoredSupplies();
    cStatistic::loadCounters(&stream);
    if (m_towersBar != nullptr)
        m_towersBar->load(&stream);
    // The wave is shown counting from 1, so the stored index 0 is traced as wave 1.
    Engine::trace(" --- Mission restored at wave %d", g_gameState != nullptr ? g_gameState->m_currentWave + 1 : 0);
    return true;
}

#include "datacheck.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "config/cconstants.h"
#include "config/csettings.h"
#include "config/cstringmanager.h"
#include "dialogcheck.h"
#include "heroslotscheck.h"
#include "effectcheck.h"
#include "eventcheck.h"
#include "file/cfilemanager.h"
#include "gamestatecheck.h"
#include "gamecheck.h"
#include "herolistcheck.h"
#include "hintcheck.h"
#include "image.h"
#include "layoutcheck.h"
#include "levelcheck.h"
#include "missiongoalscheck.h"
#include "mainmenucheck.h"
#include "menupanelscheck.h"
#include "narrowstring.h"
#include "overlaycheck.h"
#include "placeholdercheck.h"
#include "tutorialcheck.h"
#include "missionovercheck.h"
#include "screenscheck.h"
#include "bankcheck.h"
#include "selectioncheck.h"
#include "shellcheck.h"
#include "shopcheck.h"
#include "startupcheck.h"
#include "pfxparticles/PfxInterfaces.h"
#include "platform/gpu_recording.h"
#include "resource/bytereader.h"
#include "resource/mesh.h"
#include "resource/resourcedevice.h"
#include "resource/resourcemanager.h"
#include "resource/shader.h"
#include "sound/pcmwave.h"
#include "sound/soundadapters.h"
#include "textconv.h"
#include "towerscheck.h"
#include "towersbarcheck.h"
#include "widgetcheck.h"
#include "trace.h"
#include "worldcheck.h"
#include "xmldocument.h"

namespace DataCheck {

namespace {

using namespace Engine;

// The per-user folder lives in a fresh temporary folder for the run; the
// caller's XDG_DATA_HOME comes back afterwards.
class cTempUserFolder final {
public:
    cTempUserFolder()
    {
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            m_old = old;
        std::string pattern = (std::filesystem::temp_directory_path() / "datacheck-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw cString<std::string>("cannot create a temporary per-user folder");
        m_path = pattern;
        setenv("XDG_DATA_HOME", m_path.c_str(), 1);
    }
    ~cTempUserFolder()
    {
        if (m_old)
            setenv("XDG_DATA_HOME", m_old->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    cTempUserFolder(const cTempUserFolder&) = delete;
    cTempUserFolder& operator=(const cTempUserFolder&) = delete;

private:
    std::string m_path;
    std::optional<std::string> m_old;
};

// The engine throws C strings, its string type and the kit's errors alike.
std::string describeCurrentError()
{
    try {
        throw;
    } catch (const char* text) {
        return text != nullptr ? text : "unknown error";
    } catch (const std::string& text) {
        return text;
    } catch (const PfxParticles::CPfxException& error) {
        return error.GetMessage() != nullptr ? error.GetMessage() : "particle kit error";
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}

// The file manager reads the per-user folder's name from the constants: a
// file it cannot parse is reported by its parse error, which says more than
// the missing name the engine then complains of.
std::string constantsError(const std::string& baseFolder, const std::string& error)
{
    std::ifstream in(std::filesystem::path(baseFolder) / "data" / "sys" / "constants.xml", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open())
        return error;
    const cXML constants(bytes.data(), bytes.size());
    return constants.lastError().empty() ? error : constants.lastError();
}

// The services the game creates before it reads data, in the same order, on
// a recording device in place of the renderer's.
struct cServices {
    std::unique_ptr<Platform::gpu::iRecordingDevice> device = Platform::gpu::createRecordingDevice(1024, 768);
    std::unique_ptr<cFileManager> files;
    std::unique_ptr<cResourceManager> resources;

    explicit cServices(const std::string& baseFolder)
    {
        files = std::make_unique<cFileManager>(toWString(baseFolder), "pack");
        resources = std::make_unique<cResourceManager>();
        registerSoundKind();
        registerModelKinds(*resources);
        PfxParticles::SetPfxImageDecoder(&decodeEmbeddedImage);
        setResourceDevice(device.get());
    }
    ~cServices()
    {
        setResourceDevice(nullptr);
        PfxParticles::SetPfxImageDecoder(nullptr);
        resources.reset();
        files.reset();
    }
    cServices(const cServices&) = delete;
    cServices& operator=(const cServices&) = delete;
};

class cChecker final {
public:
    cChecker(cReport& report, cServices& services) : m_report(report), m_services(services), m_effects(services.device.get()) {}

    void checkEveryFile()
    {
        std::vector<std::string> names;
        m_services.files->listIndexed("", names, true);
        for (const std::string& name : names)
            guarded(name, [&] { checkFile(name); });
    }

    void checkConstants()
    {
        const std::string name = "sys/constants.xml";
        cXML constants(name);
        iXML* game = nullptr;
        if (!constants.getChild("game", game) || game == nullptr || game->getAttribute(L"app_directory").empty())
            problem(name, "\"game\" has no \"app_directory\"");
    }

    void checkAtlases()
    {
        const std::string name = "atlases.xml";
        if (!m_services.files->isIndexed(name))
            return;
        cXML atlases(name);
        for (size_t i = 0, n = atlases.getNamedCount(); i < n; ++i) {
            iXML* entry = nullptr;
            if (!atlases.getChildAt(i, entry) || entry == nullptr)
                continue;
            std::string map = toString(entry->getAttribute(L"Map"));
            if (!map.empty() && !m_services.files->isIndexed(stringToLower(map)))
                problem(name, "atlas map " + map + " is missing");
        }
        for (const std::string& image : m_services.resources->getAtlasNames()) {
            if (!m_services.files->isIndexed(image))
                problem(name, "atlas image " + image + " is missing");
            else
                guarded(image, [&] { checkTexture(image); });
        }
    }

    // A data set with game files must hold the whole game: its rules run then.
    void checkGame()
    {
        std::vector<std::string> game;
        m_services.files->listIndexed("game/", game, true);
        if (!game.empty())
            guarded("game/", [&] { checkGameRules(*m_services.files, m_report.problems); });
    }

    // Every entry of the effect lists names an effect that loads and plays;
    // the simplified list offers every name of the full one.
    void checkEffectLists()
    {
        const std::string full = "particles/particles.xml", simplified = "particlessimplified/particles.xml";
        std::vector<std::string> names;
        if (m_services.files->isIndexed(full)) {
            for (const std::string& reason : m_effects.checkList(full))
                problem(full, reason);
            names = m_effects.listNames(full);
        }
        if (m_services.files->isIndexed(simplified))
            for (const std::string& reason : m_effects.checkList(simplified, &names))
                problem("particlesSimplified/particles.xml", reason);
    }

    // The configuration services read their files at construction, as at start-up.
    void checkServices()
    {
        guarded("sys/constants.xml", [] { cConstants constants("sys/constants.xml"); });
        guarded("sys/settings.xml", [] { cSettings settings("sys/settings.xml"); });
        guarded("sys/strings.xml", [] { cStringManager strings("sys/strings.xml"); });
    }

    // Every level file that "game/worlds.xml" names, its paths built as the
    // level loader builds them.
    void checkLevels()
    {
        const std::string worldsName = "game/worlds.xml";
        if (!m_services.files->isIndexed(worldsName))
            return;
        const cXML worlds(worldsName);
        iXML* list = nullptr;
        if (!worlds.getChild("worlds", list) || list == nullptr)
            return;
        std::set<std::string> checked;
        iXML* entry = nullptr;
        for (size_t i = 0; list->getChildAt(i, entry); ++i) {
            const std::string level = toString(entry->getAttribute(L"path"));
            std::string key = level;
            if (level.empty() || !checked.insert(stringToLower(key)).second)
                continue;
            if (!m_services.files->isIndexed(key)) {
                problem(worldsName, "level file " + level + " is missing");
                continue;
            }
            guarded(level, [&] {
                const cXML document(level);
                for (const std::string& reason : checkLevelPaths(document))
                    problem(level, reason);
                for (const std::string& reason : checkMissionGoalsLists(document))
                    problem(level, reason);
            });
        }
    }

    // Every configured world and mission through the game's own level loader.
    void checkWorldLoading()
    {
        guarded("game/worlds.xml", [&] {
            for (std::string& line : checkWorlds())
                m_report.problems.push_back(std::move(line));
        });
    }

    // The game's own data set holds a "game" folder; an engine-only one has none.
    void checkGameState()
    {
        std::vector<std::string> names;
        m_services.files->listIndexed("game/", names, true);
        if (names.empty())
            return;
        for (const std::string& line : checkGameStateData())
            m_report.problems.push_back(line);
    }

    // The towers tables and the perks, built by the game's own readers.
    void checkTables()
    {
        const std::pair<const char*, std::vector<std::string> (*)()> tables[] = {
            {"game/towers_hierarchy.xml", &checkTowersHierarchy},
            {"common/perks.xml", &checkPerks},
            {"game/towers_bar_v1.xml", &checkTowersBar},
            {"game/towers_bar_v1.xml", &checkHeroDeckAgreement},
            {"game/towerinfo.xml", &checkTowerInfo},
            {"game/mission_goals_view.xml", &checkStartViewHeroList},
            {"game/mission_goals_view.xml", &checkMissionGoalsView},
            {"shop_extended/shop_extended_view.xml", &checkShopHeroLists},
        };
        for (const auto& table : tables) {
            const std::string name = table.first;
            const auto check = table.second;
            if (!m_services.files->isIndexed(name))
                continue;
            guarded(name, [&] {
                for (const std::string& reason : check())
                    problem(name, reason);
            });
        }
    }

    // The events' defaults, free actions and achievement rewards, as the event manager reads them.
    void checkEvents()
    {
        for (const std::string& line : checkEventData(*m_services.files))
            m_report.problems.push_back(line);
    }

    // The overlays' layouts, read as the notice board, the tooltip, the loading bar and the fade read them.
    void checkOverlays()
    {
        for (const std::string& line : checkOverlayData(*m_services.files))
            m_report.problems.push_back(line);
    }

    // The lessons' pointers and the hints they show, read as the tutorial reads them, and where the HUD's hints stand.
    void checkTutorial()
    {
        for (const std::string& line : checkTutorialData(*m_services.files))
            m_report.problems.push_back(line);
        guarded("common/tooltip.xml", [&] {
            for (const std::string& line : checkHintPlaces(*m_services.files))
                m_report.problems.push_back(line);
        });
    }

    // The purchase catalog, the promotions and the bank family's layouts.
    void checkBank()
    {
        for (const std::string& line : checkBankData(*m_services.files))
            m_report.problems.push_back(line);
    }

    // The shell's precache map and dialogs, read as the screens and the exit confirmation read them.
    void checkShell()
    {
        for (const std::string& line : checkShellData(*m_services.files))
            m_report.problems.push_back(line);
    }

    // The main menu's layout, the resume confirmation, the gift dialog and the message server's address.
    void checkMainMenu()
    {
        for (const std::string& line : checkMainMenuData(*m_services.files))
            m_report.problems.push_back(line);
        for (const std::string& line : checkMenuPanelsData(*m_services.files))
            m_report.problems.push_back(line);
    }

    // The options, the comics and the other dialogs of the screens, read as their screens read them, and what their layouts cover.
    void checkScreens()
    {
        for (const std::string& line : checkScreensData(*m_services.files))
            m_report.problems.push_back(line);
        for (const std::string& line : checkMissionOverData(*m_services.files))
            m_report.problems.push_back(line);
        for (const std::string& line : checkSelectionData(*m_services.files))
            m_report.problems.push_back(line);
        for (const std::string& line : checkShopData(*m_services.files))
            m_report.problems.push_back(line);
        guarded("screen layouts", [&] {
            for (const std::string& line : checkScreenLayouts(*m_services.files))
                m_report.problems.push_back(line);
        });
    }

    // The splash, the game sounds and the textures registry, read as the start-up reads them.
    void checkStartup()
    {
        guarded("splash/splash.xml", [&] {
            for (std::string& line : checkStartupData(*m_services.files))
                m_report.problems.push_back(std::move(line));
        });
    }

    // The small dialogs' layouts, built as the game builds them, and the supply prices.
    void checkDialogs()
    {
        guarded("dialogs", [&] {
            for (const std::string& line : checkDialogData(*m_services.files))
                m_report.problems.push_back(line);
        });
    }

    // The hero slots' layout, prices and purchase confirmations, built as the towers bar builds them.
    void checkHeroSlots()
    {
        guarded("hero slots", [&] {
            for (const std::string& line : checkHeroSlotsData(*m_services.files))
                m_report.problems.push_back(line);
        });
    }

    // The widget atlas holds every piece the widgets cut from it; the hero slots' frame loads.
    void checkWidgets()
    {
        guarded("gui/widgets.png", [&] {
            for (const std::string& line : checkWidgetAtlas())
                m_report.problems.push_back(line);
        });
        guarded("game/slots/tower_hero_slot_base.xml", [&] {
            for (const std::string& line : checkHeroSlotFrame())
                m_report.problems.push_back(line);
        });
    }

private:
    template <class F>
    void guarded(const std::string& name, F&& check)
    {
        try {
            check();
        } catch (...) {
            problem(name, describeCurrentError());
        }
    }

    void problem(const std::string& path, const std::string& reason) { m_report.problems.push_back(path + ": " + reason); }

    void checkFile(const std::string& name)
    {
        const std::string extension = getFileExtension(name);
        const int32_t kind = cResourceManager::getResourceKind(extension);
        if (extension == "pfx") {
            ++m_report.checked;
            if (const std::string reason = m_effects.check(name); !reason.empty())
                problem(name, reason);
        } else if (extension == "bmf") {
            ++m_report.checked;
            if (const std::string reason = m_effects.checkBitmaps(name); !reason.empty())
                problem(name, reason);
        } else if (kind == kResourceXML) {
            ++m_report.checked;
            checkXml(name);
        } else if (kind == kResourceTexture || extension == "raw") {
            checkTexture(name);
        } else if (kind == kResourceSound) {
            ++m_report.checked;
            checkSound(name);
        } else if (kind == kResourceFont || kind == kResourceShader || kind == kResourceMesh || kind == kResourceAnimation) {
            ++m_report.checked;
            checkModel(name);
        } else {
            ++m_report.skipped;
        }
    }

    void checkXml(const std::string& name)
    {
        const cXML document(name);
        if (!document.lastError().empty())
            problem(name, document.lastError());
    }

    // Atlas images are reached twice (as files and from the atlas list); one check is enough.
    void checkTexture(const std::string& name)
    {
        if (!m_textures.insert(name).second)
            return;
        ++m_report.checked;
        std::vector<uint8_t> bytes;
        if (!readWholeFile(name, bytes)) {
            problem(name, "cannot be opened");
            return;
        }
        cImage image;
        std::string reason;
        if (!decodeTextureImage(bytes.data(), bytes.size(), image, &reason)) {
            problem(name, reason);
            return;
        }
        if (!isBattlefieldPicture(name))
            return;
        for (const sFlatSquare& square : findFlatSquares(image))
            problem(name, "a flat placeholder square of " + std::to_string(square.width) + " x " + std::to_string(square.height) + " at (" +
                              std::to_string(square.x) + ", " + std::to_string(square.y) + "): draw it or leave it out");
    }

    void checkSound(const std::string& name)
    {
        PcmWave wave;
        std::string error;
        if (!readWaveFile(wave, name, &error))
            problem(name, error.empty() ? "does not read as a WAV file" : error);
    }

    // Fonts, shaders, meshes and animations are made by the kinds the engine registered.
    void checkModel(const std::string& name)
    {
        cResourceManager& resources = *m_services.resources;
        resources.getResource(name);
        iResource* resource = resources.findResource(name);
        if (resource == nullptr) {
            problem(name, "no resource was made");
            return;
        }
        if (auto* shader = dynamic_cast<cShader*>(resource); shader != nullptr && shader->getHandle() == 0)
            problem(name, "the device refused the vertex shader");
        if (auto* mesh = dynamic_cast<iMesh*>(resource); mesh != nullptr && mesh->getVertexBuffer() == nullptr)
            problem(name, "the device buffers were not created");
        resources.releaseResource(name);
        resources.releaseUnused();
    }

    cReport& m_report;
    cServices& m_services;
    cEffectChecker m_effects;
    std::set<std::string> m_textures;
};

} // namespace

cReport checkDataSet(const std::string& baseFolder)
{
    cReport report;
    if (!std::filesystem::is_directory(std::filesystem::path(baseFolder) / "data")) {
        report.problems.push_back(baseFolder + "/data: not a folder");
        return report;
    }
    cTempUserFolder userFolder;
    std::unique_ptr<cServices> services;
    try {
        services = std::make_unique<cServices>(baseFolder);
    } catch (...) {
        // Without the file manager nothing else can be read.
        report.problems.push_back("sys/constants.xml: " + constantsError(baseFolder, describeCurrentError()));
        return report;
    }
    cChecker checker(report, *services);
    checker.checkEveryFile();
    checker.checkConstants();
    checker.checkAtlases();
    checker.checkEffectLists();
    checker.checkServices();
    checker.checkLevels();
    checker.checkWorldLoading();
    checker.checkGameState();
    checker.checkGame();
    checker.checkTables();
    checker.checkOverlays();
    checker.checkTutorial();
    checker.checkWidgets();
    checker.checkShell();
    checker.checkMainMenu();
    checker.checkStartup();
    checker.checkDialogs();
    checker.checkHeroSlots();
    checker.checkScreens();
    checker.checkEvents();
    checker.checkBank();
    return report;
}

} // namespace DataCheck

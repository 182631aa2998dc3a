// What the input of a fuzz target over the data set stands for: the
// player's own copies of data files, one part of the input each, split at
// lines "#--"; an entry naming several files gives each of them its part's
// text. The targets read their inputs by these lists, and the unit tests
// that run the targets' seeds lay the seeds out by the same lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/gamestate.h"
#include "file.h"
#include "filemanager.h"
#include "fuzz/parts.h"
#include "app/towershierarchy.h"
#include "game/bullets/bulletsmanager.h"
#include "game/collectherotowers.h"
#include "game/game.h"
#include "game/gameover.h"
#include "game/ingamemenu.h"
#include "game/interceptors/interceptorsmanager.h"
#include "game/nextmission.h"
#include "game/rateme.h"
#include "game/statistic.h"
#include "game/towers/towerinfo.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar.h"
#include "game/waveinfoeffect.h"
#include "game/wavemarkers.h"
#include "game/world.h"
#include "menus/achievementsdialog.h"
#include "menus/mainmenu.h"
#include "menus/messagecenter.h"
#include "menus/reminder.h"
#include "menus/selectionmanager.h"
#include "menus/sharewithfriends.h"
#include "menus/tutorialmanager.h"
#include "ui/buyheroslotsdlg.h"
#include "ui/herotowerslotadditional.h"
#include "ui/noticedialog.h"
#include "resource/resourcemanager.h"

namespace fuzz {

/** The names that take one part of the input: each of them reads that part's text. */
using tPartNames = std::vector<const char*>;
/** The parts of an input in order. */
using tInputParts = std::vector<tPartNames>;

namespace inputs {

inline const tInputParts kCombat = {{cBulletsManager::kFileName}, {cTowersManager::kFileName}, {"game/units/world_0.xml"},
                                    {kTowersHierarchyFile},        {"game/towers_world_0.xml"},  {cInterceptorsManager::kFileName}};
inline const tInputParts kGameTables = {{cGameState::kComplexityFile}, {kTowersHierarchyFile}, {cGameState::kScoreRangesFile}};
inline const tInputParts kGameScreen = {
    {cGame::kFileName},
    {cWaveInfoEffect::kFileName},
    {cInGameMenu::kFileName, cRateMe::kFileName, cGameOver::kFileName, cNextMission::kFileName, cCollectHeroTowers::kFileName}};
inline const tInputParts kLevelEditor = {{"game/levels/world_0.xml"}, {"game/levels/world_0.mask"}};
inline const tInputParts kMainMenu = {{cMainMenu::kFileName}, {cAchievements::kFileName}, {cMessageCenter::kFileName}};
inline const tInputParts kMissionHud = {{cTowerInfo::kFileName}, {cTowersBarV1::kFileName}, {cWaveMarkers::kFileName}, {cStatistic::kFileName}};
inline const tInputParts kSelectionScreen = {{cSelectionManager::kFileName}, {cWorld::kWorldsFile}, {"game/levels/world_0.xml"}};
inline const tInputParts kTutorial = {{cTutorialManager::kFileName}, {cReminder::kFile}, {cShareWithFriendsDialog::kFileName}};
/**
 * The notices, the plain confirmations, the dialogs with a price, a part that
 * stands for no file (the texts given to the notices), and the hero slots'
 * dialogs (the extra slot's confirmations and the slot availability notice).
 */
inline const tInputParts kNotices = {
    {cMainMenu::kDamagedProfileFile, cGame::kSaveRefusedFile, cNoticeDialog::kWriteFailedFile},
    {"game/confirmation_bonus.xml", "game/confirmation_exit.xml", "game/confirmation_hero.xml", "game/confirmation_restart.xml",
     "game/confirmation_sell.xml", "mainmenu/confirmation_exit.xml", "common/sorrydlg.xml", "game/all_missions_completed.xml",
     "game/resume_saved_game_confirmation.xml"},
    {cMainMenu::kGiftFile, "game/confirmation_nomoney.xml", "game/confirmation_nostars.xml", "game/confirmation_nocoins.xml"},
    {},
    {cBuyHeroSlotsByStars::kFileName, cBuyHeroSlotsByCoins::kFileName, cNotEnoughDlg::kFileName, cSlotAvailability::kFileName}};
/** The index of kNotices' part that holds the texts given to the notices. */
inline constexpr std::size_t kNoticeTextsPart = 3;

} // namespace inputs

/** The files an input stands for, each with the text of its part. */
using tInputFiles = std::vector<std::pair<std::string, std::string>>;

inline tInputFiles inputFiles(const std::uint8_t* data, std::size_t size, const tInputParts& names)
{
    const std::vector<std::string> parts = fuzzparts::split(data, size, names.size());
    tInputFiles files;
    for (std::size_t i = 0; i < names.size(); ++i)
        for (const char* name : names[i])
            files.emplace_back(name, parts[i]);
    return files;
}

/**
 * Writes each text as the player's own copy of the file of its name. A
 * document keeps the text it was first read with for as long as its cache
 * holds it: the cache forgets these names, so that the next request reads
 * the copy.
 */
inline void writeUserCopies(Engine::iFileManager& files, Engine::iResourceManager& resources, const tInputFiles& copies)
{
    for (const auto& [name, text] : copies) {
        std::unique_ptr<Engine::iFile> file(files.openForWritePlain(name));
        if (file) {
            file->write(text.data(), static_cast<std::uint32_t>(text.size()));
            file->commit();
        }
        resources.forgetResource(name);
    }
}

} // namespace fuzz

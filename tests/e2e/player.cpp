// Prepares and reads a player of the game for the end-to-end flows, through
// the game's own profile code over the game's data and the per-user folder
// of $XDG_DATA_HOME:
//   e2e_player GAME write [option ...]   creates the player and makes it current
//   e2e_player GAME read NAME ...        prints NAME=value of the current player
//   e2e_player GAME players NAME ...     prints every player the list gives,
//                                        without opening (or writing) any
// GAME is the game program (its folder holds data/). Options of write:
//   --name TEXT  --stars N  --coins N  --hard  --last W:M  --first-play
//   --lessons (the tutorial's lessons still to come)  --unlocked N
//   --mission W:M:STATE[:STARS]
//   --upgrade W:T:PATH[=N|=all]   sub-levels bought in the shop (PATH: branch
//                                 digits from the tower down, '-' for the tower)
//   --deck SLOT=RECORD  --collection RECORD   hero towers in their text form
//   --extra-slots FLAGS           the extra deck slots, e.g. 1,0,0,0,0
//   --supply KEY=N                owned supplies ("ressurections", ...)
// A value read that the player lacks prints as NAME=. The players command
// reads the list as the game's start reads it (a player whose files no list
// names taken back) and each player's values as the game loads them (their
// backup when the file does not read); it prints "list SOURCE" (file, backup
// or rebuilt), "current NAME", then per player a line of tab-separated
// fields: "player", the name, the id, where its values came from (xml,
// backup or none), the owner they name, and NAME=value for each name asked.
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "common/player_profile.h"
#include "config/cconstants.h"
#include "file/cfilemanager.h"
#include "file/filenames.h"
#include "filemanager.h"
#include "profile.h"
#include "profile/profileio.h"
#include "profile/profilelist.h"
#include "resource/resourcemanager.h"
#include "xmldocument.h"
#include "textconv.h"

namespace {

struct sUsage {
    std::string what;
};

int number(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw sUsage{"'" + text + "' is no number"};
    return value;
}

/** The text split at each separator. */
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

/** NAME=VALUE split at the first '='. */
std::pair<std::string, std::string> assignment(const std::string& text)
{
    const std::size_t at = text.find('=');
    if (at == std::string::npos)
        throw sUsage{"'" + text + "' lacks '='"};
    return {text.substr(0, at), text.substr(at + 1)};
}

cHeroTowerProperties record(const std::string& text)
{
    cHeroTowerProperties hero;
    if (!hero.fromString(text.c_str()))
        throw sUsage{"'" + text + "' is no hero tower"};
    return hero;
}

playertest::sUpgrade upgrade(const std::string& text)
{
    const auto [place, bought] = text.find('=') == std::string::npos ? std::make_pair(text, std::string("1")) : assignment(text);
    const std::vector<std::string> parts = split(place, ':');
    if (parts.size() != 3)
        throw sUsage{"'" + text + "' is not W:T:PATH[=N]"};
    playertest::sUpgrade result;
    result.world = number(parts[0]);
    result.tower = number(parts[1]);
    result.path = parts[2] == "-" ? std::string() : parts[2];
    result.subLevels = bought == "all" ? playertest::kAllSubLevels : number(bought);
    return result;
}

playertest::sPlayer parsePlayer(const std::vector<std::string>& args)
{
    playertest::sPlayer player;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw sUsage{option + " needs a value"};
            return args[++i];
        };
        if (option == "--name") {
            player.name = value();
        } else if (option == "--stars") {
            player.stars = number(value());
        } else if (option == "--coins") {
            player.coins = number(value());
        } else if (option == "--hard") {
            player.complexity = 1;
        } else if (option == "--first-play") {
            player.played = false;
        } else if (option == "--lessons") {
            player.lessonsDone = false;
        } else if (option == "--unlocked") {
            player.unlockedWorlds = number(value());
        } else if (option == "--last") {
            const std::vector<std::string> parts = split(value(), ':');
            if (parts.size() != 2)
                throw sUsage{"--last takes W:M"};
            player.lastWorld = number(parts[0]);
            player.lastMission = number(parts[1]);
        } else if (option == "--mission") {
            const std::vector<std::string> parts = split(value(), ':');
            if (parts.size() != 3 && parts.size() != 4)
                throw sUsage{"--mission takes W:M:STATE[:STARS]"};
            player.missions.push_back({number(parts[0]), number(parts[1]), number(parts[2]),
                                       parts.size() == 4 ? number(parts[3]) : 0});
        } else if (option == "--upgrade") {
            player.upgrades.push_back(upgrade(value()));
        } else if (option == "--deck") {
            const auto [slot, text] = assignment(value());
            player.deck[number(slot)] = record(text);
        } else if (option == "--collection") {
            player.collection.push_back(record(value()));
        } else if (option == "--extra-slots") {
            for (const std::string& flag : split(value(), ','))
                player.extraSlots.push_back(number(flag) != 0);
        } else if (option == "--supply") {
            const auto [key, count] = assignment(value());
            player.supplies[key] = number(count);
        } else {
            throw sUsage{"unknown option " + option};
        }
    }
    return player;
}

int readPlayer(const std::vector<std::string>& names)
{
    bool found = false;
    const std::string user = Engine::cProfile::readCurrentUser(&found);
    if (!found) {
        std::fprintf(stderr, "e2e_player: no current player\n");
        return 1;
    }
    Engine::cProfile profile(user.c_str());
    profile.setSaveSuppressed(true);
    for (const std::string& name : names)
        std::printf("%s=%s\n", name.c_str(), playertest::readProfileValue(name).c_str());
    return 0;
}

/** The values of a property file that reads whole, stored; the owner it names in owner. */
bool loadValues(Engine::iFileManager& files, const std::string& path, std::string& owner)
{
    std::string bytes;
    if (!files.isIndexed(path) || !Engine::readProfileFileBytes(files, path, bytes) || bytes.empty())
        return false;
    const Engine::cXML values(bytes.data(), bytes.size());
    if (!values.lastError().empty())
        return false;
    owner = Engine::readProfileOwner(values);
    Engine::readProfileValues(values);
    return true;
}

int listPlayers(const std::vector<std::string>& names)
{
    Engine::iFileManager& files = *Engine::iFileManager::instance();
    const std::string folder = Engine::cProfile::getProfilesFolder();
    Engine::sProfileList list;
    const Engine::eProfileListSource source = Engine::readProfileListOf(files, folder, list);
    std::printf("list %s\n", source == Engine::eProfileListSource::File     ? "file"
                              : source == Engine::eProfileListSource::Backup ? "backup"
                                                                             : "rebuilt");
    std::printf("current %s\n", list.currentUser.c_str());
    for (const auto& [name, id] : list.headers) {
        // The file manager indexes the per-user files by their lower-cased names.
        const std::string path = Engine::lowerAscii(folder + Engine::cProfile::formatProfileId(id) + ".xml");
        std::string owner;
        Engine::cProfile::clearValues();
        const char* from = loadValues(files, path, owner) ? "xml" : loadValues(files, path + ".backup", owner) ? "backup" : "none";
        std::printf("player\t%s\t%u\t%s\t%s", name.c_str(), id, from, owner.c_str());
        for (const std::string& value : names)
            std::printf("\t%s=%s", value.c_str(), playertest::readProfileValue(value).c_str());
        std::printf("\n");
    }
    Engine::cProfile::clearValues();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s GAME write [option ...] | GAME read NAME ... | GAME players NAME ...\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> args(argv + 3, argv + argc);
    const std::string command = argv[2];
    try {
        const std::filesystem::path base = std::filesystem::path(argv[1]).parent_path();
        Engine::cFileManager files(toWString(base.string()), "pack");
        Engine::cResourceManager resources;
        Engine::cConstants constants("sys/constants.xml");
        if (command == "read")
            return readPlayer(args);
        if (command == "players")
            return listPlayers(args);
        if (command != "write")
            throw sUsage{"unknown command " + command};
        playertest::writePlayer(parsePlayer(args));
        return 0;
    } catch (const sUsage& usage) {
        std::fprintf(stderr, "e2e_player: %s\n", usage.what.c_str());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "e2e_player: %s\n", error.what());
    } catch (const char* error) {
        std::fprintf(stderr, "e2e_player: %s\n", error);
    } catch (const std::string& error) {
        std::fprintf(stderr, "e2e_player: %s\n", error.c_str());
    }
    return 1;
}

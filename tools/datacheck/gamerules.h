#pragma once

// The game rules' shared parts: the document cache, problem lines and the
// walks over children with their element paths.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class cXML;
class iFileManager;
class iXML;
} // namespace Engine

namespace DataCheck {

/** A child element with its path below the document's root element. */
struct cChild {
    std::string name;
    Engine::iXML* node;
    std::string path;
};

/** The children in child order; the path indexes equally named siblings when there are several. */
std::vector<cChild> childrenOf(const Engine::iXML* parent, const std::string& parentPath);
/** The path of a named child: "parent/name" ("name" below the root). */
std::string pathOf(const std::string& parentPath, const std::string& name);
/** An attribute as UTF-8, empty when absent. */
std::string attributeOf(const Engine::iXML* node, const wchar_t* name);
/** The whole text as a number in the "C" format; false when it is not one. */
bool readInteger(const std::string& text, long long& out);
bool readNumber(const std::string& text, double& out);
/** A name the data may use for another file: relative, without ".." or a drive. */
bool isRelativeName(const std::string& name);

/** What every number of a value must be: above low (or at least it), at most high when bounded. */
struct cValueRule {
    double low;
    bool inclusiveLow;
    double high;
    bool bounded;
    const char* text;
};

class cGameRules {
public:
    cGameRules(Engine::iFileManager& files, std::vector<std::string>& problems);
    ~cGameRules();
    cGameRules(const cGameRules&) = delete;
    cGameRules& operator=(const cGameRules&) = delete;

    void run();

private:
    // Frame of the levels, from "game/worlds.xml".
    struct cFrame {
        double worldWidth = 0, worldHeight = 0;
        double cellSize = 0;
    };

    void problem(const std::string& file, const std::string& element, const std::string& rule);
    bool exists(const std::string& name) const;
    /** The document, or null when it is missing or broken (the file check reports a broken one). */
    Engine::iXML* document(const std::string& name);
    /** As document(), reporting a missing file. */
    Engine::iXML* required(const std::string& name);
    /** Checks a file name of the data; true when the file is there. */
    bool checkFileName(const std::string& file, const std::string& element, const std::string& what,
                       const std::string& name);
    void checkTextures(const std::string& file, const Engine::iXML* node, const std::string& path);
    bool imageSize(const std::string& name, int& width, int& height);

    void checkComplexity();
    void checkScoreRanges();
    std::vector<long long> configuredWorlds();
    void checkWorlds(const std::vector<long long>& worlds);
    void checkGlowingCells(const Engine::iXML* cell);
    void checkWorldEntry(long long world, const cChild& entry);
    std::set<std::string> checkUnits(const std::string& file);
    void checkCannons(const std::string& file, const Engine::iXML* unit, const std::string& path);
    // What units carry (armsrules.cpp).
    void checkCannonRules(const std::string& file, const cChild& cannon, bool aircraft);
    void checkCarriedParts(const std::string& file, const cChild& unit, const std::set<std::string>& units);
    // A flying unit's keys (aircraftrules.cpp).
    void checkAircraftRules(const std::string& file, const cChild& unit);

    // What units leave, start and play (unitrules.cpp).
    void checkUnitRules(const std::string& file, const cChild& unit);
    void checkDissolvings();
    void checkHealthBar();
    void checkUnitEffects();
    void checkUnitSounds();
    /** A sprite description with a rect wider and taller than 0. */
    bool isSized(const Engine::iXML* sprite);
    bool isBullet(const std::string& name);

    // Level files (levelcheck.cpp).
    void checkLevel(long long world, const std::string& file, const std::set<std::string>& units);
    void checkMission(long long world, const std::string& file, const cChild& mission,
                      const std::set<std::string>& units);
    void checkBackground(const std::string& file, const Engine::iXML* background, const std::string& path,
                         std::set<long long>& pathIds);
    void checkMask(const std::string& file, const Engine::iXML* background, const std::string& path);
    void checkPaths(const std::string& file, const Engine::iXML* background, const std::string& path,
                    std::set<long long>& pathIds);
    void checkWaves(long long world, const std::string& file, const cChild& mission,
                    const std::set<std::string>& units, const std::set<long long>& pathIds);
    void checkOneName(const std::string& file, const std::vector<cChild>& items, const std::string& path);
    void checkMissionValues(const std::string& file, const cChild& mission);

    // Towers, their descriptions and perks (towercheck.cpp).
    struct cTowerType {
        long long world;
        const Engine::iXML* node;  // its type node in the world's tower descriptions, or null
        std::string name;          // "tower_a" .. "tower_d"
        std::string path;          // the type node's path in "game/towers.xml"
        const Engine::iXML* perks; // the world's perks, or null
    };
    void checkTowers(const std::vector<long long>& worlds);
    void checkTowerNode(const cTowerType& type, const Engine::iXML* node, const std::string& path);
    void checkTowerBurn(const Engine::iXML* burn, const std::string& path);
    void checkTowerEffectsAndSounds();
    // Shells and the towers' guns (bulletcheck.cpp).
    void checkBullets();
    void checkGunTower(const Engine::iXML* description, const std::string& descriptionPath, const Engine::iXML* node,
                       const std::string& path);
    // Bullet kinds, the launcher, kill chances and the dead units' obstacles (killrules.cpp).
    void checkBulletKinds();
    void checkFireball(const Engine::iXML* fireball, const std::string& path);
    /** A description that makes a shotgun blast or a piercing shot, which only towers fire. */
    bool isLaunchDamageBullet(const std::string& name);
    void checkLauncher(const cChild& gun);
    void checkKillChances(const Engine::iXML* node, const std::string& path);
    void checkDeadUnitObstacles();
    /** A list of one value per level, each above 0; reports it otherwise. */
    bool hasLevelsAbove0(const std::string& file, const Engine::iXML* node, const std::string& path, const wchar_t* key,
                         const std::string& name);
    // Engineers and their constructions (engineercheck.cpp).
    void checkEngineer(long long world, const Engine::iXML* description, const std::string& path);
    void checkConstruction(const Engine::iXML* construction, const std::string& path, unsigned kind);
    /** An absent value keeps its default; a present one holds only numbers that keep the rule. */
    bool checkEngineerValues(const Engine::iXML* node, const std::string& path, const wchar_t* key,
                             const cValueRule& rule);
    void checkEngineerSound(const Engine::iXML* node, const std::string& path, const wchar_t* key);
    void checkStopPoint(long long world, const std::string& file, const cChild& mission);
    void checkStopPoints();
    // Interceptors of the control towers (interceptorcheck.cpp).
    void checkInterceptors(const std::vector<long long>& worlds);
    void checkInterceptor(const Engine::iXML* entry, const std::string& path);
    const Engine::iXML* worldEntry(const std::string& file, const Engine::iXML* root, long long world,
                                   std::string* path, bool report);
    // Units, towers and shells a player can meet (reachrules.cpp).
    void checkReachable(const std::vector<long long>& worlds);

    Engine::iFileManager& m_files;
    std::vector<std::string>& m_problems;
    std::map<std::string, std::unique_ptr<Engine::cXML>> m_documents;
    std::map<std::string, std::pair<int, int>> m_images;
    /** The effects the units' deaths start by their "parts_name", to be checked against the effect lists. */
    std::set<std::string> m_partsEffects;
    /** The aircraft's lock-on effects: the aim effect starts once one has ended, so they must end. */
    std::set<std::string> m_lockOnEffects;
    /** The effects units hold ("effects"), which may loop. */
    std::set<std::string> m_carriedEffects;
    cFrame m_frame;
    /** The worlds whose towers include an engineer: their missions need a stop point. */
    std::set<long long> m_engineerWorlds;
    struct cMissionAt {
        long long world;
        std::string file;
        std::string path;
    };
    /** Missions without an extra tower place, judged once the engineers' worlds are known. */
    std::vector<cMissionAt> m_missionsWithoutPlaces;
};

} // namespace DataCheck

#pragma once

class cTowersManager;
class cEnemyManager;
class cConstructionsManager;
class cBulletsManager;
class cInterceptorsManager;

// The combat managers of the running mission; each is null while no mission
// is loaded (g_game is null) or before the mission has created it.
cTowersManager* getTowersManager();
cEnemyManager* getEnemyManager();
cConstructionsManager* getConstructionsManager();
cBulletsManager* getBulletsManager();
cInterceptorsManager* getInterceptorsManager();

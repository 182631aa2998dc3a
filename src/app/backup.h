#pragma once

#include <string>

/** Backups are made; nothing switches them off. */
extern bool g_backupEnabled;
/** The summary last handed to the platform's backup hook. */
extern std::string g_lastBackupSummary;

/** Hands the progress summary to the engine's backup hook when it changed, or always when forced. */
void runBackup(bool force);
/** "Missions: <finished>, Score: <sum of the mission scores of every world>"; empty
    without a game state or a "worlds" list. */
std::string buildBackupSummary();
bool isBackupEnabled();

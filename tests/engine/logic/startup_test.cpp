/*
 * Checks two helpers that derive names from the program path. windowClassName lower-cases the file
 * name after the last slash and adds a fixed prefix, giving empty when the path has no folder
 * part. baseFolder joins the program's folder with a subfolder.
 */
#include "logic/startup.h"

#include <gtest/gtest.h>

namespace {

TEST(StartupNames, ClassNameIsPrefixAndFileNameLowerCased)
{
    struct Case {
        const char* path;
        const wchar_t* name;
    };
    const Case cases[] = {
        {"/usr/games/game", L"braxwell_game"},
        {"/opt/Braxwell/Game.BIN", L"braxwell_game.bin"},
        {"/home/a/GAME", L"braxwell_game"}, // another folder, other case: the same program
        {"/game", L"braxwell_game"},
        {"game", L""},                      // no folder part: no single-instance check
        {"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Engine::windowClassName(c.path), c.name) << c.path;
}

TEST(StartupNames, BaseFolderIsProgramFolderAndName)
{
    EXPECT_EQ(Engine::baseFolder("/opt/Braxwell/game", ""), L"/opt/Braxwell/");
    EXPECT_EQ(Engine::baseFolder("/opt/Braxwell/game", "sub/"), L"/opt/Braxwell/sub/");
    // With no folder part, only the subfolder is left.
    EXPECT_EQ(Engine::baseFolder("game", "sub/"), L"sub/");
}

} // namespace

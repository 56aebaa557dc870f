// Screenshots that a picture test keeps under names of its own. The game
// writes its screenshots into "ScreenShot" below the user folder, so a test
// points the user folder at a run folder of its own below its screenshot
// folder and, after each shot, renames the game's file into the screenshot
// folder under the name it keeps it by.
//
// The run folder is the running test's (or, while a suite that runs as one
// process sets up, the suite's): test processes that keep screenshots in one
// folder run at once, and each empties its ScreenShot folder when it starts,
// which would take a shot from under another's feet.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/os/folders.h"

// The run folder KeptScreenshots_Start last made the user folder.
inline std::filesystem::path g_KeptScreenshotsRun;

// The user folder is a fresh run folder below `shots`; returns its
// "ScreenShot", where the game's screenshots go.
inline std::filesystem::path KeptScreenshots_Start(const std::filesystem::path& shots) {
    const auto* unit = ::testing::UnitTest::GetInstance();
    std::string name = "process";
    if (const auto* test = unit->current_test_info())
        name = std::string(test->test_suite_name()) + "." + test->name();
    else if (const auto* suite = unit->current_test_suite())
        name = suite->name();
    std::replace(name.begin(), name.end(), '/', '_');
    g_KeptScreenshotsRun = shots / "runs" / name;
    std::filesystem::remove_all(g_KeptScreenshotsRun);
    std::filesystem::create_directories(g_KeptScreenshotsRun);
    Os_SetUserFolder(g_KeptScreenshotsRun.string());
    return g_KeptScreenshotsRun / "ScreenShot";
}

// The game's last screenshot (the one named from "0...") renamed to
// shots/name.
inline void KeptScreenshots_Keep(const std::filesystem::path& shots, const std::string& name) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(g_KeptScreenshotsRun / "ScreenShot", error))
        if (entry.path().filename().string()[0] == '0') std::filesystem::rename(entry.path(), shots / name);
    EXPECT_TRUE(std::filesystem::exists(shots / name)) << name;
}

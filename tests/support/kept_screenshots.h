// Screenshots that a picture test keeps under names of its own: the game
// writes its screenshots into "ScreenShot" below the user folder, so a test
// points the user folder at its screenshot folder and, after each shot,
// renames the game's file to the name it keeps it under.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/os/folders.h"

// The user folder is the screenshot folder, its "ScreenShot" emptied.
inline void KeptScreenshots_Start(const std::filesystem::path& shots) {
    std::filesystem::remove_all(shots / "ScreenShot");
    Os_SetUserFolder(shots.string());
}

// The game's last screenshot (the one named from "0...") renamed to
// shots/name.
inline void KeptScreenshots_Keep(const std::filesystem::path& shots, const std::string& name) {
    for (const auto& entry : std::filesystem::directory_iterator(shots / "ScreenShot"))
        if (entry.path().filename().string()[0] == '0') std::filesystem::rename(entry.path(), shots / name);
    EXPECT_TRUE(std::filesystem::exists(shots / name)) << name;
}

// Where the game reads its data and where it writes the player's files.
// Game data (the pack folder "d" and loose files) lives in the game folder;
// everything the game writes (settings, saves, replays, screenshots) lives in
// the user folder, $XDG_DATA_HOME/talvorin by default.
#pragma once
#include <string>

void Os_SetGameFolder(const std::string& path);
const std::string& Os_GameFolder();

void Os_SetUserFolder(const std::string& path);
// Resolves the default on first use; never empty.
const std::string& Os_UserFolder();

// Creates a folder and its parents; true when it exists afterwards.
bool Os_MakeFolders(const std::string& path);

// Creates the folder when needed and tries a file in it; true when the game
// can write there.
bool Os_FolderIsWritable(const std::string& path);

// The path as the player should read it in a message: absolute and without
// "." or ".." parts.
std::string Os_AbsolutePath(const std::string& path);

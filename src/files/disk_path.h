// Game paths on a Linux disk.
//
// The game names files with Windows paths relative to its folder ("d\x.idx",
// "Save\zevor.ini", "./winsave/_save_playtime.dat"). Here '\' and '/' are both
// separators and '/' is used on disk; "." parts are dropped and ".." parts go
// up a level but never above the folder the path is rooted in.
//
// Which folder a relative path is rooted in:
// - every write (file creation, folder creation) goes to the user folder;
// - a read of a path whose first part is one of the game's writable folders
//   ("Save", "winsave", "Replay", "ScreenShot", compared without regard to
//   case) also goes to the user folder, so the game reads back what it wrote;
// - every other read goes to the game folder.
// Absolute paths stay where they are (tools and tests use them).
//
// Windows found files without regard to letter case, and the data names the
// same folder in different cases, so every component that does not exist as
// spelt is matched against its folder's listing without regard to case.
#pragma once
#include <string>
#include <string_view>

enum class DiskPathUse { Read, Write };

// True when the path's first part is one of the game's writable folders.
bool DiskPath_IsUserPath(std::string_view gamePath);

// The disk path for a game path: existing components matched without regard
// to case, missing ones kept as spelt.
std::string DiskPath_Locate(std::string_view gamePath, DiskPathUse use);

enum class DiskEntryKind { None, File, Directory };
DiskEntryKind DiskPath_Kind(const std::string& diskPath);

// Forgets cached folder listings (tests that rebuild a folder in place).
void DiskPath_ForgetListings();

// Turns a player-supplied name into a safe file-name part: separators, control
// bytes and the characters Windows refuses become '_', runs of dots cannot form
// "." or "..", and an empty name becomes "_". Every file name built from a
// player or peer name must go through this.
std::string DxFile_SafeFileName(std::string_view name);

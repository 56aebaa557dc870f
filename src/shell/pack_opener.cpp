/*
 * Checks the game folder, then its "d" folder, and registers the packs only when both exist, so
 * the message names the first thing that is wrong.
 */
#include "shell/pack_opener.h"

#include "files/disk_path.h"
#include "files/pack_folder.h"
#include "files/pack_index.h"
#include "platform/os/folders.h"

bool Shell_OpenPackIndex(std::string* problem) {
    // Starting from an empty index lets opening be repeated.
    PackIndex_Clear();
    const std::string where = "the game folder \"" + Os_AbsolutePath(Os_GameFolder()) + "\"";
    std::string what;
    if (DiskPath_Kind(Os_GameFolder()) != DiskEntryKind::Directory) {
        what = where + " does not exist";
    } else if (DiskPath_Kind(DiskPath_Locate("d", DiskPathUse::Read)) != DiskEntryKind::Directory) {
        what = "there is no pack folder \"d\" in " + where;
    } else if (PackFolder_Register("d", &what)) {
        return true;
    } else {
        // PackFolder_Register has put its reason in what; only the place is added.
        what += " in " + where;
    }
    *problem = "talvorin: " + what + "; choose the folder that holds the pack folder \"d\" with --game-dir DIR";
    return false;
}

void Shell_ClosePackIndex() { PackIndex_Clear(); }

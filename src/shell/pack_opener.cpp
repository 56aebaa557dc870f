#include "shell/pack_opener.h"

#include "files/pack_folder.h"
#include "files/pack_index.h"

bool Shell_OpenPackIndex() {
    PackIndex_Clear();
    return PackFolder_Register("d");
}

void Shell_ClosePackIndex() { PackIndex_Clear(); }

#include "shell/pack_opener.h"

bool Shell_OpenPackIndex() { return true; }

void Shell_ClosePackIndex() {}

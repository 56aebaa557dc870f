// Fuzz target over the icon layout reader: any text read as a layout.
#include <string>

#include "files/ini_file.h"
#include "gfx/icon_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CIniFile ini;
    ini.Attach(text.c_str());
    IconLayoutList list;
    IconLayout_Read(&list, ini);
    if (list.size() > size_t(kIconLayoutMaxSections)) __builtin_trap();
    return 0;
}

#include "online/res/net_pattern_slot.h"

#include "files/dx_file.h"
#include "files/file_text.h"
#include "sprite/pat_file.h"

std::vector<uint8_t> NetPattern_ReadFile(const char* path) {
    const std::string name = PAniData_FileName(path);
    // The online menus do without a pattern that is not there, and say
    // nothing of it; only a file that is there and reads short is logged.
    if (!DxFile_Exists(name.c_str())) return {};
    FileText file;
    if (!file.Load(name.c_str())) return {};
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.Data());
    return {bytes, bytes + file.Size()};
}

bool NetPatternSlot::Install(const std::vector<uint8_t>& bytes) {
    Unload();
    data.Reset();
    if (!bytes.empty()) data.Adopt(PAniData_ParseMemory(bytes.data(), bytes.size(), true));
    loaded = true;
    return data.record != nullptr;
}

void NetPatternSlot::Unload() {
    if (loaded) data.Free();
    loaded = false;
}

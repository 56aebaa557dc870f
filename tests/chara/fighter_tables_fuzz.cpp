// libFuzzer entry: any bytes as a fighter's command script (first byte 0) or
// CPU table script (first byte 1). The readers walk whatever tables the
// script leaves behind: arrays where tables belong, strings where numbers
// belong, commands in no known notation. A load either refuses or gives a
// list that can be searched and released.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "chara/cpu/cpu_com_data.h"
#include "files/disk_path.h"
#include "files/dx_file.h"
#include "files/pack_index.h"
#include "platform/os/folders.h"
#include "script/skill_command_list.h"
#include "script/squirrel_host.h"

namespace {

// The CPU tables are read from "global_com_tmp", which the base script's
// delete function removes once read.
constexpr const char* kComBase =
    "function ComBase_GlobalComTmp_Delete() { ::getroottable().rawdelete(\"global_com_tmp\"); }\n";

// The command list reads its script through the file layer, so each input
// is written into a game folder of this process's own.
const std::filesystem::path& GameFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path made =
            std::filesystem::temp_directory_path() / ("fighter_tables_fuzz." + std::to_string(::getpid()));
        std::filesystem::create_directories(made / "data");
        Os_SetGameFolder(made.string());
        PackIndex_Clear();
        for (int slot = 0; slot < kDxFileSearchSlots; ++slot) DxFile_SetSearchPath(slot, "");
        return made;
    }();
    return folder;
}

void ReadCommandScript(const uint8_t* data, size_t size) {
    {
        std::ofstream out(GameFolder() / "data" / "fuzz_cmd.txt", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    DiskPath_ForgetListings();
    CSquirrel host;
    CBtlSkillCommandList list;
    if (list.Load(&host, "./data/fuzz_cmd.txt", "FUZZ_CommandTable")) list.FindByName("Fireball");
}

void ReadCpuTable(const uint8_t* data, size_t size) {
    CSquirrel host;
    host.LoadScriptBuffer(kComBase, int32_t(std::char_traits<char>::length(kComBase)), "_com_base_");
    CBtlComFile file;
    file.LoadFromBuffer(&host, reinterpret_cast<const char*>(data), int32_t(size));
    file.Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    if (data[0] == 0)
        ReadCommandScript(data + 1, size - 1);
    else if (data[0] == 1)
        ReadCpuTable(data + 1, size - 1);
    return 0;
}

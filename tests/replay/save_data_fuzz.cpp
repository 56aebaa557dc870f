// Feeds the save readers whatever a damaged or forged file could hold: the
// first byte picks the reader (a record file, the network block, SYS-DATA),
// the second the record or the file version. No reader may read past its
// input, and whatever it refuses must leave defaults that pass the checks.
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/folders.h"
#include "replay/save/net_save_block.h"
#include "replay/save/net_save_texts.h"
#include "shell/settings_file.h"
#include "replay/save/save_records.h"
#include "replay/save/system_save.h"
#include "training/training_settings.h"

namespace {
std::vector<uint8_t> g_image;

void Check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The SYS-DATA reader re-checks the record sections, which may rewrite
    // record files: they go to a folder of the fuzzer's own.
    std::string folder = (std::filesystem::temp_directory_path() / "talvorin-save-fuzz-XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    Os_SetUserFolder(folder);
    SaveDataFiles_Reset();
    TrainingSettings_Reset();
    SystemSave_Reset();
    g_image.resize(kSystemSaveBytes);
    SystemSave_Build(g_image.data());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t pick = data[0];
    const uint8_t detail = data[1];
    // A copy of exactly the input's length, so a read past it is seen.
    const std::vector<uint8_t> input(data + 2, data + size);
    switch (pick % 3) {
    case 0: {
        const SaveRecordId id = SaveRecordId(detail % kSaveRecordCount);
        SaveDataFiles_Reset();
        SaveRecord_TakeBytes(id, input.data(), input.size());
        if (!SaveRecord_Check(id)) {
            SaveRecord_SetDefaults(id);
            Check(SaveRecord_Check(id));
        }
        break;
    }
    case 1: {
        bool passed = false;
        NetSaveData_Read(int32_t(detail), input.data(), input.size(), &passed);
        if (!passed) Check(g_NetSaveData.wordC3 == -1 && g_NetSaveData.wordD1 == -1);
        // The player-match texts of every language, read as the menus read
        // them: never past their 128 bytes, whatever the file left there.
        for (int32_t language = 0; language < kNetLanguageCount; ++language) {
            g_DisplaySettings.Language = language;
            for (NetSaveTextSlot slot : {kNetSaveKeyword, kNetSaveRoomName, kNetSaveComment})
                Check(NetSaveText_Read(slot).size() <= kNetTextBytes);
        }
        break;
    }
    default: {
        Check(!SystemSave_Apply(input.data(), input.size()) || input.size() >= kSystemSaveBytes);
        // The input laid over a good file at a place the second byte picks.
        std::vector<uint8_t> image = g_image;
        const size_t at = std::min(kSystemSaveBytes, size_t(detail) * (kSystemSaveBytes / 256));
        std::copy_n(input.begin(), std::min(input.size(), kSystemSaveBytes - at), image.begin() + ptrdiff_t(at));
        SystemSave_Apply(image.data(), image.size());
        Check(SystemSave_Settings()[kSysSettingLanguage] < 9);
        break;
    }
    }
    return 0;
}

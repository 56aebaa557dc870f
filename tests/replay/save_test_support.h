// A save-data fixture: a user folder of its own, every save record and the
// system save at their start values, and the flow's questions answered by
// the test.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/disk_file.h"
#include "menu/system_setting_record.h"
#include "platform/os/folders.h"
#include "playercard/record/player_result.h"
#include "platform/store/store_user.h"
#include "replay/save/save_data_services.h"
#include "replay/save/save_records.h"
#include "replay/save/system_save.h"
#include "replay/save/system_save_access.h"
#include "replay/save/system_save_flow.h"
#include "scene/scene_message_dlg.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "training/training_settings.h"

class SaveDataTest : public testing::Test {
protected:
    void SetUp() override {
        Os_SetUserFolder(user.Path().string());
        StoreUser_Reset();
        SaveDataFiles_Reset();
        TrainingSettings_Reset();
        // The options own the settings record's factory values.
        SaveDataServices services;
        services.settingsDefaults = SystemSettingRecord_Defaults;
        SaveData_SetServices(services);
        SystemSaveAccess_Reset();
        PlayerResult_InitAll();  // the profile block as start-up leaves it
        SaveDataFlow_Init();
        SaveDataFlow_SetAutoAnswer(false);
    }
    void TearDown() override {
        DiskFile_SetFaultHook(nullptr);
        SaveDataFlow_Release();
    }

    static std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
        return ReadFileBytes<std::vector<uint8_t>>(path);
    }
    static void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::filesystem::path RecordPath(SaveRecordId id) const {
        return user / "winsave" / std::filesystem::path(SaveRecord_Format(id).fileName).filename();
    }
    std::filesystem::path SysDataPath() const {
        return user / "Save" / ("{" + std::to_string(StoreUser_Id()) + "}") / "SYS-DATA";
    }
    // The file a fresh game would write.
    static std::vector<uint8_t> BuiltImage() {
        std::vector<uint8_t> image(kSystemSaveBytes);
        SystemSave_Build(image.data());
        return image;
    }
    // Steps the flow until it is idle; answers each question with the next
    // of `answers` (2 first button, 1 second). The states it went through.
    std::vector<int32_t> RunFlow(std::vector<int32_t> answers = {}) {
        for (int32_t frame = 0; frame < 2000 && SaveDataFlow_IsBusy(); ++frame) {
            CSceneMessageDlg* dialog = SaveDataFlow_Dialog();
            const bool asking = dialog->kind == kDlgButtonsYesNo && dialog->phase == kDlgPhaseInput &&
                                dialog->result == kDlgResultNone;
            if (asking) {
                if (answers.empty()) break;
                dialog->result = answers.front();
                answers.erase(answers.begin());
            }
            SaveDataFlow_Step();
        }
        return SaveDataFlow_Trail();
    }

    const TempFolder user{"talvorin-save"};
};

// The extra string keys follow a language change on the staged sample game:
// the tutorial's start-up reads them in the language of start-up and hands
// the language reload its entry, and the reload's loader reads them again in
// the language now selected.
#include <gtest/gtest.h>

#include <string>

#include "boot/boot_services.h"
#include "boot/language_reload_scene.h"
#include "boot/wakeup_load.h"
#include "files/dx_file.h"
#include "files/lang_path.h"
#include "files/string_list.h"
#include "gfx/fonts/font_test_support.h"
#include "gfx/gfx_fixture.h"
#include "script/battle_script_vm.h"
#include "support/temp_folder.h"
#include "systext/replace_system_words.h"
#include "tutorial/ex_string_keys.h"
#include "tutorial/lesson_data_set.h"
#include "tutorial/tutorial_shell_hooks.h"

namespace {

class LanguageReloadKeysTest : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        UseStagedGame(user.Path().string(), TALVORIN_STAGED_GAME);
    }
    void TearDown() override {
        WakeupResources_Release();
        ReplaceWords_ClearAll();
        ExStringKeys_List().Clear();
        Boot_SetServices(BootServices{});
        TutorialData_SetServices(TutorialDataServices{});
        BtlScriptVm_SetFamily(BtlScriptFamily_SqFunc, nullptr);
        for (int slot = 0; slot < kDxFileSearchSlots; ++slot) DxFile_SetSearchPath(slot, "");
        RecordingDeviceTest::TearDown();
    }

    TempFolder user{"talvorin-reload-keys"};
};

TEST_F(LanguageReloadKeysTest, TheReloadReadsTheKeysInTheNewLanguage) {
    LangPath_SelectLanguage(0);
    Tutorial_ShellHooks().loadGlobalResources();
    const std::string japanese = ExStringKeys_Resolve("/tuto_walk");
    EXPECT_NE(japanese, "*");
    EXPECT_NE(japanese, "Walking");

    LangPath_SelectLanguage(1);
    CReloadLanguageResourceThread loader;
    loader.Body();
    EXPECT_EQ(loader.status, 1);
    EXPECT_STREQ(ExStringKeys_Resolve("/tuto_walk"), "Walking");
}

}  // namespace

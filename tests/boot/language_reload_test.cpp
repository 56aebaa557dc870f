// The language reload on the sample game: the system messages are read
// again in the settings' language when the game folder has it (Japanese and
// English), stay in the start-up language when it has not (French), and the
// scene goes on to the boot sequence or, without the boot variant, to the
// title.
#include "boot_test_support.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "boot/language_reload_scene.h"
#include "boot/scene_requests.h"
#include "boot/wakeup_load.h"
#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "shell/settings_file.h"

namespace {

// The first system message of a language folder of the sample data.
std::string FirstMessage(const char* folder) {
    std::ifstream in(std::string(TALVORIN_SAMPLE_DATA) + "/" + folder + "/System/str_jp/SystemMessage.csv",
                     std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const size_t start = text.find(',') + 1;
    return text.substr(start, text.find_first_of("\r\n", start) - start);
}

class LanguageReloadTest : public BootDeviceTest {
protected:
    void TearDown() override {
        LanguageReload_Reset();
        g_DisplaySettings = DisplaySettings{};
        BootDeviceTest::TearDown();
    }
};

TEST_F(LanguageReloadTest, TheTextsAreReadAgainInTheSettingsLanguageOrStayInTheStartUpOne) {
    const std::string english = FirstMessage("en");
    const std::string japanese = FirstMessage("jp");
    ASSERT_FALSE(english.empty());
    ASSERT_NE(english, japanese);
    const struct {
        const char* name;
        int32_t language;
        int32_t entered;
        int32_t readIn;
        const std::string& message;
        int32_t scene;
        int32_t titleReturn;
    } cases[] = {
        {"Japanese from the wake-up scene", 0, kEnteredLoadingThenBoot, 0, japanese, kSceneBoot, 0},
        {"French, which the sample has no texts for", 5, kEnteredLoadingThenBoot, 1, english, kSceneBoot, 0},
        {"English without the boot variant", 1, kEnteredJust, 1, english, kSceneTitle, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseSampleGame();
        LangPath_StartUp();
        GlobalResources_Load();
        ASSERT_EQ(WakeupData_Load(), 1);
        WakeupData_Finish();
        ASSERT_NE(SysMessage_Get(0), nullptr);
        EXPECT_EQ(SysMessage_Get(0), english) << "the wake-up load reads the store language's texts";

        g_DisplaySettings.Language = c.language;
        Scene_Change(kSceneLoading, c.entered);
        // The frames give the loader its turn; their number has no bearing on the result.
        for (int frame = 0; frame < 20000 && g_SceneState.scene == kSceneLoading; ++frame) {
            SceneProc_LanguageReload();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(g_SceneState.scene, c.scene);
        EXPECT_EQ(g_SceneEntered, kEnteredJust);
        EXPECT_EQ(g_SceneState.titleReturnValue, c.titleReturn);
        EXPECT_EQ(g_LanguageReloadScene.result, 1);
        EXPECT_EQ(g_LanguageReloadScene.language, c.readIn);
        ASSERT_NE(SysMessage_Get(0), nullptr);
        EXPECT_EQ(SysMessage_Get(0), c.message);
        EXPECT_NE(BMFont_GetReplaceWordList(), nullptr) << "the fonts replace words again";
        EXPECT_EQ(g_WakeupResources.monitorLoaded, 1);
        EXPECT_EQ(g_DisplaySettings.Language, c.language) << "the player's choice is kept";
        GlobalResources_Release();
        SceneState_Reset();
    }
}

}  // namespace

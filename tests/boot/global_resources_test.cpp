// The global resources and the wake-up load on a headless device: the sample
// game loads whole and enters the wake-up scene; files that are missing or
// broken get their fallbacks; tool mode loads only the shell's lists; the
// release leaves nothing behind and may run twice.
#include "boot_test_support.h"

#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "boot/global_resources.h"
#include "boot/wakeup_load.h"
#include "gfx/bm_font.h"
#include "gfx/debug_text.h"
#include "scene/sys_string.h"
#include "shell/app_options.h"
#include "shell/scene_state.h"
#include "stage/fbx_shader_record.h"
#include "talk/talk_ini_cache.h"

namespace {

// Loads the global resources and the wake-up data the way the boot does, then checks the globals
// they fill. The version parser is tested alone first. The device tests then load the sample game,
// small packs with one file changed, and the sample game in tool mode. GlobalResources_Load comes
// before WakeupData_Load, and GlobalResources_Release undoes both, so each load here is paired
// with a release.
TEST(BattleVersionTest, TextGivesTheTripleOrZeros) {
    // The last digit is the patch, the one before it the minor and the rest the major, so 1234
    // gives 12, 3, 4. The highest number taken is 9999; larger or negative ones give zeros.
    // Reading stops at the first character that is no digit, so 12x counts as 12 and gives 0, 1,
    // 2.
    const struct {
        const char* text;
        int32_t major, minor, patch;
    } cases[] = {
        {"123", 1, 2, 3},    {"1234", 12, 3, 4}, {"100", 1, 0, 0}, {"7", 0, 0, 7}, {"99999", 0, 0, 0},
        {"9999", 99, 9, 9},  {"", 0, 0, 0},      {"abc", 0, 0, 0}, {"-5", 0, 0, 0}, {"99999999999999999999", 0, 0, 0},
        {"12x", 0, 1, 2},
    };
    for (const auto& c : cases) {
        const NetBattleVersion v = BattleVersion_Parse(c.text);
        EXPECT_EQ((std::vector<int32_t>{v.major, v.minor, v.patch}), (std::vector<int32_t>{c.major, c.minor, c.patch}))
            << '"' << c.text << '"';
    }
}

// Gives an empty string when the file cannot be opened, so callers have to check for that.
std::string SampleFile(const char* path) {
    std::ifstream in(std::string(TALVORIN_SAMPLE_DATA) + "/" + path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(BootDeviceTest, TheSampleGameLoadsWholeAndEntersTheWakeUpScene) {
    UseSampleGame();
    GlobalResources_Load();
    EXPECT_EQ(g_GlobalResourcesLoaded, 1);
    EXPECT_EQ((std::vector<int32_t>{g_NetBattleVersion.major, g_NetBattleVersion.minor, g_NetBattleVersion.patch}),
              (std::vector<int32_t>{1, 0, 0}));
    EXPECT_EQ(g_FbxShader.loaded, 1) << "the converted-scene effect compiles";
    EXPECT_EQ(g_SceneState.scene, kSceneWakeUp);
    EXPECT_EQ(g_SceneEntered, kEnteredJust);
    EXPECT_EQ(DebugDrawList_Get()->layerCount, 10);
    EXPECT_EQ(g_OverlayList.layerCount, 4);
    EXPECT_STREQ(SysString_Get(kSysStrYes), "Yes") << "the first dialog already has its button words";
    EXPECT_EQ(g_NowLoading.loaded, 1) << "the loading screens have their spinner from the wake-up on";
    EXPECT_NE(g_NowLoading.animations.GetAnime("data"), nullptr);

    EXPECT_EQ(WakeupData_Load(), 1);
    WakeupData_Finish();
    EXPECT_EQ(g_NetBootText, "Connecting to the network service...");
    // Find gives -1 for a layout that is not cached. Without this check, the comparison below
    // would also hold if both sides were -1.
    EXPECT_GE(g_TalkIniCache.Current(), 0);
    EXPECT_EQ(g_TalkIniCache.Current(), g_TalkIniCache.Find(kArcadeTalkMessageConfig))
        << "the arcade layout is the current one";
    // The other layout has to be cached too, although it is not the current one.
    EXPECT_GE(g_TalkIniCache.Find(kTalkMessageConfig), 0);
    EXPECT_EQ(g_WakeupResources.monitorLoaded, 1);
    EXPECT_NE(g_WakeupResources.systemVoice, nullptr);
    EXPECT_NE(BMFont_GetReplaceWordList(), nullptr) << "the fonts replace words once the wake-up load is done";

    // The second round releases what is already released and must find the same empty state. The
    // fixture's TearDown then releases once more.
    for (int run = 0; run < 2; ++run) {
        GlobalResources_Release();
        EXPECT_EQ(g_GlobalResourcesLoaded, 0) << run;
        EXPECT_EQ(g_FbxShader.effect, nullptr) << run;
        EXPECT_EQ(g_WakeupResources.monitor, nullptr) << run;
        EXPECT_EQ(g_WakeupResources.systemVoice, nullptr) << run;
        EXPECT_EQ(g_TalkIniCache.Find(kArcadeTalkMessageConfig), -1) << run;
        EXPECT_EQ(BMFont_GetReplaceWordList(), nullptr) << run;
        EXPECT_EQ(g_OverlayList.layerCount, 0) << run;
        EXPECT_EQ(g_NowLoading.loaded, 0) << run;
        EXPECT_TRUE(g_NowLoading.animations.animations.empty()) << run;
    }
}

TEST_F(BootDeviceTest, MissingOrBrokenFilesGetTheirFallbacks) {
    const std::string effect = SampleFile("Shader/fbxshader.txt");
    // Without the real effect text, the rows that expect a loaded shader would fail for a reason
    // that has nothing to do with the loader.
    ASSERT_FALSE(effect.empty());
    // The files each row starts from. Of the boot text only the first cell of the first row is
    // used, so the expected text is "Boot text" without the second cell or row two.
    const std::map<std::string, std::string> good = {
        {kBattleVersionFile, "123"},
        {kFbxShaderFile, effect},
        {kNetBootTextFile, "Boot text,second cell\r\nrow two\r\n"},
    };
    struct Expected {
        std::vector<int32_t> version;
        int32_t shaderLoaded;
        std::string bootText;
    };
    const struct {
        const char* name;
        const char* path;
        // A missing file and an empty one are separate cases: nullopt takes the file out of the
        // pack, while an empty string keeps it there with no content.
        std::optional<std::string> content;  // nullopt: the file is missing
        Expected expected;
    } cases[] = {
        {"all good", nullptr, {}, {{1, 2, 3}, 1, "Boot text"}},
        {"version 1234", kBattleVersionFile, "1234", {{12, 3, 4}, 1, "Boot text"}},
        {"version out of range", kBattleVersionFile, "99999", {{0, 0, 0}, 1, "Boot text"}},
        {"version empty", kBattleVersionFile, "", {{0, 0, 0}, 1, "Boot text"}},
        {"version missing", kBattleVersionFile, std::nullopt, {{0, 0, 0}, 1, "Boot text"}},
        {"effect missing", kFbxShaderFile, std::nullopt, {{1, 2, 3}, 0, "Boot text"}},
        {"effect broken", kFbxShaderFile, "[technique X]\npass Nowhere Nothing\n", {{1, 2, 3}, 0, "Boot text"}},
        {"boot text missing", kNetBootTextFile, std::nullopt, {{1, 2, 3}, 1, ""}},
        {"boot text empty", kNetBootTextFile, "", {{1, 2, 3}, 1, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> files = good;
        if (c.path) {
            if (c.content) files[c.path] = *c.content;
            else files.erase(c.path);
        }
        // Each call builds a new numbered game folder, so a file left out of this row cannot be
        // found in an earlier row's pack.
        UsePack(files);
        GlobalResources_Load();
        // The boot text is expected right after this load, without a call to WakeupData_Finish.
        WakeupData_Load();
        const Expected got = {{g_NetBattleVersion.major, g_NetBattleVersion.minor, g_NetBattleVersion.patch},
                              g_FbxShader.loaded,
                              g_NetBootText};
        EXPECT_EQ(got.version, c.expected.version);
        EXPECT_EQ(got.shaderLoaded, c.expected.shaderLoaded);
        // The loaded flag and the effect pointer must agree, also when the effect is present but
        // does not compile.
        EXPECT_EQ(got.shaderLoaded != 0, g_FbxShader.effect != nullptr);
        EXPECT_EQ(got.bootText, c.expected.bootText);
        GlobalResources_Release();
    }
}

// The debug draw list gets its 10 layers just as in a full load, but the shader, the boot text and
// the monitor stay unloaded.
TEST_F(BootDeviceTest, ToolModeMakesOnlyTheShellsListsAndStaysInTheStartScene) {
    UseSampleGame();
    g_ToolMode = 1;
    GlobalResources_Load();
    WakeupData_Load();
    // Tool mode is a global that the fixture does not reset. Left on, it would cut short the loads
    // of later tests.
    g_ToolMode = 0;
    // A full load would have changed to the wake-up scene, so the start value shows that no scene
    // change took place.
    EXPECT_EQ(g_SceneState.scene, kSceneBattle) << "the start value";
    EXPECT_EQ(g_SceneEntered, kEnteredNone);
    EXPECT_EQ(DebugDrawList_Get()->layerCount, 10);
    EXPECT_EQ(g_FbxShader.loaded, 0);
    EXPECT_EQ(g_NetBootText, "") << "the wake-up load does nothing in tool mode";
    EXPECT_EQ(g_WakeupResources.monitor, nullptr);
    GlobalResources_Release();
}

}  // namespace

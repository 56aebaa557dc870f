// The online text entry and the common dialog's two forms in the running
// game. Until the online screens exist, the test stands in for the one that
// owns them: over the main menu it opens the online menus' first text entry,
// holds an input level while it runs (so the menu beneath hears nothing, as
// it would under an online screen), polls it every frame, shows row 97 when
// a text is refused, and steps and draws the common dialog. A person types
// on the keyboard through the scripted input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "input/input_lock.h"
#include "menu/main_menu.h"
#include "net/dialog/net_common_dialog.h"
#include "shell/frame_step.h"
#include "online/dialogs/ime_dialog.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kScreenLevel = 50;
constexpr int32_t kDialogLevel = 100;
constexpr int32_t kDialogLayer = 1100;

// The stand-in screen.
struct EntryScreen {
    CNetworkMenuImeDialog& entry = NetMenuImeDialog_Get(0);
    bool holdsLevel = false;

    void Open(const std::string& text) {
        ASSERT_TRUE(entry.Open(text, true));
        PadInputLock_Push(kScreenLevel);
        holdsLevel = true;
    }
    void Frame() {
        entry.Poll();
        if (holdsLevel && entry.state == kNetImeFinished) {
            PadInputLock_Remove(kScreenLevel);
            holdsLevel = false;
            if (entry.result == kNetImeRefused) NetCommonDlg_Open(kNetImeRefusedDialogRow, kDialogLayer, kDialogLevel);
        }
        NetCommonDlg_Update();
        NetCommonDlg_Draw();
    }
};

// A key press as a person makes it: down for two frames, then up for two.
std::string Typed(const std::string& keys) {
    std::string script;
    int32_t frame = 1;
    for (const char c : keys) {
        std::string key = c == ' ' ? "Space" : std::string(1, char(std::toupper(static_cast<unsigned char>(c))));
        if (std::isupper(static_cast<unsigned char>(c))) key = "Left_Shift " + key;
        script += std::to_string(frame) + " key " + key + "\n" + std::to_string(frame + 2) + " key -\n";
        frame += 4;
    }
    return script;
}

void Type(GameRun& game, const std::string& keys) {
    game.Input(Typed(keys));
    for (size_t i = 0; i < keys.size() * 4 + 2; ++i) game.Step();
}

// Frames run undrawn, as the game's --no-draw does, except a screenshot's.
void Shoot(GameRun& game) {
    g_FrameLoop.skipAlways = kSkipNone;
    game.Screenshot();
    game.Step();
    g_FrameLoop.skipAlways = kSkipDrawAndPace;
}

void PressKey(GameRun& game, const std::string& key) {
    game.Input("1 key " + key + "\n3 key -\n");
    for (int32_t i = 0; i < 4; ++i) game.Step();
}

TEST(OnlineTextEntry, APersonTypesARoomNameOverTheMainMenuAndTheCommonDialogShowsBothForms) {
    const TempFolder temp{"talvorin-text-entry"};
    const fs::path user = temp.Path() / "user";
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR);
    fs::remove_all(shots);
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(game.WalkToMainMenu("key J"));
        NetCommonDlg_EnsureLoaded();
        EntryScreen screen;
        game.EachFrame([&] { screen.Frame(); });

        // "Room 1", then Enter.
        screen.Open("");
        Type(game, "Room 1");
        EXPECT_STREQ(screen.entry.GetText(), "Room 1");
        EXPECT_EQ(screen.entry.state, kNetImeRunning);
        PressKey(game, "Return");
        EXPECT_EQ(screen.entry.result, kNetImeAccepted);
        EXPECT_EQ(screen.entry.acceptedText, "Room 1");
        EXPECT_EQ(g_SceneState.scene, kSceneMainMenu);
        EXPECT_EQ(MainMenu_State(), kMainMenuInput) << "the menu beneath heard none of it";

        // The sample's banned word is refused with row 97, which decide closes.
        screen.Open("");
        Type(game, "nope");
        PressKey(game, "Return");
        EXPECT_EQ(screen.entry.result, kNetImeRefused);
        EXPECT_EQ(screen.entry.acceptedText, "");
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetImeRefusedDialogRow);
        ASSERT_NE(NetCommonDlg_Scene(), nullptr);
        EXPECT_EQ(NetCommonDlg_Scene()->lines,
                  (std::vector<std::string>{"This text cannot be used.", "Please enter another one."}));
        ASSERT_TRUE(game.StepUntil([] { return NetCommonDlg_IsShown(); }, 30));
        PressKey(game, "J");
        EXPECT_EQ(NetCommonDlg_Scene()->result, kDlgResultAccepted);
        EXPECT_FALSE(NetCommonDlg_IsOpen());
        NetCommonDlg_Close();

        // Escape cancels.
        screen.Open("Room 1");
        PressKey(game, "Escape");
        EXPECT_EQ(screen.entry.result, kNetImeCancelled);
        EXPECT_EQ(g_SceneState.scene, kSceneMainMenu);

        // A screen-side notice at full show over the menu.
        CCompatibleDialog& display = NetCommonDlg_Display();
        CompatibleDialogRequest notice;
        notice.kind = kCompatibleScreenSide;
        notice.buttonKind = kNetDlgNoMenu;
        notice.top = 20;
        notice.lines = {"Room 1 is open.", "Players can join it now."};
        notice.layer = kDialogLayer;
        display.Open(notice);
        ASSERT_TRUE(game.StepUntil([&] { return display.IsShown(); }, 30));
        Shoot(game);
        EXPECT_TRUE(display.StartClose());
        ASSERT_TRUE(game.StepUntil([&] { return !display.active; }, 30));
        NetCommonDlg_Close();

        // A yes/no question of the common dialog.
        NetCommonDlg_OpenText(kNetDlgYesNo, "Leave Room 1?\r\nThe other players stay in it.", -1, 2, 0, kDialogLayer);
        ASSERT_TRUE(game.StepUntil([] { return NetCommonDlg_IsShown(); }, 30));
        Shoot(game);
        NetCommonDlg_Close();
        game.EachFrame(nullptr);
        g_FrameLoop.skipAlways = kSkipNone;
    });
    EXPECT_EQ(status, 0);
    std::vector<fs::path> files;
    for (const auto& file : fs::directory_iterator(user / "ScreenShot")) files.push_back(file.path());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 2u);
    fs::create_directories(shots);
    fs::copy_file(files[0], shots / "screen_side_notice.png");
    fs::copy_file(files[1], shots / "yes_no_dialog.png");
}

}  // namespace

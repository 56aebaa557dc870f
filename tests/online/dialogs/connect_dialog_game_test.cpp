// The connect dialog in the running game with the lobby service stopped.
// Until the screens that go online exist, the test stands in for one: over
// the main menu it starts the connect dialog and steps and draws it every
// frame, as such a screen would. The sign-in's failure row shows and says
// what failed; the player answers it with the keyboard, the network closes
// and the dialog is done. (The operation's rows hold no input level, so the
// main menu beneath, which no online screen would leave running, hears the
// answer too.)
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "lobby_service/lobby_server.h"
#include "menu/main_menu.h"
#include "net/dialog/net_common_dialog.h"
#include "online/dialogs/connect_dialog.h"
#include "shell/frame_step.h"
#include "support/game_run.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Frames run undrawn, as the game's --no-draw does, except a screenshot's.
void Shoot(GameRun& game) {
    g_FrameLoop.skipAlways = kSkipNone;
    game.Screenshot();
    game.Step();
    g_FrameLoop.skipAlways = kSkipDrawAndPace;
}

bool StepUntilPaced(GameRun& game, const std::function<bool()>& done, int32_t limit) {
    return game.StepUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return done();
        },
        limit);
}

TEST(ConnectDialogGame, WithTheLobbyServiceStoppedTheSignInFailureShowsAndTheNetworkCloses) {
    const TempFolder temp{"talvorin-connect-dialog"};
    const fs::path user = temp.Path() / "user";
    // A service that ran on this port and was stopped.
    uint16_t port = 0;
    {
        LobbyServer server;
        std::string error;
        ASSERT_TRUE(server.Start(LobbyServerConfig{"127.0.0.1", 0, (temp.Path() / "lobby.db").string()}, &error))
            << error;
        port = server.Port();
        server.Stop();
    }
    setenv("TALVORIN_LOBBY_SERVICE", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
    setenv("TALVORIN_USER_NUMBER", "1", 1);
    setenv("TALVORIN_PERSONA_NAME", "Online Tester", 1);
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(game.WalkToMainMenu("key J"));
        CNetworkConnectDialog& dialog = NetConnectDialog_Get();
        game.EachFrame([&] {
            dialog.Update();
            dialog.Draw();
        });
        dialog.Start(0);
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRowSigningIn);
        // The failure row shows once the service does not answer.
        ASSERT_TRUE(StepUntilPaced(
            game,
            [] {
                const int32_t row = NetCommonDlg_CurrentRow();
                return NetCommonDlg_IsShown() && row != kNetRowSigningIn && row != 0;
            },
            kNetLogInLimitFrames + 300));
        const int32_t row = NetCommonDlg_CurrentRow();
        EXPECT_EQ(row, NetOperation_SignInRow(-9998)) << "the lobby service did not answer";
        ASSERT_NE(NetCommonDlg_Scene(), nullptr);
        const std::vector<std::string>& lines = NetCommonDlg_Scene()->lines;
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines[0].find("lobby service did not answer"), std::string::npos) << lines[0];
        EXPECT_EQ(dialog.state, kConnectOpening);
        Shoot(game);
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [&] { return dialog.state == kConnectDone; }, 600))
            << "state " << dialog.state << " row " << NetCommonDlg_CurrentRow();
        EXPECT_EQ(dialog.failed, 1);
        EXPECT_EQ(dialog.connected, 0);
        EXPECT_EQ(dialog.finished, 1);
        game.EachFrame(nullptr);
        dialog.Reset();
        g_FrameLoop.skipAlways = kSkipNone;
    });
    EXPECT_EQ(status, 0);
    std::vector<fs::path> files;
    for (const auto& file : fs::directory_iterator(user / "ScreenShot")) files.push_back(file.path());
    ASSERT_EQ(files.size(), 1u);
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR);
    fs::create_directories(shots);
    fs::copy_file(files[0], shots / "connect_dialog_failure.png", fs::copy_options::overwrite_existing);
}

}  // namespace

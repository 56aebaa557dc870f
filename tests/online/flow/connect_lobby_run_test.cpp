// The game binary started to join a lobby ("+connect_lobby <id>") with
// scripted keys, the lobby service running in the test's process: the
// title goes on by itself into the online mode, which asks which controller
// plays; the keyboard's decide answers, the sign-in follows, and then the
// join of the lobby asked for (4242 names no lobby: the join refuses it).
#include <cstdlib>
#include <fstream>
#include <string>

#include "lobby_service/lobby_server.h"
#include "menu/game_run_support.h"

namespace {

class ConnectLobbyRun : public GameRunTest {};

TEST_F(ConnectLobbyRun, TheTitleGoesOnIntoTheOnlineModeWhichAsksWhichControllerPlays) {
    LobbyServer server;
    std::string error;
    ASSERT_TRUE(server.Start(LobbyServerConfig{"127.0.0.1", 0, (root / "lobby.db").string()}, &error)) << error;
    const std::string environment = "TALVORIN_LOBBY_SERVICE=127.0.0.1:" + std::to_string(server.Port()) +
                                    " TALVORIN_USER_NUMBER=1 TALVORIN_PERSONA_NAME=Tester ";
    const fs::path keys = root / "keys.txt";
    {
        std::ofstream out(keys);
        // Nothing but the movie's skip until the pad dialog has waited a
        // while; then decide on the keyboard.
        out << kSkipOpeningMovie << "1500 key J\n1504 key\n";
    }
    ASSERT_EQ(RunGame("--seed 1 --no-demo --input '" + keys.string() +
                          "' --frames 2400 --screenshot-frames 1499 +connect_lobby 4242",
                      environment),
              0);
    const std::string log = Log();
    const size_t asked = log.find("online menus: a lobby join is asked; choosing the playing pad");
    const size_t chosen = log.find("online menus: pad 0 plays");
    const size_t signingIn = log.find("online menus: signing in to the lobby service");
    ASSERT_NE(asked, std::string::npos) << log;
    ASSERT_NE(chosen, std::string::npos) << log;
    ASSERT_NE(signingIn, std::string::npos) << log;
    EXPECT_LT(asked, chosen);
    EXPECT_LT(chosen, signingIn);
    const size_t joining = log.find("online menus: joining lobby 4242");
    ASSERT_NE(joining, std::string::npos) << log;
    EXPECT_LT(signingIn, joining);
    const size_t refused = log.find("player match: leaving for reason 17 with system line 0");
    ASSERT_NE(refused, std::string::npos) << log;
    EXPECT_LT(joining, refused);
    const std::vector<std::string> shots = Screenshots();
    ASSERT_EQ(shots.size(), 1u);
    // The dialog's box over the black backdrop: its middle is lit.
    const ImagePixels image = ReadShot(shots[0]);
    const uint32_t middle = image.argb[size_t(360) * 1280 + 400] & 0xFFFFFF;
    EXPECT_NE(middle, 0u) << "the pad dialog shows";
    const fs::path kept = fs::path(TALVORIN_SCREENSHOT_DIR);
    fs::create_directories(kept);
    fs::copy_file(root / "user" / "ScreenShot" / shots[0], kept / "connect-lobby-pad-dialog.png",
                  fs::copy_options::overwrite_existing);
}

}  // namespace

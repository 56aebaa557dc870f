// The player card beside the online top menu's list in the running game, as
// a person sees it: signed in, the list's card slides in and rests at
// (755, 415) under the list's help box, moving the cursor down switches it
// to the next row's card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/image_pixels.h"
#include "lobby_service/lobby_server.h"
#include "online/res/board_loader.h"
#include "online/screens/boards/four_slot_anim.h"
#include "online_game_steps.h"
#include "support/kept_screenshots.h"

namespace fs = std::filesystem;

namespace {

// The player's own card in the store in one of the sample looks, ready: the
// menus do not build the player's own cards yet, so the run fills them as
// that builder would, to see the card where the list puts it.
void FillOwnCard(int32_t id, int32_t look) {
    CPlayerBoard& card = *g_NetItemBoards.Card(id);
    card.partId = {look, look, look, look};
    std::snprintf(card.nameText, sizeof card.nameText, "Online Tester");
    g_NetItemBoards.LoadItemNow(id);
}

// Pixels of the rectangle of the kept screenshot that stand out from the
// background at x 600 of their row (between the list and the card).
int32_t Covered(const fs::path& png, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    std::ifstream file(png, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ImagePixels picture;
    if (!Png_Decode(bytes.data(), uint32_t(bytes.size()), &picture) || picture.width != 1280) return -1;
    const auto at = [&](int32_t x, int32_t y) { return picture.argb[size_t(y) * 1280 + size_t(x)]; };
    int32_t n = 0;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            int32_t most = 0;
            for (const int shift : {0, 8, 16})
                most = std::max(most, std::abs(int32_t(at(x, y) >> shift & 0xFF) - int32_t(at(600, y) >> shift & 0xFF)));
            n += most > 24;
        }
    return n;
}

bool CardAtRest() { return NetFourSlotAnim_Get().state == kNetFourSlotShown; }

TEST(TopMenuCard, TheListsCardRestsBesideTheListAndSwitchesWithTheCursor) {
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR);
    fs::create_directories(shots);
    const fs::path user = KeptScreenshots_Start(shots).parent_path();
    LobbyServer server;
    std::string error;
    ASSERT_TRUE(server.Start(LobbyServerConfig{"127.0.0.1", 0, (user / "lobby.db").string()}, &error)) << error;
    setenv("TALVORIN_LOBBY_SERVICE", ("127.0.0.1:" + std::to_string(server.Port())).c_str(), 1);
    setenv("TALVORIN_USER_NUMBER", "1", 1);
    setenv("TALVORIN_PERSONA_NAME", "Online Tester", 1);

    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(WalkToOnlineTopMenu(game));
        FillOwnCard(3, 0);
        FillOwnCard(1, 1);
        const NetFourSlotAnim& card = NetFourSlotAnim_Get();
        ASSERT_TRUE(game.StepUntil(CardAtRest, 60)) << "card state " << card.state;
        EXPECT_TRUE(card.shown);
        EXPECT_EQ(card.currentSlot, 3) << "the first row's card";
        EXPECT_EQ(int32_t(card.slots[3].xMover.pos), kNetFourSlotRestX);
        ShootKept(game, shots, "top_menu_card.png");
        // The card fills its place right of the list and above the help box,
        // and nothing of it strays towards the list.
        EXPECT_GT(Covered(shots / "top_menu_card.png", 770, 430, 1250, 575), 40000);
        EXPECT_EQ(Covered(shots / "top_menu_card.png", 420, 420, 745, 575), 0);

        // One row down: the first card leaves, the second row's comes in.
        game.Press("key S");
        ASSERT_TRUE(game.StepUntil([&] { return card.currentSlot == 1; }, 30));
        ASSERT_TRUE(game.StepUntil(CardAtRest, 60)) << "card state " << card.state;
        EXPECT_EQ(card.slots[3].state, kNetCardSlotGone);
        ShootKept(game, shots, "top_menu_card_next_row.png");
        EXPECT_GT(Covered(shots / "top_menu_card_next_row.png", 770, 430, 1250, 575), 40000);
    });
    EXPECT_EQ(status, 0);
}

}  // namespace

// The fighters' account-id plates frame by frame on the recording device:
// where the two plates land against the centre line, the fade's alpha, and
// a change of player that waits for the plate to be shown, fades it out and
// in again.
#include "../../ui/net_text_fixture.h"

#include <vector>

#include "online/screens/room/account_id_plate.h"
#include "support/queued_pieces.h"

namespace {

// Both presence flags are set whatever the account, so Player(0) is a player who is there but has
// no id. The alpha test needs just that difference.
NetPlayerRef Player(uint64_t account) {
    NetPlayerRef player;
    player.present = true;
    player.platformKind = 0;
    player.platformType = 0;
    player.idRef.present = true;
    player.idRef.accountId = account;
    return player;
}

// One plate serves a whole test, and the loops call Open on it again for the next case. The
// default draw list is made after the base set-up and freed before the base tear-down, with the
// plate released ahead of it.
class AccountIdPlateTest : public NetTextTest {
protected:
    void SetUp() override {
        NetTextTest::SetUp();
        DrawList_InitDefault();
    }
    void TearDown() override {
        plate.Release();
        DrawList_FreeDefault();
        NetTextTest::TearDown();
    }
    // The plate's copies queued on its layer, and the default list emptied.
    static std::vector<QueuedPiece> Copies() {
        std::vector<QueuedPiece> on;
        for (const QueuedPiece& piece : QueuedPieces())
            if (piece.layer == NetAccountIdPlate::kLayer) on.push_back(piece);
        // The matching pieces are already copied out, so the whole list can go, other layers
        // included. The next Draw is then counted on its own.
        DrawList_Reset(nullptr);
        return on;
    }

    NetAccountIdPlate plate;
};

TEST_F(AccountIdPlateTest, PlatesMeetAtTheCentreLine) {
    struct Case {
        int32_t side;
        int32_t centre;
        int32_t x;
    };
    // The left plate starts 502 pixels before the centre (640 - 502 = 138, 600 - 502 = 98), the
    // right one 10 before it (630). Both are 512 wide, so around 640 they overlap from 630 to 650.
    for (const Case& c : {Case{kPlateLeft, 640, 138}, Case{kPlateRight, 640, 630}, Case{kPlateLeft, 600, 98}}) {
        plate.Open(c.side);
        plate.Update(Player(76561198000000001ull));
        ASSERT_EQ(plate.state, kPlateFadingIn);
        plate.Draw(c.centre);
        const std::vector<QueuedPiece> copies = Copies();
        ASSERT_EQ(copies.size(), 1u) << "side " << c.side;
        EXPECT_EQ(copies[0].Where(), (QueuedPiece::Place{c.x, 407, 512, 512, 0, 0, 512, 512})) << "side " << c.side;
        EXPECT_NE(copies[0].texture, nullptr);
    }
}

TEST_F(AccountIdPlateTest, AlphaFollowsTheFadeAndStaysZeroWithoutAnId) {
    for (const uint64_t account : {uint64_t(42), uint64_t(0)}) {
        plate.Open(kPlateRight);
        plate.Update(Player(account));
        int32_t frames = 0;
        while (plate.state == kPlateFadingIn && frames < 20) {
            plate.Update(Player(account));
            ++frames;
            // The fade runs up to 512, which gives 255; at 256 the result is 127.5, cut to 127.
            const uint32_t expected = account ? uint32_t(int32_t(plate.fade.pos * 255.0f / 512.0f)) : 0u;
            EXPECT_EQ(plate.Alpha(), expected) << "frame " << frames;
            plate.Draw(640);
            const std::vector<QueuedPiece> copies = Copies();
            ASSERT_EQ(copies.size(), 1u);
            // A plate at alpha 0 still queues its piece, in colour 0x00FFFFFF, so the count above
            // stays 1 without an id.
            EXPECT_EQ(copies[0].colour, expected << 24 | 0xFFFFFFu);
        }
        EXPECT_EQ(frames, NetAccountIdPlate::kFadeSteps);
        EXPECT_EQ(plate.state, kPlateShown);
        EXPECT_EQ(plate.Alpha(), account ? 255u : 0u);
    }
}

TEST_F(AccountIdPlateTest, NewPlayerWaitsForTheFadeInThenFadesOutAndIn) {
    plate.Open(kPlateLeft);
    plate.Update(Player(1));
    plate.Update(Player(1));
    ASSERT_EQ(plate.state, kPlateFadingIn);
    while (plate.state == kPlateFadingIn) {
        // Player 2 is offered on each frame of the fade-in, the one that ends it included, and
        // must not replace player 1 on any of them.
        plate.Update(Player(2));
        EXPECT_EQ(plate.shown.idRef.accountId, 1u);
    }
    ASSERT_EQ(plate.state, kPlateShown);
    // The change is taken up on the first update that finds the plate shown: player 2 becomes
    // pending and the fade-out starts.
    plate.Update(Player(2));
    EXPECT_EQ(plate.state, kPlateFadingOut);
    EXPECT_TRUE(plate.pending);
    int32_t frames = 0;
    while (plate.state == kPlateFadingOut && frames < 20) {
        plate.Update(Player(2));
        ++frames;
    }
    EXPECT_EQ(plate.Alpha(), 0u) << "faded out";
    ASSERT_EQ(plate.state, kPlateWaiting);
    // A third player arrives just as the plate is free again, to prove that the stored player 2 is
    // used and not the update's argument.
    plate.Update(Player(3));
    EXPECT_EQ(plate.shown.idRef.accountId, 2u) << "the pending player comes first";
    EXPECT_FALSE(plate.pending);
    EXPECT_EQ(plate.state, kPlateFadingIn);
}

TEST_F(AccountIdPlateTest, WaitsWithoutAPlayerAndDrawsNothing) {
    plate.Open(kPlateLeft);
    for (int32_t frame = 0; frame < 3; ++frame) plate.Update(NetPlayerRef{});
    EXPECT_EQ(plate.state, kPlateWaiting);
    plate.Draw(640);
    EXPECT_TRUE(Copies().empty());
}

}  // namespace

/*
 * Runs the ship sample's simulation through its free functions and checks the resulting state.
 * ShipGame_Init fills a ShipGameState, and ShipGame_Advance runs one frame from a flat byte array
 * of all ships' inputs. Save, Load and Checksum work on the state as bytes. Each test builds its
 * own state, so none depends on another having run.
 */
#include "rollback/sample/ship_game.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Inputs = std::array<uint8_t, kShipMaxShips * kShipInputBytes>;

// A ship's flags go into the last byte of its input block, and every other byte stays zero. The
// array always has room for kShipMaxShips, so its size does not depend on the ships in play.
Inputs Flags(uint8_t ship0, uint8_t ship1 = 0) {
    Inputs inputs{};
    inputs[kShipInputBytes - 1] = ship0;
    inputs[2 * kShipInputBytes - 1] = ship1;
    return inputs;
}

// The vector shrinks to the size ShipGame_Save returns, so a refused save, which returns 0, shows
// up as an empty vector.
std::vector<uint8_t> Save(const ShipGameState& state) {
    std::vector<uint8_t> bytes(kShipGameStateBytes);
    bytes.resize(ShipGame_Save(state, bytes.data(), bytes.size()));
    return bytes;
}

TEST(ShipGame, TwoShipsStartFacingEachOtherAcrossTheMiddle) {
    ShipGameState state;
    ShipGame_Init(state, 2);
    EXPECT_EQ(state.num_ships, 2);
    // Both ships are 180 from x = 640, half of the 1280 width. Ship 0 is on the right with heading
    // 180, so it looks left at ship 1.
    EXPECT_DOUBLE_EQ(state.ships[0].x, 820);
    EXPECT_DOUBLE_EQ(state.ships[1].x, 460);
    EXPECT_NEAR(state.ships[0].y, 360, 1e-9);
    EXPECT_NEAR(state.ships[1].y, 360, 1e-9);
    EXPECT_EQ(state.ships[0].heading, 180);
    EXPECT_EQ(state.ships[1].heading, 0);
    EXPECT_EQ(state.ships[0].health, 100);
    EXPECT_EQ(state.ships[0].radius, 15);
}

TEST(ShipGame, InputsTurnThrustAndFire) {
    struct Case {
        const char* name;
        uint8_t flags;
        int32_t heading;  // after one frame, from 180
        bool moved_left;  // thrust along the heading
        bool fired;
    };
    const Case cases[] = {
        {"nothing", 0, 180, false, false},
        {"turn right", kShipTurnRight, 183, false, false},
        {"turn left", kShipTurnLeft, 177, false, false},
        {"both turns: right wins", kShipTurnLeft | kShipTurnRight, 183, false, false},
        {"thrust", kShipThrust, 180, true, false},
        {"fire", kShipFire, 180, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShipGameState state;
        ShipGame_Init(state, 2);
        ShipGame_Advance(state, Flags(c.flags).data(), 0);
        EXPECT_EQ(state.frame, 1);
        EXPECT_EQ(state.ships[0].heading, c.heading);
        // Heading 180 points towards smaller x, so thrust shows as a negative dx.
        EXPECT_EQ(state.ships[0].dx < 0, c.moved_left);
        EXPECT_EQ(state.ships[0].bullets[0].active, c.fired);
        EXPECT_EQ(state.ships[0].cooldown, c.fired ? 7 : 0);
    }
}

TEST(ShipGame, SpeedIsHeldAtFour) {
    ShipGameState state;
    ShipGame_Init(state, 2);
    // The limit is checked as a square, 4 * 4 = 16. The lower bound of 15.9 shows that the ship
    // reaches the limit instead of settling below it.
    for (int frame = 0; frame < 200; ++frame) ShipGame_Advance(state, Flags(kShipThrust).data(), 0);
    const Ship& ship = state.ships[0];
    EXPECT_LE(ship.dx * ship.dx + ship.dy * ship.dy, 16.0 + 1e-9);
    EXPECT_GT(ship.dx * ship.dx + ship.dy * ship.dy, 15.9);
}

TEST(ShipGame, ABulletThatHitsScoresAndTakesHealth) {
    ShipGameState state;
    ShipGame_Init(state, 2);
    // Ship 0 faces ship 1 across 360 pixels; a bullet flies 5 a frame.
    ShipGame_Advance(state, Flags(kShipFire).data(), 0);
    // Covering 360 pixels at 5 a frame takes at most 72 frames, so 80 leave a margin.
    for (int frame = 0; frame < 80; ++frame) ShipGame_Advance(state, Flags(0).data(), 0);
    EXPECT_EQ(state.ships[0].score, 1);
    EXPECT_EQ(state.ships[1].health, 90);
    EXPECT_FALSE(state.ships[0].bullets[0].active);
}

TEST(ShipGame, ADroppedPlayersShipKeepsTurning) {
    ShipGameState state;
    ShipGame_Init(state, 2);
    // The last argument is a bit mask of dropped players, and 1 means ship 0. Its thrust and fire
    // are ignored and it turns 5 degrees a frame, so 180 + 3 * 5 = 195.
    for (int frame = 0; frame < 3; ++frame) ShipGame_Advance(state, Flags(kShipThrust | kShipFire, kShipFire).data(), 1);
    EXPECT_EQ(state.ships[0].heading, 195);
    EXPECT_EQ(state.ships[0].dx, 0);
    EXPECT_FALSE(state.ships[0].bullets[0].active);
    EXPECT_TRUE(state.ships[1].bullets[0].active);
}

TEST(ShipGame, TheSnapshotIsFiveThousandEightyBytesAndRoundTrips) {
    ShipGameState state;
    ShipGame_Init(state, 2);
    for (int frame = 0; frame < 50; ++frame) {
        // Over the first 32 frames each ship gets every value of the low five bits, in a different
        // order because of the factor 7.
        ShipGame_Advance(state, Flags(uint8_t(frame % 32), uint8_t((frame * 7) % 32)).data(), 0);
    }
    const std::vector<uint8_t> saved = Save(state);
    ASSERT_EQ(saved.size(), kShipGameStateBytes);
    ShipGameState loaded;
    ASSERT_TRUE(ShipGame_Load(loaded, saved.data(), saved.size()));
    EXPECT_EQ(Save(loaded), saved);
    EXPECT_EQ(ShipGame_Checksum(saved.data(), saved.size()),
              ShipGame_Checksum(Save(loaded).data(), kShipGameStateBytes));
    EXPECT_EQ(ShipGame_Save(state, std::vector<uint8_t>(100).data(), 100), 0u);
}

TEST(ShipGame, ABrokenSnapshotLeavesTheStateAlone) {
    ShipGameState state;
    ShipGame_Init(state, 2);
    std::vector<uint8_t> saved = Save(state);
    std::vector<uint8_t> too_many_ships = saved;
    // The length is still right, so Load can only refuse this one by its content.
    too_many_ships[23] = 5;
    const std::vector<uint8_t> short_one(saved.begin(), saved.end() - 1);
    ShipGameState target;
    // One ship here against two in the snapshot, so a partial load would show in num_ships.
    ShipGame_Init(target, 1);
    EXPECT_FALSE(ShipGame_Load(target, too_many_ships.data(), too_many_ships.size()));
    EXPECT_FALSE(ShipGame_Load(target, short_one.data(), short_one.size()));
    EXPECT_EQ(target.num_ships, 1);
}

TEST(ShipGame, TheLogListsEveryShip) {
    ShipGameState state;
    ShipGame_Init(state, 2);
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    ShipGame_Log(state, out);
    // The stream must be closed before text and size are read, and the buffer is then the caller's
    // to free.
    std::fclose(out);
    const std::string log(text, size);
    std::free(text);
    // rfind from position 0 can match only at the start, so this checks a prefix.
    EXPECT_EQ(log.rfind("GameState object.\n  bounds: 0,0 x 1280,720.\n  num_ships: 2.\n", 0), 0u);
    EXPECT_NE(log.find("  ship 1 heading: 0.\n"), std::string::npos);
    EXPECT_NE(log.find("  ship 1 bullet 29: 0.00 0.00 -> 0.00 0.00.\n"), std::string::npos);
}

}  // namespace

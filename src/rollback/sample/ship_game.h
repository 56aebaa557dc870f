// The two-ship sample: a tiny game that exercises the rollback library end to
// end. Each player flies a ship that turns, thrusts and fires; bullets that
// hit the other ship score. The whole state is one plain record; its snapshot
// is 5080 big-endian bytes (room for four ships, two used), the same bytes on
// every machine, so snapshots and their checksums can be compared between
// sides.
//
// Inputs are four bytes per player, a big-endian word whose last byte holds
// the ShipInput flags.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr int32_t kShipMaxShips = 4;
constexpr int32_t kShipBullets = 30;
constexpr int32_t kShipInputBytes = 4;
constexpr size_t kShipGameStateBytes = 5080;

enum ShipInput : uint8_t {
    kShipThrust = 1,
    kShipReverse = 2,
    kShipTurnLeft = 4,   // -3 degrees
    kShipTurnRight = 8,  // +3 degrees
    kShipFire = 16,
};

struct ShipBullet {
    bool active = false;
    double x = 0, y = 0;
    double dx = 0, dy = 0;
};

struct Ship {
    double x = 0, y = 0;
    double dx = 0, dy = 0;
    int32_t radius = 0;
    int32_t heading = 0;  // degrees
    int32_t health = 0;
    int32_t speed = 0;
    int32_t cooldown = 0;
    ShipBullet bullets[kShipBullets];
    int32_t score = 0;
};

struct ShipGameState {
    int32_t frame = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t num_ships = 0;
    Ship ships[kShipMaxShips];
};

// Ships on a circle of radius 180 around the middle of the 1280 x 720 field,
// facing each other across it.
void ShipGame_Init(ShipGameState& state, int32_t num_ships);
// One frame: inputs holds kShipInputBytes per ship; a ship whose bit is set
// in disconnect_flags only turns.
void ShipGame_Advance(ShipGameState& state, const uint8_t* inputs, int32_t disconnect_flags);

// The snapshot: kShipGameStateBytes written into out, or 0 when room is too
// small.
size_t ShipGame_Save(const ShipGameState& state, uint8_t* out, size_t room);
// Reads a snapshot; false, with state unchanged, for one that is short or
// broken.
bool ShipGame_Load(ShipGameState& state, const uint8_t* in, size_t size);
// FNV-1a over a snapshot's bytes.
uint32_t ShipGame_Checksum(const uint8_t* snapshot, size_t size);
// The state as text, for the sync test's logs.
void ShipGame_Log(const ShipGameState& state, std::FILE* out);

/*
 * Simulates the ships one frame at a time and turns the whole state into a fixed-size snapshot and
 * back. Advance decodes each ship's input into a turn, a thrust and a fire flag, then MoveShip
 * applies them to the ship and its bullets. The next state depends only on the current state, the
 * inputs and the disconnect flags, so loading a snapshot and replaying the same inputs repeats the
 * same frames. Save and Load must visit the fields in the same order, since the bytes carry no
 * tags.
 */
#include "rollback/sample/ship_game.h"

#include <bit>
#include <cmath>

#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "files/det_math.h"
#include "rollback/rollback_platform.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kFieldWidth = 1280;
constexpr int32_t kFieldHeight = 720;
constexpr double kStartRadius = 180;
constexpr int32_t kShipRadius = 15;
constexpr int32_t kStartHealth = 100;
constexpr double kThrust = 0.06;
constexpr double kMaxSpeed = 4;
constexpr double kBulletSpeed = 5;
constexpr int32_t kCooldownFrames = 8;
constexpr int32_t kBulletDamage = 10;
constexpr int32_t kTurnDegrees = 3;
constexpr int32_t kDisconnectedTurnDegrees = 5;

// Snapshot layout: the state's header (six words), then four ship records of
// kShipRecordBytes. In a record: position and velocity, five words, 4 zero
// bytes, 30 bullets of kBulletRecordBytes (active byte, 7 zero bytes, position
// and velocity), the score and 4 zero bytes.
constexpr size_t kBulletRecordBytes = 40;
// 56 + 30 * 40 + 8 = 1264 bytes a ship, so four ships and the 24-byte header make 5080.
constexpr size_t kShipRecordBytes = 56 + kShipBullets * kBulletRecordBytes + 8;
static_assert(24 + kShipMaxShips * kShipRecordBytes == kShipGameStateBytes);

// The bit pattern is stored rather than a rounded value, so a reloaded double continues the
// simulation exactly.
void WriteDouble(ByteWriter& w, double value) { w.BeU64(std::bit_cast<uint64_t>(value)); }
double ReadDouble(ByteReader& r) { return std::bit_cast<double>(r.BeU64()); }

// The order of steps is part of the result: fire from the old position, thrust, move, bounce, then
// move and test the bullets. A bullet fired this frame therefore already flies and can hit in it.
void MoveShip(ShipGameState& state, Ship& ship, double thrust, bool fire) {
    const double angle = ship.heading * kPi / 180.0;
    const double cosine = DetCos(angle);
    const double sine = DetSin(angle);
    // The cooldown set here drops to 7 at the end of the same frame, so with fire held a ship
    // shoots every 8th frame. With all 30 bullets in flight nothing is fired and no cooldown
    // starts.
    if (fire && ship.cooldown == 0) {
        for (ShipBullet& bullet : ship.bullets) {
            if (bullet.active) continue;
            bullet.active = true;
            // The bullet starts on the ship's rim and inherits its velocity from before this
            // frame's thrust.
            bullet.x = ship.x + ship.radius * cosine;
            bullet.y = ship.y + ship.radius * sine;
            bullet.dx = ship.dx + kBulletSpeed * cosine;
            bullet.dy = ship.dy + kBulletSpeed * sine;
            ship.cooldown = kCooldownFrames;
            break;
        }
    }
    if (thrust != 0) {
        ship.dx += thrust * cosine;
        ship.dy += thrust * sine;
        const double speed = std::sqrt(ship.dx * ship.dx + ship.dy * ship.dy);
        // Scaling both parts keeps the direction: (3, 4) has speed 5 and becomes (2.4, 3.2).
        if (speed > kMaxSpeed) {
            ship.dx = ship.dx * kMaxSpeed / speed;
            ship.dy = ship.dy * kMaxSpeed / speed;
        }
    }
    ship.x += ship.dx;
    ship.y += ship.dy;
    // Off a wall: the velocity turns round and the ship bounces back in.
    if (ship.x - ship.radius < state.left || ship.x + ship.radius > state.right) {
        ship.dx = -ship.dx;
        // Twice the reversed step undoes the move and takes one step back. With radius 15 and dx
        // 4, a ship at 1264 reaches 1268, crosses the wall at 1280 and ends at 1260.
        ship.x += ship.dx * 2;
    }
    if (ship.y - ship.radius < state.top || ship.y + ship.radius > state.bottom) {
        ship.dy = -ship.dy;
        ship.y += ship.dy * 2;
    }
    for (ShipBullet& bullet : ship.bullets) {
        if (!bullet.active) continue;
        bullet.x += bullet.dx;
        bullet.y += bullet.dy;
        if (bullet.x < state.left || bullet.y < state.top || bullet.x > state.right || bullet.y > state.bottom) {
            // Only the flag is cleared; the old coordinates stay in the slot and still count in
            // the snapshot and its checksum.
            bullet.active = false;
            continue;
        }
        // Every ship in play is tested, the shooter included, and the first one in index order
        // takes the hit. The bullet is then spent, so it scores once at most.
        for (int32_t j = 0; j < state.num_ships; ++j) {
            Ship& target = state.ships[j];
            const double distance = std::sqrt((bullet.x - target.x) * (bullet.x - target.x) +
                                              (bullet.y - target.y) * (bullet.y - target.y));
            if (distance < target.radius) {
                ship.score++;
                target.health -= kBulletDamage;
                bullet.active = false;
                break;
            }
        }
    }
    if (ship.cooldown) ship.cooldown--;
}

}  // namespace

void ShipGame_Init(ShipGameState& state, int32_t num_ships) {
    // Starting from a blank state also clears the places of unused ships, which are part of every
    // snapshot.
    state = ShipGameState();
    state.right = kFieldWidth;
    state.bottom = kFieldHeight;
    // The count is held to 0 to 4 because it bounds the indexing of ships. With 0 the loop below
    // never runs, so its division by the count is not reached.
    state.num_ships = num_ships < 0 ? 0 : num_ships > kShipMaxShips ? kShipMaxShips : num_ships;
    for (int32_t i = 0; i < state.num_ships; ++i) {
        Ship& ship = state.ships[i];
        // Two ships get 0 and 180 degrees: the first stands at about (820, 360) heading 180, the
        // second at about (460, 360) heading 0.
        const int32_t degrees = i * 360 / state.num_ships;
        const double angle = degrees * kPi / 180.0;
        ship.x = kFieldWidth / 2 + kStartRadius * DetCos(angle);
        ship.y = kFieldHeight / 2 + kStartRadius * DetSin(angle);
        ship.heading = (degrees + 180) % 360;
        ship.health = kStartHealth;
        ship.radius = kShipRadius;
    }
}

void ShipGame_Advance(ShipGameState& state, const uint8_t* inputs, int32_t disconnect_flags) {
    state.frame++;
    // Ships move one after another, so ship 0's bullets meet ship 1 where it stood last frame,
    // while ship 1's bullets meet ship 0 already moved. Changing this order changes the outcome.
    for (int32_t i = 0; i < state.num_ships; ++i) {
        Ship& ship = state.ships[i];
        double thrust = 0;
        bool fire = false;
        // A disconnected ship's input bytes are not read, but it still goes through MoveShip, so
        // it drifts on and its bullets keep flying.
        if (disconnect_flags & (1 << i)) {
            ship.heading = (ship.heading + kDisconnectedTurnDegrees) % 360;
        } else {
            // The flags are in the low byte of the big-endian word: byte 3 for ship 0, byte 7 for
            // ship 1.
            const uint8_t flags = inputs[i * kShipInputBytes + kShipInputBytes - 1];
            // With both turn flags set right wins, as forward thrust wins over reverse below.
            if (flags & kShipTurnRight) {
                ship.heading = (ship.heading + kTurnDegrees) % 360;
            } else if (flags & kShipTurnLeft) {
                // Adding 360 first keeps the remainder from going negative: heading 1 becomes 358.
                ship.heading = (ship.heading + 360 - kTurnDegrees) % 360;
            }
            if (flags & kShipThrust) {
                thrust = kThrust;
            } else if (flags & kShipReverse) {
                thrust = -kThrust;
            }
            fire = flags & kShipFire;
        }
        MoveShip(state, ship, thrust, fire);
    }
}

size_t ShipGame_Save(const ShipGameState& state, uint8_t* out, size_t room) {
    ByteWriter w(out, room);
    for (int32_t word : {state.frame, state.left, state.top, state.right, state.bottom, state.num_ships}) w.BeI32(word);
    // All four places are written whatever num_ships is, so the size never varies. The gaps are
    // written as zeros, so equal states give equal bytes and equal checksums.
    for (const Ship& ship : state.ships) {
        for (double value : {ship.x, ship.y, ship.dx, ship.dy}) WriteDouble(w, value);
        for (int32_t word : {ship.radius, ship.heading, ship.health, ship.speed, ship.cooldown}) w.BeI32(word);
        w.Zeros(4);
        for (const ShipBullet& bullet : ship.bullets) {
            w.U8(bullet.active ? 1 : 0);
            w.Zeros(7);
            for (double value : {bullet.x, bullet.y, bullet.dx, bullet.dy}) WriteDouble(w, value);
        }
        w.BeI32(ship.score);
        w.Zeros(4);
    }
    return w.Failed() ? 0 : w.Size();
}

bool ShipGame_Load(ShipGameState& state, const uint8_t* in, size_t size) {
    if (size != kShipGameStateBytes) return false;
    ByteReader r(in, size);
    // Reading into a separate state means a refusal further down leaves the caller's state as it
    // was.
    ShipGameState loaded;
    for (int32_t* word : {&loaded.frame, &loaded.left, &loaded.top, &loaded.right, &loaded.bottom, &loaded.num_ships}) {
        *word = r.BeI32();
    }
    // The count is checked because Advance and the log use it to index ships.
    if (loaded.num_ships < 0 || loaded.num_ships > kShipMaxShips) return false;
    for (Ship& ship : loaded.ships) {
        for (double* value : {&ship.x, &ship.y, &ship.dx, &ship.dy}) *value = ReadDouble(r);
        for (int32_t* word : {&ship.radius, &ship.heading, &ship.health, &ship.speed, &ship.cooldown}) *word = r.BeI32();
        r.Skip(4);
        for (ShipBullet& bullet : ship.bullets) {
            bullet.active = r.U8() != 0;
            r.Skip(7);
            for (double* value : {&bullet.x, &bullet.y, &bullet.dx, &bullet.dy}) *value = ReadDouble(r);
        }
        ship.score = r.BeI32();
        r.Skip(4);
    }
    if (r.Failed()) return false;
    state = loaded;
    return true;
}

// The snapshot holds the frame number, so the same positions at another frame are different input
// to the hash.
uint32_t ShipGame_Checksum(const uint8_t* snapshot, size_t size) { return Rollback_Checksum(snapshot, size); }

void ShipGame_Log(const ShipGameState& state, std::FILE* out) {
    std::fprintf(out, "GameState object.\n");
    std::fprintf(out, "  bounds: %d,%d x %d,%d.\n", state.left, state.top, state.right, state.bottom);
    std::fprintf(out, "  num_ships: %d.\n", state.num_ships);
    for (int32_t i = 0; i < state.num_ships; ++i) {
        const Ship& ship = state.ships[i];
        std::fprintf(out, "  ship %d position: %.4f, %.4f\n", i, ship.x, ship.y);
        std::fprintf(out, "  ship %d velocity: %.4f, %.4f\n", i, ship.dx, ship.dy);
        std::fprintf(out, "  ship %d radius: %d.\n", i, ship.radius);
        std::fprintf(out, "  ship %d heading: %d.\n", i, ship.heading);
        std::fprintf(out, "  ship %d health: %d.\n", i, ship.health);
        std::fprintf(out, "  ship %d speed: %d.\n", i, ship.speed);
        std::fprintf(out, "  ship %d cooldown: %d.\n", i, ship.cooldown);
        std::fprintf(out, "  ship %d score: %d.\n", i, ship.score);
        // All 30 slots are printed without their active flag, so spent bullets appear with their
        // last coordinates.
        for (int32_t j = 0; j < kShipBullets; ++j) {
            const ShipBullet& bullet = ship.bullets[j];
            std::fprintf(out, "  ship %d bullet %d: %.2f %.2f -> %.2f %.2f.\n", i, j, bullet.x, bullet.y, bullet.dx,
                         bullet.dy);
        }
    }
}

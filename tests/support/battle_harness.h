// A headless battle of the sample fighters for the battle tests and
// benchmarks, set up as the game sets one up, through the game's own
// functions: the start-up of the battle's subsystems (chara, battle,
// rollback) in the game's order, the wake-up's battle VM with its scripts,
// character select's battle-data load for both sides with the fighters
// placed into pool slots 0 and 1, the VS screen's rule and match records,
// then scene 1 entered. Both sides are CPU by default (versus CPU against CPU), so the battle plays
// itself; Step runs one update-only pass, as the rollback session runs a
// simulated frame, with no drawing.
//
// One harness at a time: the battle lives in the game's globals, and the
// harness takes them back to their start values when it goes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "chara/objects/battle_object.h"

struct BattleHarnessOptions {
    // The game folder the battle reads; empty: the staged sample game of
    // the build.
    std::filesystem::path gameFolder;
    // The two sides' characters (table numbers) and colours.
    int32_t chara[2] = {0, 0};
    int32_t color[2] = {0, 1};
    // Who controls each side: 1 the CPU, 0 a player (with no pad input the
    // fighter stands still).
    int32_t control[2] = {1, 1};
    // Round wins needed for the match.
    int32_t rounds = 1;
    // A side's team partner (a table number; -1: the side fights alone),
    // waiting off the field in pool slot side + 2.
    int32_t partner[2] = {-1, -1};
};

// FNV-1a over bytes, 64 bits: stable across runs, builds and machines.
uint64_t Fnv1a64(const uint8_t* bytes, size_t length);

class BattleHarness {
public:
    explicit BattleHarness(const BattleHarnessOptions& options);
    ~BattleHarness();
    BattleHarness(const BattleHarness&) = delete;
    BattleHarness& operator=(const BattleHarness&) = delete;

    // Whether the set-up succeeded; error says what failed otherwise.
    bool Ready() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    // One update-only pass of the battle.
    void Step();
    // Steps until the round's fight begins, then `frames` frames more;
    // false when the fight never began or was over again by then.
    bool StepIntoFight(int32_t frames);

    // The whole battle state (rollback form) into `snapshot`, resized to its
    // length; false when it did not fit its buffer.
    bool Save(std::vector<uint8_t>& snapshot);
    // Restores a snapshot Save wrote; false when the load refused it.
    bool Load(const std::vector<uint8_t>& snapshot);
    // The hash of the whole battle state as Save writes it (0 when it did
    // not fit).
    uint64_t StateHash();

    // The fighter of a side's pool slot.
    static PLAYER_DATA& Fighter(int32_t side);

private:
    bool SetUp(const BattleHarnessOptions& options);

    std::string error_;
    std::vector<uint8_t> buffer_;
};

// Bound effects: a status a hit or a grab leaves on a character for a number
// of ticks, which scatters effects over its body and flashes it in a cycle
// of colours while it runs. The statuses come from "./data/BoundEff.txt":
//
//   Chara_BoundEff_Table <- {
//       Status = [
//           { times = 30, effinterval = 5, effname = "Eff_Hit_PunchA",
//             colortype = 2, colorinterval = 10, color = [0xFF4020, 0xFFE040] },
//           ...
//       ]
//   }
//
// A character's index 0 means no bound effect, so the first status is never
// started. A "NotUse" slot in the table turns bound effects off.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CHARA_DATA;
class CSquirrel;

struct BoundEffEntry {
    int32_t times = 0;        // ticks the status lasts
    int32_t effInterval = 0;  // spawn on every n-th tick (0: every tick)
    int32_t effPos = -1;      // the common motion spawned; resolved from effName once
    std::string effName;      // the common motion's name (read while effPos is negative)
    int32_t colorType = 0;    // 2 blends from one colour into the next, else steps
    int32_t colorInterval = 0;  // frames per colour
    int32_t colorCount = 0;
    std::array<int32_t, 8> colors = {};  // 0xRRGGBB, -1 missing
};

struct BoundEffTable {
    std::vector<std::optional<BoundEffEntry>> entries;  // a missing status stays empty
    int32_t loaded = 0;
};
extern BoundEffTable g_BoundEffTable;

constexpr const char* kBoundEffPath = "./data/BoundEff.txt";

// Runs the file on `vm` and reads its table. 0 when "NotUse" is set (the
// table stays empty); a script that fails clears the VM's error and answers
// the old loaded flag; otherwise 1, also without a table or statuses.
int32_t BoundEff_LoadTable(CSquirrel& vm);
// The same on a VM of its own.
int32_t BoundEff_Load();
void BoundEff_Release();
// Starts status `index` on the character: its ticks become the status's
// times (0 for a missing status). Nothing for an index past the table.
void BoundEff_Start(CHARA_DATA& character, int32_t index);
// One tick's spawn: on a tick the interval allows, an effect at a random
// point of one of the character's boxes. Answers whether the tick spawns.
bool BoundEff_Tick(CHARA_DATA& character);
// The flash colour now (0xFFRRGGBB), -1 without a running status.
int32_t BoundEff_Colour(const CHARA_DATA& character);
bool BoundEff_IsActive(const CHARA_DATA& character);
// The battle frame's step for an object: the tick, then one tick less.
void BoundEff_Step(CHARA_DATA& character);
// Hands the start to the grab events and the load to the wake-up loader.
void BoundEff_InstallServices();

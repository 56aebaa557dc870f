// The frame-data display of training: for each action of the player it
// measures the startup (frames to the first active attack frame), the total
// length and the advantage (frames the player could act before the
// opponent, negative when after), and shows the guard letters of the
// attack. Its state travels in the training state save, so a load restores
// a measurement in progress.
//
// What the character engine knows (busy, frozen, active and held attacks,
// the opponent's reaction) reaches the measurement as a probe filled once a
// frame; the measurement itself only combines the answers.
#pragma once
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "training/display_text.h"

constexpr int32_t kFrameDataCounterCap = 9999;
constexpr int32_t kFrameDataNoAdvantage = 0xFFFF;
constexpr int32_t kFrameDataNoGuard = 8;
constexpr uint32_t kFrameDataEffectSlots = 2000;

// The answers of one frame. An attack's attribute word carries the guard
// bits (bit 0 high, bit 1 air, bit 2 low).
struct FrameDataProbe {
    struct Attack {
        uint32_t index = 0;  // the effect object's pool index
        bool active = false;
        bool held = false;   // counts only while the opponent is in a reaction
        uint32_t attr = 0;
        int32_t extra = 0;   // the attack attribute kept with the measurement
    };
    bool busy = false;        // the player cannot act
    bool frozen = false;      // the player is stopped this frame
    bool oppReaction = false; // the opponent is in a hit or guard reaction
    bool oppBusy = false;     // the opponent cannot act
    bool finishing = false;   // a round-finish sequence runs
    Attack own;               // the player's own attack (index unused)
    std::vector<Attack> effects;  // the side's live effect objects with attack boxes
};

struct BtlFrameDataDisp {
    uint8_t visible = 0;
    int32_t side = -1;
    int32_t state = 0;
    int32_t shownStartup = 0;
    int32_t shownTotal = 0;
    int32_t startup = 0;
    int32_t counter = 0;
    uint8_t tracking = 0;
    int32_t advantage = kFrameDataNoAdvantage;
    int32_t advCounter = 0;
    // Effect objects that already attacked before the current action, in
    // the order they were seen, with a bitset by pool index beside them.
    std::vector<uint32_t> knownEffects;
    std::bitset<kFrameDataEffectSlots> knownSet;
    int32_t guard = 0;
    int32_t attr = 0;
};

struct BtlFrameDataDispHolder {
    int32_t shown = 0;
    BtlFrameDataDisp disp;
};

// The start values for the player's side.
void BtlFrameDataDisp_Create(BtlFrameDataDispHolder& holder, int32_t side);
// One battle frame (the caller skips it while the battle is halted).
void BtlFrameDataDisp_Update(BtlFrameDataDisp& disp, const FrameDataProbe& probe);
// The four rows as drawn (nothing when not visible or inactive).
DisplayTexts BtlFrameDataDisp_Texts(const BtlFrameDataDisp& disp);
// The guard row's text of a guard word.
std::string BtlFrameDataDisp_GuardText(int32_t guard);
// The snapshot: big-endian words visible, side, state, shown startup, shown
// total, startup, counter, tracking, advantage, advantage counter, n, the n
// pool indices, guard, attr: 44 + 4n + 8 bytes. 0 when out has no room, or
// when in is cut short or names an index outside the pool (nothing is
// changed then).
size_t BtlFrameDataDisp_Serialize(const BtlFrameDataDispHolder& holder, uint8_t* out, size_t room);
size_t BtlFrameDataDisp_Deserialize(BtlFrameDataDispHolder& holder, const uint8_t* in, size_t size);

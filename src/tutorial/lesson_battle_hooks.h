// What the battle calls of a running lesson, handed over once at start-up:
// the manager's view of the battle (its fighters, combo, round end, life and
// gauges, the result's notices, records and rewards), the lesson's step in
// every battle frame, the round's lesson opening and end, the recordings
// that drive a fighter's input, the CPU's lesson item and the hit hooks.
// Outside play types 4 and 5 every battle-side entry does nothing.
#pragma once
#include <array>
#include <cstdint>

class CHARA_DATA;

void Tutorial_InstallBattleHooks();

// The lesson's gauge entries, which the battle hooks above install with the
// rest. The fighters' own: each side's active fighter's stun, life and SP
// gauge, whose liberation keeps the lesson's gauge rules off it. The bar
// meters on the battle's TUG gauges: each side's meter, its state, kind and
// hold, and the shared gauge that is the judge clock.
struct LessonGaugeServices;
void Tutorial_SetFighterGauges(LessonGaugeServices& gauges);
void Tutorial_SetTugMeters(LessonGaugeServices& gauges);

// The watched character's move names of the frame (its current move, then
// the moves its command check picked), without a heap allocation: the
// names stay valid until the next call.
constexpr int32_t kLessonMoveNameSlots = 3;
struct LessonMoveNames {
    std::array<std::array<char, 65>, kLessonMoveNameSlots> text{};
    std::array<const char*, kLessonMoveNameSlots> names{};
    int32_t count = 0;
};
void Tutorial_GetMoveNames(const CHARA_DATA& object, LessonMoveNames& out);

// The battle's long-lived state at program start and exit. The pools, lists
// and records themselves are globals that exist for the whole run; this puts
// them into their start values once, in a fixed order, before the first
// scene, and frees what the objects hold at exit in the reverse order, so
// that nothing a battle left behind outlives the subsystems it came from.
// Battles only reset what they use.
#pragma once
#include <cstddef>
#include <cstdint>

// In order: the slow-motion table and the stop-time list (next identifier 1),
// the update list (2048 entries, none used), the two per-side records, the
// round-flow records and the forward-pressure records, the effect pool (all
// free), the pool objects' reuse serials, the move, animation and object
// serials (0) and the object numbers (all free).
void BtlGlobals_Start();
// The same entries in reverse order: the effect objects in use are freed,
// the fighters give back what they own, then every record takes its start
// values again.
void BtlGlobals_Release();

// The counters that number objects and moves, and the object numbers, back
// to their start values, so that a battle's state never depends on how many
// battles the program ran before: at program start, and before each versus
// battle places its fighters (a replay recorded in the third match of a
// session plays in a fresh one).
void BtlGlobals_ResetSerials();

// Battle-state block of the move serial and the animation serial counter
// (chara/moves/move_change.h, chara/timing/anim_serial.h): two big-endian words,
// 8 bytes; 0 when the buffer is short (nothing read or written then).
size_t BtlSerials_Save(uint8_t* out, size_t room);
size_t BtlSerials_Load(const uint8_t* in, size_t size);

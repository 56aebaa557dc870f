// The battle's long-lived state at program start and exit. The pools, lists
// and records themselves are globals that exist for the whole run; this puts
// them into their start values once, in a fixed order, before the first
// scene, and frees what the objects hold at exit in the reverse order, so
// that nothing a battle left behind outlives the subsystems it came from.
// Battles only reset what they use.
#pragma once

// In order: the slow-motion table and the stop-time list (next identifier 1),
// the update list (2048 entries, none used), the two per-side records, the
// round-flow records and the forward-pressure records, the effect pool (all
// free).
void BtlGlobals_Start();
// The same entries in reverse order: the effect objects in use are freed,
// the fighters give back what they own, then every record takes its start
// values again.
void BtlGlobals_Release();

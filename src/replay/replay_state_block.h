// The replay controller's block of the battle-state snapshot. An online
// battle records its replay under rollback: every frame is saved, and a late
// input loads an older frame and steps again, so the recording must go back
// with the battle. To keep the block small each input stream writes only its
// last 60 run words; a rollback never reaches further back (the rollback
// window is at most 8 frames, and a run word covers at least one frame), and
// the older words stay in memory as they are.
//
// Layout, big-endian:
//   8 x u32  mode, paused, recording enabled, flag A, input display shown,
//            current round, spare word, round count
//   228      the header: magic 16, version, spare word, 6 x u16 date,
//            8 info words, per side 20 words (the memory-only word too)
//   rounds   32 round words, words 32-34, stream count (4), round frame, the
//            round state (2 + 2 x 301 + 4 x 34 words), then each stream:
//            frames, total frames, run index, run frame, n saved (at most
//            60), the stream's run-word count, the last n run words as they
//            lie in memory (input byte, then run length)
//   2 x u32  the controller's round bookkeeping: the battle round it last
//            saw start, the round frame it last hashed
//
// While the seek's busy flag is set (its own saves and loads of the battle
// state) the block is left out of the snapshot.
#pragma once
#include <cstddef>
#include <cstdint>

#include "replay/replay_input_stream.h"

constexpr int32_t kReplayTailRuns = 60;

// The block of the controller; 0 when it does not fit.
size_t ReplayCtl_SaveState(uint8_t* out, size_t room);
// Reads the block back; 0 (nothing changed) for a block cut short, a round
// or stream count the bytes cannot hold, or a stream tail that does not join
// the words in memory.
size_t ReplayCtl_LoadState(const uint8_t* in, size_t size);
// Whether the block is left out of the snapshot now.
bool ReplayCtl_StateBlockAbsent();

// One stream as the block holds it, and back into a stream whose older run
// words are in memory; 0 on failure.
size_t ReplayInputStream_SaveTail(const ReplayInputStream& stream, uint8_t* out, size_t room);
size_t ReplayInputStream_LoadTail(ReplayInputStream& stream, const uint8_t* in, size_t size);

// The local player's online record on disk: the saved online data image
// (net_record_codec.h) as one file in the user folder, written whole and
// renamed over the old one, so a crash never leaves half a record. The game
// loads it at start-up; a file that fails its read is kept as ".bak" beside
// the new one before the first write replaces it, and the record starts
// cleared.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr const char* kNetOnlineSavePath = "winsave/online_data.dat";

// With data: the saved image read into the local record (source id stored,
// stored selections and colour choices made valid, the character points
// rewards of slots 0..27 unlocked); false, the record cleared, when the image
// is refused. Without data: the local record cleared (statistics zeroed,
// source id 0, the selection reset whole).
bool NetOnlineData_LoadLocal(const uint8_t* data, size_t size, uint64_t sourceId);
// Start-up: the file read into the local record, or the record cleared when
// there is none or it is refused. True when a file was taken.
bool NetOnlineSave_Load();
// Writes the local record; false (the old file kept) when it cannot.
bool NetOnlineSave_Write();

// In-memory archives: a registry of data blocks with a name index that the
// file layer asks before the pack index. The game registers no archive, so
// every look-up misses; what matters at run time is FileArchiver_FreeData,
// through which every data block the file layer hands out is freed.
#pragma once
#include <cstdint>

// Archive entry names are hashed as h += c * i * i, i stepping by 3 from 0,
// c the byte as a signed value; the first byte therefore never counts.
uint32_t FileArchiver_NameHash(const char* name);

// The data of the entry called path in the registered archives (a leading
// "./" dropped), its size through size when given; null when no archive
// holds it, which with the registry empty is always.
const void* FileArchiver_FindEntry(const char* path, uint32_t* size);

// Frees a block made by CDxFile::Read without a caller's buffer or taken with
// CDxFile::TakeData. Null does nothing.
void FileArchiver_FreeData(void* data);

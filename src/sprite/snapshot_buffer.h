// Field forms of the battle-state snapshot, written with ByteWriter into the
// snapshot's fixed buffer and read back with ByteReader: integers big-endian
// (BeI32), floats and matrices in little-endian byte order (LeF32), strings
// as a big-endian length and their bytes. A write past the buffer's end or a
// read past the data leaves the writer or reader failed instead of touching
// memory outside.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "gfx/dx_math.h"

void Snap_WriteString(ByteWriter& out, const std::string& text);
// Reads into `text`, keeping its storage; empty when the bytes run out.
void Snap_ReadString(ByteReader& in, std::string& text);
void Snap_WriteMatrix(ByteWriter& out, const DxMatrix& m);
DxMatrix Snap_ReadMatrix(ByteReader& in);

// The string form on its own; both return the bytes used (4 + length), 0 when
// the buffer is too small.
size_t BtlSnap_WriteString(uint8_t* buffer, size_t capacity, const std::string& text);
size_t BtlSnap_ReadString(const uint8_t* buffer, size_t size, std::string* text);

// The pack-index file: which game path lies in which pack data file, at which
// offset and with which size. Little-endian:
//   header, 64 bytes: int32 directory count D at 0, the data-file name (48
//     bytes, zero-terminated) at 12, a uint32 header word at 60;
//   D directory records of 128 bytes from 64: int32 file count at 0, int32
//     first file record at 4, the directory path (116 bytes, parts joined by
//     '\', empty for the game folder itself) at 12;
//   file records of 80 bytes from 64 + 128 D: uint32 size at 4, uint32 data
//     offset at 12, the file name (64 bytes) at 16.
// The number of file records is not stored; the directory records address
// them. PackIndexView reads a table in place; PackIndex_WriteTable writes one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/byte_reader.h"

constexpr size_t kPackHeaderSize = 64;
constexpr size_t kPackDirRecordSize = 128;
constexpr size_t kPackFileRecordSize = 80;
constexpr size_t kPackDataFileNameSize = 48;
constexpr size_t kPackDirPathSize = 116;
constexpr size_t kPackFileNameSize = 64;

struct PackDirRecord {
    int32_t fileCount;
    int32_t firstFile;
    std::string_view path;
};

struct PackFileRecord {
    uint32_t size;
    uint32_t offset;
    std::string_view name;
};

// A table read in place. Attach checks that the header, every directory
// record and every file record a directory names lie inside the block, so
// that the accessors never reach outside it; text fields end at their first
// zero or at the field's end.
class PackIndexView {
public:
    bool Attach(const uint8_t* block, size_t size);
    int32_t DirCount() const { return m_dirCount; }
    PackDirRecord Dir(int32_t index) const;
    PackFileRecord File(int32_t index) const;
    // The whole 48-byte field, whatever follows its terminating zero.
    const uint8_t* DataFileNameField() const;
    uint32_t HeaderWord() const;

private:
    // A reader of the block from offset on.
    ByteReader At(size_t offset) const;
    const uint8_t* m_block = nullptr;
    size_t m_size = 0;
    int32_t m_dirCount = 0;
};

struct PackTableFile {
    std::string name;
    uint32_t size;
    uint32_t offset;
};

struct PackTableDir {
    std::string path;  // parts joined by '\'
    std::vector<PackTableFile> files;
};

// Encodes one table. False when a name does not fit its field (a directory
// path of 116 bytes or more, a file or data-file name too long for its field).
bool PackIndex_WriteTable(const std::string& dataFileName, uint32_t headerWord,
                          const std::vector<PackTableDir>& dirs, std::vector<uint8_t>& out);

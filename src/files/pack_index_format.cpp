/*
 * Reads pack-index tables in place and writes new ones. Attach checks the extents of a block once,
 * and the accessors then compute record positions from the directory count without checking their
 * index. Block and text are not copied, so the block must outlive the view and every path or name
 * taken from it. PackIndex_WriteTable lays out the same fields in the same order, so a change to
 * one side needs the other changed too.
 */
#include "files/pack_index_format.h"

#include "files/byte_reader.h"
#include "files/byte_writer.h"

bool PackIndexView::Attach(const uint8_t* block, size_t size) {
    // Cleared first, so that a refused block leaves a view with no directories, even if it was
    // attached before.
    m_block = nullptr;
    m_size = 0;
    m_dirCount = 0;
    ByteReader in(block, size);
    const int32_t dirCount = in.LeI32();
    if (!in.Seek(kPackHeaderSize) || dirCount < 0) return false;
    const uint64_t filesAt = kPackHeaderSize + uint64_t(kPackDirRecordSize) * uint64_t(dirCount);
    if (filesAt > size) return false;
    for (int32_t i = 0; i < dirCount; ++i) {
        ByteReader record = in.Slice(kPackDirRecordSize);
        const int64_t count = record.LeI32();
        const int64_t first = record.LeI32();
        if (count < 0 || first < 0) return false;
        // The sum is formed in 64 bits and cannot overflow. With two directories the file records
        // start at 64 + 2 * 128 = 320; a directory with first 3 and count 2 then needs 320 + 5 *
        // 80 = 720 bytes.
        if (filesAt + uint64_t(first + count) * kPackFileRecordSize > size) return false;
    }
    m_block = block;
    m_size = size;
    m_dirCount = dirCount;
    return true;
}

ByteReader PackIndexView::At(size_t offset) const {
    ByteReader in(m_block, m_size);
    in.Seek(offset);
    return in;
}

PackDirRecord PackIndexView::Dir(int32_t index) const {
    ByteReader in = At(kPackHeaderSize + kPackDirRecordSize * size_t(index));
    PackDirRecord dir;
    dir.fileCount = in.LeI32();
    dir.firstFile = in.LeI32();
    in.Skip(4);
    dir.path = in.Text(kPackDirPathSize);
    return dir;
}

PackFileRecord PackIndexView::File(int32_t index) const {
    // The index counts through the whole table: with two directories, file 3 lies at 64 + 256 +
    // 240 = 560.
    ByteReader in = At(kPackHeaderSize + kPackDirRecordSize * size_t(m_dirCount) + kPackFileRecordSize * size_t(index));
    PackFileRecord file;
    in.Skip(4);
    file.size = in.LeU32();
    in.Skip(4);
    file.offset = in.LeU32();
    file.name = in.Text(kPackFileNameSize);
    return file;
}

const uint8_t* PackIndexView::DataFileNameField() const { return At(12).Bytes(kPackDataFileNameSize); }

uint32_t PackIndexView::HeaderWord() const { return At(60).LeU32(); }

bool PackIndex_WriteTable(const std::string& dataFileName, uint32_t headerWord,
                          const std::vector<PackTableDir>& dirs, std::vector<uint8_t>& out) {
    out.clear();
    ByteWriter writer(out);
    // Failures are collected while encoding goes on, so out holds data even when the answer is
    // false and the caller must discard it.
    bool fits = true;
    writer.LeU32(uint32_t(dirs.size()));
    writer.Zeros(8);
    fits &= writer.Text(dataFileName, kPackDataFileNameSize);
    writer.LeU32(headerWord);
    // A running total: directories with 3 and 2 files get first records 0 and 3. The file loop
    // below must visit dirs in this same order, or the numbers would address other directories'
    // files.
    uint32_t firstFile = 0;
    for (const PackTableDir& dir : dirs) {
        writer.LeU32(uint32_t(dir.files.size()));
        writer.LeU32(firstFile);
        writer.Zeros(4);
        fits &= writer.Text(dir.path, kPackDirPathSize);
        firstFile += uint32_t(dir.files.size());
    }
    for (const PackTableDir& dir : dirs) {
        for (const PackTableFile& file : dir.files) {
            writer.Zeros(4);
            writer.LeU32(file.size);
            writer.Zeros(4);
            writer.LeU32(file.offset);
            fits &= writer.Text(file.name, kPackFileNameSize);
        }
    }
    return fits;
}

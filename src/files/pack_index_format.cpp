#include "files/pack_index_format.h"

#include <cstring>

#include "files/byte_order.h"

namespace {

std::string_view FieldText(const uint8_t* field, size_t size) {
    const auto* text = reinterpret_cast<const char*>(field);
    return std::string_view(text, strnlen(text, size));
}

uint8_t* FileRecordsStart(std::vector<uint8_t>& out, size_t dirCount) {
    return out.data() + kPackHeaderSize + kPackDirRecordSize * dirCount;
}

bool PutText(uint8_t* field, size_t size, const std::string& text) {
    if (text.size() >= size) return false;
    std::memcpy(field, text.data(), text.size());
    return true;
}

}  // namespace

bool PackIndexView::Attach(const uint8_t* block, size_t size) {
    m_block = nullptr;
    m_dirCount = 0;
    if (!block || size < kPackHeaderSize) return false;
    const int32_t dirCount = Le_ReadI32(block);
    const uint64_t filesAt = kPackHeaderSize + uint64_t(kPackDirRecordSize) * uint64_t(dirCount);
    if (dirCount < 0 || filesAt > size) return false;
    for (int32_t i = 0; i < dirCount; ++i) {
        const uint8_t* record = block + kPackHeaderSize + kPackDirRecordSize * size_t(i);
        const int64_t count = Le_ReadI32(record);
        const int64_t first = Le_ReadI32(record + 4);
        if (count < 0 || first < 0) return false;
        if (filesAt + uint64_t(first + count) * kPackFileRecordSize > size) return false;
    }
    m_block = block;
    m_dirCount = dirCount;
    return true;
}

PackDirRecord PackIndexView::Dir(int32_t index) const {
    const uint8_t* record = m_block + kPackHeaderSize + kPackDirRecordSize * size_t(index);
    return {Le_ReadI32(record), Le_ReadI32(record + 4), FieldText(record + 12, kPackDirPathSize)};
}

PackFileRecord PackIndexView::File(int32_t index) const {
    const uint8_t* record =
        m_block + kPackHeaderSize + kPackDirRecordSize * size_t(m_dirCount) + kPackFileRecordSize * size_t(index);
    return {Le_ReadU32(record + 4), Le_ReadU32(record + 12), FieldText(record + 16, kPackFileNameSize)};
}

uint32_t PackIndexView::HeaderWord() const { return Le_ReadU32(m_block + 60); }

bool PackIndex_WriteTable(const std::string& dataFileName, uint32_t headerWord,
                          const std::vector<PackTableDir>& dirs, std::vector<uint8_t>& out) {
    size_t fileCount = 0;
    for (const PackTableDir& dir : dirs) fileCount += dir.files.size();
    out.assign(kPackHeaderSize + kPackDirRecordSize * dirs.size() + kPackFileRecordSize * fileCount, 0);
    Le_WriteU32(out.data(), uint32_t(dirs.size()));
    if (!PutText(out.data() + 12, kPackDataFileNameSize, dataFileName)) return false;
    Le_WriteU32(out.data() + 60, headerWord);
    size_t firstFile = 0;
    for (size_t d = 0; d < dirs.size(); ++d) {
        uint8_t* record = out.data() + kPackHeaderSize + kPackDirRecordSize * d;
        Le_WriteU32(record, uint32_t(dirs[d].files.size()));
        Le_WriteU32(record + 4, uint32_t(firstFile));
        if (!PutText(record + 12, kPackDirPathSize, dirs[d].path)) return false;
        for (const PackTableFile& file : dirs[d].files) {
            uint8_t* fileRecord = FileRecordsStart(out, dirs.size()) + kPackFileRecordSize * firstFile++;
            Le_WriteU32(fileRecord + 4, file.size);
            Le_WriteU32(fileRecord + 12, file.offset);
            if (!PutText(fileRecord + 16, kPackFileNameSize, file.name)) return false;
        }
    }
    return true;
}

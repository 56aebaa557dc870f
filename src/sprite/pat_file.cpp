#include "sprite/pat_file.h"

#include <algorithm>
#include <cstring>

#include "files/byte_order.h"
#include "files/dx_file.h"
#include "files/file_archiver.h"
#include "gfx/image_file.h"

namespace {

constexpr uint32_t kTagStart = PAniTag("_STR");
constexpr uint32_t kTagEnd = PAniTag("_END");

// A bounds-checked cursor over the file bytes. Every read fails once the data
// ends; the parser then stops and keeps what it has.
class PatCursor {
public:
    PatCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Word(uint32_t* out) {
        if (size_ - pos_ < 4) return Fail();
        *out = Le_ReadU32(data_ + pos_);
        pos_ += 4;
        return true;
    }
    bool Int(int32_t* out) {
        uint32_t word;
        if (!Word(&word)) return false;
        *out = int32_t(word);
        return true;
    }
    bool Float(float* out) {
        uint32_t word;
        if (!Word(&word)) return false;
        std::memcpy(out, &word, 4);
        return true;
    }
    bool Byte(uint8_t* out) {
        if (pos_ >= size_) return Fail();
        *out = data_[pos_++];
        return true;
    }
    // n bytes in place; null when they run past the end.
    const uint8_t* Bytes(size_t n) {
        if (size_ - pos_ < n) {
            Fail();
            return nullptr;
        }
        const uint8_t* at = data_ + pos_;
        pos_ += n;
        return at;
    }
    size_t Remaining() const { return size_ - pos_; }
    bool truncated = false;

private:
    bool Fail() {
        truncated = true;
        pos_ = size_;
        return false;
    }
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

bool ReadName32(PatCursor& in, PAniName* name) {
    const uint8_t* bytes = in.Bytes(kPAniNameBytes);
    if (!bytes) return false;
    std::memcpy(name->data(), bytes, kPAniNameBytes);
    (*name)[kPAniNameBytes - 1] = 0;
    return true;
}

// A length byte and that many bytes; names longer than 31 bytes are cut.
bool ReadShortName(PatCursor& in, PAniName* name) {
    uint8_t length;
    if (!in.Byte(&length)) return false;
    const uint8_t* bytes = in.Bytes(length);
    if (!bytes) return false;
    name->fill(0);
    std::memcpy(name->data(), bytes, std::min<size_t>(length, kPAniNameBytes - 1));
    return true;
}

// Page names are kept in lower case; a Shift-JIS pair is copied as it is so
// that its second byte is never taken for a letter.
void LowerPageName(PAniName* name) {
    for (size_t i = 0; i < name->size() && (*name)[i]; ++i) {
        uint8_t c = uint8_t((*name)[i]);
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFE)) {
            ++i;
        } else if (c >= 'A' && c <= 'Z') {
            (*name)[i] = char(c - 'A' + 'a');
        }
    }
}

bool ReadInts(PatCursor& in, int32_t* out, int count) {
    for (int i = 0; i < count; ++i)
        if (!in.Int(&out[i])) return false;
    return true;
}

bool ReadPartRef(PatCursor& in, PAniPartRef* ref) {
    uint32_t tag;
    while (in.Word(&tag)) {
        switch (tag) {
            case PAniTag("PRED"):
                return true;
            case PAniTag("PRID"):
                if (!in.Int(&ref->partNumber)) return false;
                break;
            case PAniTag("PRPR"):
                if (!in.Int(&ref->priority)) return false;
                break;
            case PAniTag("PRXY"):
                if (!in.Int(&ref->x) || !in.Int(&ref->y)) return false;
                break;
            case PAniTag("PRPA"):
                if (!in.Int(&ref->prpa)) return false;
                break;
            case PAniTag("PRZM"):
                if (!in.Float(&ref->zoomX) || !in.Float(&ref->zoomY)) return false;
                break;
            case PAniTag("PRA3"):
                if (!in.Float(&ref->rot3[0]) || !in.Float(&ref->rot3[1]) || !in.Float(&ref->rot3[2]) ||
                    !in.Float(&ref->rotation))
                    return false;
                break;
            case PAniTag("PRAN"):
                if (!in.Float(&ref->rotation)) return false;
                break;
            case PAniTag("PRSP"):
                if (!in.Int(&ref->specular)) return false;
                break;
            case PAniTag("PRCL"):
                if (!in.Word(&ref->colour)) return false;
                break;
            case PAniTag("PRAS"):
                if (!ReadInts(in, ref->pras, 2)) return false;
                break;
            case PAniTag("PRAL"):
                if (!in.Byte(&ref->blendMode)) return false;
                break;
            case PAniTag("PRFL"):
                if (!in.Byte(&ref->flag)) return false;
                break;
            case PAniTag("PRRV"):
                if (!in.Byte(&ref->reverse)) return false;
                break;
            default:
                break;  // unknown words are skipped one by one
        }
    }
    return false;
}

bool ReadPattern(PatCursor& in, PAniPattern* pattern) {
    uint32_t tag;
    while (in.Word(&tag)) {
        switch (tag) {
            case PAniTag("P_ED"):
                return true;
            case PAniTag("PANM"):
                if (!ReadName32(in, &pattern->name)) return false;
                break;
            case PAniTag("PANA"):
                if (!ReadShortName(in, &pattern->name)) return false;
                break;
            case PAniTag("PRST"): {
                int32_t slot;
                auto ref = std::make_unique<PAniPartRef>();
                if (!in.Int(&slot) || !ReadPartRef(in, ref.get())) return false;
                // A slot outside the pattern is read through and dropped.
                if (slot >= 0 && slot < kPAniSlots) pattern->refs[size_t(slot)] = std::move(ref);
                break;
            }
            default:
                break;
        }
    }
    return false;
}

bool ReadPart(PatCursor& in, PAniPart* part, int32_t* value) {
    uint32_t tag;
    while (in.Word(&tag)) {
        switch (tag) {
            case PAniTag("PPED"):
                return true;
            case PAniTag("PPNM"):
                if (!ReadName32(in, &part->name)) return false;
                break;
            case PAniTag("PPNA"):
                if (!ReadShortName(in, &part->name)) return false;
                break;
            case PAniTag("PPTP"):
                if (!in.Int(&part->page)) return false;
                break;
            case PAniTag("PPTE"):
                if (!in.Word(&part->textureWord)) return false;
                break;
            case PAniTag("PPTX"): {
                uint32_t v;
                if (!in.Word(&v)) return false;
                part->textureWord = v << 24 | v << 8;
                break;
            }
            case PAniTag("PPUV"):
                if (!in.Int(&part->u) || !in.Int(&part->v) || !in.Int(&part->width) || !in.Int(&part->height))
                    return false;
                break;
            case PAniTag("PPCC"):
                if (!in.Int(&part->centreX) || !in.Int(&part->centreY)) return false;
                break;
            case PAniTag("PPPA"): {
                uint32_t v;
                if (!in.Word(&v)) return false;
                part->ppa = uint8_t(v);
                break;
            }
            case PAniTag("PPJP"):
                if (!ReadInts(in, part->jp, 2)) return false;
                break;
            case PAniTag("PPSS"):
                if (!ReadInts(in, part->size, 2)) return false;
                break;
            case PAniTag("PPPP"):
                if (!in.Int(value)) return false;
                break;
            default:
                break;
        }
    }
    return false;
}

DxTexHandle RawPageTexture(const uint8_t* rows, int32_t width, int32_t height, int32_t rowBytes) {
    DxTexHandle texture = DxTex_CreateManaged(width, height, 0);
    auto* bits = static_cast<uint8_t*>(DxTex_Lock(texture));
    if (!bits) {
        DxTex_Release(texture);
        return nullptr;
    }
    int32_t pitch = DxTex_GetPitch(texture);
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(bits + size_t(y) * size_t(pitch), rows + size_t(y) * size_t(rowBytes), size_t(rowBytes));
    DxTex_Unlock(texture);
    return texture;
}

// "PGTX": width, height, bits per pixel, then the rows top first. Rows are
// copied byte for byte into a B, G, R, A surface, so at most 32 bits fit.
bool ReadRawImage(PatCursor& in, PAniPage* page, bool makeTextures, bool* malformed) {
    int32_t size[3];
    if (!ReadInts(in, size, 3)) return false;
    int32_t width = size[0], height = size[1], bits = size[2];
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || bits <= 0 || bits > 32 || bits % 8) {
        *malformed = true;
        return false;
    }
    int32_t rowBytes = width * (bits / 8);
    size_t total = size_t(rowBytes) * size_t(height);
    if (total > in.Remaining()) {
        *malformed = true;
        return false;
    }
    const uint8_t* rows = in.Bytes(total);
    if (makeTextures) {
        DxTex_Release(page->texture);
        page->texture = RawPageTexture(rows, width, height, rowBytes);
    }
    return true;
}

// "PGT2": data size, width, height, three unused words, then an image file,
// possibly run-length wrapped.
bool ReadEncodedImage(PatCursor& in, PAniPage* page, bool makeTextures, bool* malformed) {
    int32_t head[6];
    if (!ReadInts(in, head, 6)) return false;
    if (head[0] < 0 || size_t(head[0]) > in.Remaining()) {
        *malformed = true;
        return false;
    }
    const uint8_t* data = in.Bytes(size_t(head[0]));
    if (!makeTextures) return true;
    DxTex_Release(page->texture);
    page->texture = nullptr;
    std::vector<uint8_t> image;
    if (PAniData_UnwrapImage(data, size_t(head[0]), &image) && !image.empty())
        page->texture = DxTex_CreateFromMemory(image.data(), uint32_t(image.size()));
    return true;
}

bool ReadPage(PatCursor& in, PAniPage* page, bool makeTextures, bool* malformed) {
    uint32_t tag;
    while (in.Word(&tag)) {
        switch (tag) {
            case PAniTag("PGED"):
                return true;
            case PAniTag("PGNM"):
                if (!ReadName32(in, &page->name)) return false;
                LowerPageName(&page->name);
                break;
            case PAniTag("PGTE"):
                if (!in.Word(&page->pageWord)) return false;
                break;
            case PAniTag("PGTP"): {
                uint32_t v;
                if (!in.Word(&v)) return false;
                page->pageWord = v << 16 | v;
                break;
            }
            case PAniTag("PGTX"):
                if (!ReadRawImage(in, page, makeTextures, malformed)) return false;
                break;
            case PAniTag("PGT2"):
                if (!ReadEncodedImage(in, page, makeTextures, malformed)) return false;
                break;
            default:
                break;
        }
    }
    return false;
}

bool ReadRects(PatCursor& in, PAniDataRecord* record, bool* malformed) {
    int32_t count, words;
    if (!in.Int(&count) || !in.Int(&words)) return false;
    // Records of no words still count one word each, so a count never
    // outgrows the file.
    if (count < 0 || words < 0 || uint64_t(count) * uint64_t(std::max(words, 1)) * 4 > in.Remaining()) {
        *malformed = true;
        return false;
    }
    std::vector<PAniRect> rects(size_t(count), PAniRect{});
    std::vector<PAniName> names(size_t(count), PAniName{});
    for (auto& rect : rects) {
        for (int32_t w = 0; w < words; ++w) {
            int32_t value;
            if (!in.Int(&value)) return false;
            if (w < 16) rect[size_t(w)] = value;
        }
    }
    uint32_t tag;
    if (!in.Word(&tag)) return false;
    if (tag == PAniTag("VNST")) {
        for (auto& name : names)
            if (!ReadName32(in, &name)) return false;
    }
    record->rects = std::move(rects);
    record->rectNames = std::move(names);
    uint32_t closing;
    return in.Word(&closing);
}

bool ValidNumber(int32_t n) { return n >= 0 && n < kPAniMaxNumber; }

void StorePart(PAniDataRecord* record, int32_t n, std::unique_ptr<PAniPart> part, int32_t value) {
    record->partValue[size_t(n)] = value;
    if (part->width == 0 || part->height == 0) return;
    auto free = std::find(record->parts.begin(), record->parts.end(), nullptr);
    size_t at = size_t(free - record->parts.begin());
    if (free == record->parts.end())
        record->parts.push_back(std::move(part));
    else
        *free = std::move(part);
    record->partIndex[size_t(n)] = int32_t(at);
}

// Reads the chunks after "_STR"; the result says why reading stopped.
PAniLoadResult ReadChunks(PatCursor& in, PAniDataRecord* record, bool makeTextures) {
    uint32_t tag;
    bool malformed = false;
    while (in.Word(&tag) && tag != kTagEnd) {
        bool ok = true;
        switch (tag) {
            case PAniTag("P_ST"): {
                int32_t n;
                auto pattern = std::make_unique<PAniPattern>();
                if (!in.Int(&n) || !ReadPattern(in, pattern.get())) return PAniLoadResult::Truncated;
                if (!ValidNumber(n)) {
                    malformed = true;
                    break;
                }
                if (size_t(n) >= record->patterns.size()) record->patterns.resize(size_t(n) + 1);
                record->patterns[size_t(n)] = std::move(pattern);
                break;
            }
            case PAniTag("PPST"): {
                int32_t n, value = 0;
                auto part = std::make_unique<PAniPart>();
                if (!in.Int(&n)) return PAniLoadResult::Truncated;
                bool valid = n >= 0 && n < kPAniPartNumbers;
                if (valid) PAniData_RemovePart(record, n);
                if (!ReadPart(in, part.get(), &value)) return PAniLoadResult::Truncated;
                if (valid) StorePart(record, n, std::move(part), value);
                break;
            }
            case PAniTag("PGST"): {
                int32_t n;
                if (!in.Int(&n)) return PAniLoadResult::Truncated;
                bool valid = ValidNumber(n);
                auto page = std::make_unique<PAniPage>();
                ok = ReadPage(in, page.get(), makeTextures && valid, &malformed);
                if (!ok) break;
                if (!valid) {
                    malformed = true;
                    break;
                }
                if (size_t(n) >= record->pages.size()) record->pages.resize(size_t(n) + 1);
                record->pages[size_t(n)] = std::move(page);
                break;
            }
            case PAniTag("VEST"):
                ok = ReadRects(in, record, &malformed);
                break;
            default:
                break;
        }
        if (!ok) return malformed ? PAniLoadResult::Malformed : PAniLoadResult::Truncated;
    }
    if (in.truncated) return PAniLoadResult::Truncated;
    return malformed ? PAniLoadResult::Malformed : PAniLoadResult::Ok;
}

}  // namespace

PAniPage::~PAniPage() { DxTex_Release(texture); }

PAniDataRecord::PAniDataRecord() : patterns(kPAniInitialPatterns) {
    partIndex.fill(-1);
    partValue.fill(0);
}

PAniDataRecord::~PAniDataRecord() { PAniData_Release(this); }

int PAniData_IsHeader(const uint8_t* bytes16) {
    static const char kHeader[] = "PAniDataFile";
    return std::memcmp(bytes16, kHeader, sizeof kHeader) == 0 ? 1 : 0;
}

PAniDataRecord* PAniData_ParseMemory(const uint8_t* data, size_t size, bool makeTextures, PAniLoadResult* result) {
    PAniLoadResult ignored;
    if (!result) result = &ignored;
    *result = PAniLoadResult::BadHeader;
    if (!data || size < 36 || !PAniData_IsHeader(data) || Le_ReadU32(data + 32) != kTagStart) return nullptr;
    auto* record = new PAniDataRecord;
    PatCursor in(data + 36, size - 36);
    *result = ReadChunks(in, record, makeTextures);
    if (record->rects.empty()) PAniData_AddDefaultRect(record);
    return record;
}

PAniDataRecord* PAniData_LoadFile(const char* path, int makeTextures, PAniLoadResult* result) {
    PAniLoadResult ignored;
    if (!result) result = &ignored;
    *result = PAniLoadResult::NoFile;
    if (!path || !*path) return nullptr;
    std::string name = path;
    size_t slash = name.find_last_of("/\\");
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.resize(dot);
    name += ".pat";
    CDxFile file;
    if (!file.Open(name.c_str()) || !file.StartRead(nullptr, 0, 0)) return nullptr;
    uint32_t size = file.GetTransferred();
    auto* bytes = static_cast<uint8_t*>(file.TakeData());
    if (!bytes) return nullptr;
    PAniDataRecord* record = PAniData_ParseMemory(bytes, size, makeTextures != 0, result);
    FileArchiver_FreeData(bytes);
    return record;
}

void PAniData_Release(PAniDataRecord* record) {
    if (!record) return;
    record->patterns.clear();
    record->patterns.shrink_to_fit();
    record->parts.clear();
    record->parts.shrink_to_fit();
    record->partIndex.fill(-1);
    record->partValue.fill(0);
    record->rects.clear();
    record->rects.shrink_to_fit();
    record->rectNames.clear();
    record->rectNames.shrink_to_fit();
    record->pages.clear();
    record->pages.shrink_to_fit();
}

void PAniData_RemovePart(PAniDataRecord* record, int32_t n) {
    if (!record || n < 0 || n >= kPAniPartNumbers) return;
    int32_t at = record->partIndex[size_t(n)];
    if (at >= 0 && size_t(at) < record->parts.size()) record->parts[size_t(at)].reset();
    record->partIndex[size_t(n)] = -1;
    record->partValue[size_t(n)] = 0;
}

void PAniData_AddDefaultRect(PAniDataRecord* record) {
    PAniRect rect{};
    rect[0] = 1;
    PAniName name{};
    std::strcpy(name.data(), "DefaultRect");
    record->rects.push_back(rect);
    record->rectNames.push_back(name);
}

bool PAniData_UnwrapImage(const uint8_t* data, size_t size, std::vector<uint8_t>* out) {
    out->clear();
    bool wrapped = size >= 16 && data[0] == 0xFF && data[1] == 11 && data[3] < 5;
    if (!wrapped) {
        out->assign(data, data + size);
        return true;
    }
    uint32_t length = Le_ReadU32(data + 12);
    if (length > kPAniMaxDecodedImage) return false;
    out->reserve(length);
    size_t at = data[2];
    while (out->size() < length) {
        if (at >= size) return false;
        uint8_t c = data[at++];
        if (c != 0) {
            out->push_back(c);
            continue;
        }
        if (size - at < 2) return false;
        uint8_t value = data[at], count = data[at + 1];
        at += 2;
        if (count > length - out->size()) return false;
        out->insert(out->end(), count, value);
    }
    return true;
}

const PAniPart* PAniData_FindPart(const PAniDataRecord& record, int32_t n) {
    if (n < 0 || n >= kPAniPartNumbers) return nullptr;
    int32_t at = record.partIndex[size_t(n)];
    if (at < 0 || size_t(at) >= record.parts.size()) return nullptr;
    return record.parts[size_t(at)].get();
}

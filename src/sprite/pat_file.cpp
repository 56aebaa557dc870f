/*
 * Parses pattern data, a fixed header followed by tagged chunks, into a PAniDataRecord of
 * patterns, parts, pages and rectangles. PAniData_LoadFile fetches the bytes and hands them to
 * PAniData_ParseMemory, which checks the header and lets ReadChunks pass each chunk to its reader.
 * The readers share one ByteReader, whose failed state ends their loops, and a fault either stops
 * the load or leaves one entry out. Parts are found by number through partIndex, which StorePart
 * and PAniData_RemovePart keep in step with the parts vector.
 */
#include "sprite/pat_file.h"

#include <algorithm>
#include <cstring>

#include "files/byte_reader.h"
#include "files/code_page.h"
#include "files/dx_file.h"
#include "files/file_archiver.h"
#include "gfx/image_file.h"
#include "gfx/image_pixels.h"
#include "platform/gpu/gpu_objects.h"
#include "platform/os/log.h"

namespace {

constexpr uint32_t kTagStart = PAniTag("_STR");
constexpr uint32_t kTagEnd = PAniTag("_END");

// A 32-byte name field; the last byte always ends the text.
void ReadName32(ByteReader& in, PAniName* name) {
    if (!in.Copy(name->data(), kPAniNameBytes)) return;
    (*name)[kPAniNameBytes - 1] = 0;
}

// A length byte and that many bytes; names longer than 31 bytes are cut.
void ReadShortName(ByteReader& in, PAniName* name) {
    const uint8_t length = in.U8();
    const uint8_t* bytes = in.Bytes(length);
    // On a short read the name keeps what it held before.
    if (!bytes) return;
    // Clearing all 32 bytes first ends a short name with a zero and leaves no tail of an earlier,
    // longer one. A length of 40 still consumes 40 bytes, of which 31 are kept.
    name->fill(0);
    std::memcpy(name->data(), bytes, std::min<size_t>(length, kPAniNameBytes - 1));
}

// Page names are kept in lower case; a Shift-JIS pair is copied as it is so
// that its second byte is never taken for a letter.
void LowerPageName(PAniName* name) {
    for (size_t i = 0; i < name->size() && (*name)[i]; ++i) {
        const uint8_t c = uint8_t((*name)[i]);
        // In the pair 0x83 0x41 the second byte equals 'A'; the extra step of i here, added to the
        // loop's own, passes over it.
        if (Text_IsLeadByte(CodePage_Japanese, c)) {
            ++i;
        } else if (c >= 'A' && c <= 'Z') {
            (*name)[i] = char(c - 'A' + 'a');
        }
    }
}

void ReadInts(ByteReader& in, int32_t* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = in.LeI32();
}

// Sub-tags until "PRED"; false when the data ends first.
bool ReadPartRef(ByteReader& in, PAniPartRef* ref) {
    // Sub-tags may come in any order, a repeated one overwrites the earlier value, and a field
    // with no sub-tag keeps its default.
    while (!in.Failed()) {
        switch (in.LeU32()) {
            case PAniTag("PRED"):
                return true;
            case PAniTag("PRID"):
                ref->partNumber = in.LeI32();
                break;
            case PAniTag("PRPR"):
                ref->priority = in.LeI32();
                break;
            case PAniTag("PRXY"):
                ref->x = in.LeI32();
                ref->y = in.LeI32();
                break;
            case PAniTag("PRPA"):
                ref->prpa = in.LeI32();
                break;
            case PAniTag("PRZM"):
                ref->zoomX = in.LeF32();
                ref->zoomY = in.LeF32();
                break;
            case PAniTag("PRA3"):
                // Three angles go to rot3 and a fourth to rotation, the same field PRAN sets, so
                // the later of the two sub-tags decides it.
                for (float& value : ref->rot3) value = in.LeF32();
                ref->rotation = in.LeF32();
                break;
            case PAniTag("PRAN"):
                ref->rotation = in.LeF32();
                break;
            case PAniTag("PRSP"):
                ref->specular = in.LeI32();
                break;
            case PAniTag("PRCL"):
                ref->colour = in.LeU32();
                break;
            case PAniTag("PRAS"):
                ReadInts(in, ref->pras, 2);
                break;
            case PAniTag("PRAL"):
                // This sub-tag, PRFL and PRRV carry a single byte, so the tags that follow need
                // not lie on a four-byte boundary.
                ref->blendMode = in.U8();
                break;
            case PAniTag("PRFL"):
                ref->flag = in.U8();
                break;
            case PAniTag("PRRV"):
                ref->reverse = in.U8();
                break;
            default:
                break;  // unknown words are skipped one by one
        }
    }
    return false;
}

// Fills one pattern from its sub-tags until "P_ED"; false when the data ends first, in which case
// the caller drops the whole pattern.
bool ReadPatPattern(ByteReader& in, PAniPattern* pattern) {
    while (!in.Failed()) {
        switch (in.LeU32()) {
            case PAniTag("P_ED"):
                return true;
            case PAniTag("PANM"):
                ReadName32(in, &pattern->name);
                break;
            case PAniTag("PANA"):
                ReadShortName(in, &pattern->name);
                break;
            case PAniTag("PRST"): {
                const int32_t slot = in.LeI32();
                auto ref = std::make_unique<PAniPartRef>();
                // The reference is read even when its slot is out of range, because the reader
                // must reach "PRED" before the next pattern sub-tag can be recognised.
                if (!ReadPartRef(in, ref.get())) return false;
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

// Fills one part until "PPED"; false when the data ends first. The PPPP number goes out through
// value because the record keeps it in partValue, apart from the part; value is untouched when
// there is no PPPP.
bool ReadPart(ByteReader& in, PAniPart* part, int32_t* value) {
    while (!in.Failed()) {
        switch (in.LeU32()) {
            case PAniTag("PPED"):
                return true;
            case PAniTag("PPNM"):
                ReadName32(in, &part->name);
                break;
            case PAniTag("PPNA"):
                ReadShortName(in, &part->name);
                break;
            case PAniTag("PPTP"):
                part->page = in.LeI32();
                break;
            case PAniTag("PPTE"):
                part->textureWord = in.LeU32();
                break;
            case PAniTag("PPTX"): {
                const uint32_t v = in.LeU32();
                // The short form packs one number into two bytes of the word: 2 becomes
                // 0x02000200. PPTE stores the whole word as it stands.
                part->textureWord = v << 24 | v << 8;
                break;
            }
            case PAniTag("PPUV"):
                // A width or height left at 0 here makes StorePart discard the part.
                for (int32_t* field : {&part->u, &part->v, &part->width, &part->height}) *field = in.LeI32();
                break;
            case PAniTag("PPCC"):
                part->centreX = in.LeI32();
                part->centreY = in.LeI32();
                break;
            case PAniTag("PPPA"):
                // Four bytes are consumed but only the lowest is kept, so 0x00000102 is stored as
                // 2.
                part->ppa = uint8_t(in.LeU32());
                break;
            case PAniTag("PPJP"):
                ReadInts(in, part->jp, 2);
                break;
            case PAniTag("PPSS"):
                ReadInts(in, part->size, 2);
                break;
            case PAniTag("PPPP"):
                *value = in.LeI32();
                break;
            default:
                break;
        }
    }
    return false;
}

// Makes a texture from raw rows; the caller must have checked that rows holds height times
// rowBytes bytes. Null when the surface cannot be locked, after giving the new texture back.
DxTexHandle RawPageTexture(const uint8_t* rows, int32_t width, int32_t height, int32_t rowBytes) {
    DxTexHandle texture = DxTex_CreateManaged(width, height, 0);
    auto* bits = static_cast<uint8_t*>(DxTex_Lock(texture));
    if (!bits) {
        DxTex_Release(texture);
        return nullptr;
    }
    // The surface's pitch may be wider than a row of the file, so each row is placed by pitch on
    // one side and by rowBytes on the other.
    int32_t pitch = DxTex_GetPitch(texture);
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(bits + size_t(y) * size_t(pitch), rows + size_t(y) * size_t(rowBytes), size_t(rowBytes));
    DxTex_Unlock(texture);
    // A page is only drawn from: its memory copy goes once the device holds it.
    if (GpuTexture* gpu = DxTex_GetTexture(texture)) gpu->KeepNoCopyAfterUpload();
    return texture;
}

// "PGTX": width, height, bits per pixel, then the rows top first. Rows are
// copied byte for byte into a B, G, R, A surface, so at most 32 bits fit.
bool ReadRawImage(ByteReader& in, PAniPage* page, bool makeTextures, PAniLoadResult* fault) {
    const int32_t width = in.LeI32(), height = in.LeI32(), bits = in.LeI32();
    if (in.Failed()) return false;
    // These limits also keep the sizes below in range: at most 16384 * 4 = 65536 bytes a row and
    // 65536 * 16384 = 1 GiB in all. A depth such as 12, which is not whole bytes, is refused.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || bits <= 0 || bits > 32 || bits % 8) {
        *fault = PAniLoadResult::Malformed;
        return false;
    }
    const int32_t rowBytes = width * (bits / 8);
    const size_t total = size_t(rowBytes) * size_t(height);
    // Checked before the rows are taken, so a size the data cannot fill is reported as Malformed
    // rather than as a plain end of data.
    if (total > in.Remaining()) {
        *fault = PAniLoadResult::Malformed;
        return false;
    }
    const uint8_t* rows = in.Bytes(total);
    page->width = width;
    page->height = height;
    if (makeTextures) {
        // A page may hold more than one image sub-tag; the texture of the earlier one is released
        // before its handle is overwritten.
        DxTex_Release(page->texture);
        page->texture = RawPageTexture(rows, width, height, rowBytes);
    }
    return true;
}

// "PGT2": data size, width, height, three unused words, then an image file,
// possibly run-length wrapped. The page is the stored width by height, which
// must be the image's own size: a size of 0 or one the image does not have
// refuses the page. An image that cannot be decoded leaves the page without
// a texture, as a texture that cannot be made does.
bool ReadEncodedImage(ByteReader& in, PAniPage* page, bool makeTextures, PAniLoadResult* fault) {
    const int32_t dataSize = in.LeI32();
    page->width = in.LeI32();
    page->height = in.LeI32();
    in.Skip(12);
    if (in.Failed()) return false;
    if (dataSize < 0 || size_t(dataSize) > in.Remaining()) {
        *fault = PAniLoadResult::Malformed;
        return false;
    }
    // Taking the whole block now leaves the reader at the next sub-tag whatever becomes of the
    // image, which is why the later exits can return true.
    const uint8_t* data = in.Bytes(size_t(dataSize));
    if (makeTextures) {
        DxTex_Release(page->texture);
        page->texture = nullptr;
    }
    if (page->width <= 0 || page->height <= 0) {
        *fault = PAniLoadResult::BadPageSize;
        // True with a fault set means reading goes on to "PGED", and ReadChunks then leaves the
        // page out.
        return true;
    }
    std::vector<uint8_t> file;
    ImagePixels image;
    if (!PAniData_UnwrapImage(data, size_t(dataSize), &file) ||
        !Image_Decode(file.data(), uint32_t(file.size()), &image))
        return true;
    // The image is decoded and compared even when no textures are wanted, so a wrong size is
    // reported in both modes.
    if (image.width != page->width || image.height != page->height) {
        *fault = PAniLoadResult::BadPageSize;
        return true;
    }
    if (makeTextures) page->texture = DxTex_CreateFromDecodedFile(image, std::move(file));
    return true;
}

// Sub-tags until "PGED"; false when reading must stop. A fault that leaves
// the page out but lets reading go on is noted in fault.
bool ReadPage(ByteReader& in, PAniPage* page, bool makeTextures, PAniLoadResult* fault) {
    while (!in.Failed()) {
        switch (in.LeU32()) {
            case PAniTag("PGED"):
                return true;
            case PAniTag("PGNM"):
                ReadName32(in, &page->name);
                LowerPageName(&page->name);
                break;
            case PAniTag("PGTE"):
                page->pageWord = in.LeU32();
                break;
            case PAniTag("PGTP"): {
                const uint32_t v = in.LeU32();
                // The short form repeats the number in both halves of the word: 3 becomes
                // 0x00030003.
                page->pageWord = v << 16 | v;
                break;
            }
            case PAniTag("PGTX"):
                if (!ReadRawImage(in, page, makeTextures, fault)) return false;
                break;
            case PAniTag("PGT2"):
                if (!ReadEncodedImage(in, page, makeTextures, fault)) return false;
                break;
            default:
                break;
        }
    }
    return false;
}

// Reads the rectangles and their optional names into local vectors and puts them in the record
// only once all are read, so a chunk cut short leaves the earlier lists alone. A later chunk
// replaces an earlier one. Both vectors have count entries, which keeps a rectangle and its name
// at the same index.
bool ReadRects(ByteReader& in, PAniDataRecord* record, PAniLoadResult* fault) {
    const int32_t count = in.LeI32(), words = in.LeI32();
    if (in.Failed()) return false;
    // Records of no words still count one word each, so a count never
    // outgrows the file.
    if (count < 0 || words < 0 || uint64_t(count) * uint64_t(std::max(words, 1)) * 4 > in.Remaining()) {
        *fault = PAniLoadResult::Malformed;
        return false;
    }
    std::vector<PAniRect> rects(size_t(count), PAniRect{});
    std::vector<PAniName> names(size_t(count), PAniName{});
    for (auto& rect : rects) {
        for (int32_t w = 0; w < words; ++w) {
            const int32_t value = in.LeI32();
            // Words past the sixteenth are read and dropped to stay in step with the file; with
            // fewer than sixteen, the rest of the rectangle stays 0.
            if (w < 16) rect[size_t(w)] = value;
        }
    }
    // This word is consumed whether or not it matches; without "VNST" the names stay empty.
    if (in.LeU32() == PAniTag("VNST"))
        for (auto& name : names) ReadName32(in, &name);
    if (in.Failed()) return false;
    record->rects = std::move(rects);
    record->rectNames = std::move(names);
    in.LeU32();  // closes the chunk; not examined
    return !in.Failed();
}

// The range for pattern and page numbers, which index their vectors directly; the upper bound
// limits how far a number from the file can make those vectors grow.
bool ValidNumber(int32_t n) { return n >= 0 && n < kPAniMaxNumber; }

// Files a part under number n. Any part already there must have been removed first, as ReadChunks
// does, or its entry would stay in parts with no number leading to it.
void StorePart(PAniDataRecord* record, int32_t n, std::unique_ptr<PAniPart> part, int32_t value) {
    record->partValue[size_t(n)] = value;
    // A part with no area is not stored: its number keeps the value but partIndex stays at -1, so
    // PAniData_FindPart gives null.
    if (part->width == 0 || part->height == 0) return;
    // Entries emptied by PAniData_RemovePart are used again. With parts A, null, C the new part
    // goes to index 1; with no gap it goes to index 3.
    auto free = std::find(record->parts.begin(), record->parts.end(), nullptr);
    // The index is taken before push_back, which may move the vector's storage and invalidate the
    // iterator.
    size_t at = size_t(free - record->parts.begin());
    if (free == record->parts.end())
        record->parts.push_back(std::move(part));
    else
        *free = std::move(part);
    record->partIndex[size_t(n)] = int32_t(at);
}

// Keeps the first fault a load meets.
void NoteFault(PAniLoadResult* fault, PAniLoadResult what) {
    if (*fault == PAniLoadResult::Ok) *fault = what;
}

// Reads the chunks after "_STR"; the result says why reading stopped.
PAniLoadResult ReadChunks(ByteReader& in, PAniDataRecord* record, bool makeTextures) {
    PAniLoadResult fault = PAniLoadResult::Ok;
    // Where reading cannot go on: the first fault, or the data's end.
    const auto stop = [&fault] { return fault == PAniLoadResult::Ok ? PAniLoadResult::Truncated : fault; };
    // The failed state is tested before the tag, so a read past the end is never taken for a
    // chunk. Unknown words are passed over one at a time.
    for (uint32_t tag = in.LeU32(); !in.Failed() && tag != kTagEnd; tag = in.LeU32()) {
        switch (tag) {
            case PAniTag("P_ST"): {
                const int32_t n = in.LeI32();
                auto pattern = std::make_unique<PAniPattern>();
                // The pattern is read before its number is judged, so that a bad number costs only
                // this pattern and the next chunk is still found.
                if (!ReadPatPattern(in, pattern.get())) return PAniLoadResult::Truncated;
                if (!ValidNumber(n)) {
                    NoteFault(&fault, PAniLoadResult::Malformed);
                    break;
                }
                // Numbers may arrive in any order: number 5 grows a shorter vector to 6 entries,
                // and those not yet read stay null. A repeated number replaces the earlier
                // pattern.
                if (size_t(n) >= record->patterns.size()) record->patterns.resize(size_t(n) + 1);
                record->patterns[size_t(n)] = std::move(pattern);
                break;
            }
            case PAniTag("PPST"): {
                const int32_t n = in.LeI32();
                if (in.Failed()) return PAniLoadResult::Truncated;
                int32_t value = 0;
                auto part = std::make_unique<PAniPart>();
                const bool valid = n >= 0 && n < kPAniPartNumbers;
                // The old part goes before the new one is read, so its entry is free for
                // StorePart; if the new one is cut short, the number is left with no part.
                if (valid) PAniData_RemovePart(record, n);
                if (!ReadPart(in, part.get(), &value)) return PAniLoadResult::Truncated;
                if (valid) StorePart(record, n, std::move(part), value);
                break;
            }
            case PAniTag("PGST"): {
                const int32_t n = in.LeI32();
                const bool valid = ValidNumber(n);
                auto page = std::make_unique<PAniPage>();
                PAniLoadResult pageFault = PAniLoadResult::Ok;
                // No texture is made for a page whose number is out of range, since that page is
                // dropped below.
                const bool read = ReadPage(in, page.get(), makeTextures && valid, &pageFault);
                if (read && !valid) pageFault = PAniLoadResult::Malformed;
                if (pageFault != PAniLoadResult::Ok) NoteFault(&fault, pageFault);
                // When the page itself reported nothing, the data ran out; stop then gives the
                // first fault noted so far, or Truncated.
                if (!read) return stop();
                if (pageFault != PAniLoadResult::Ok) break;  // the page is left out
                if (makeTextures && !page->texture) {
                    // The page is still stored, with the flag set, so its number and size remain
                    // known without a texture.
                    page->pictureMissing = true;
                    Log_Line("pattern page \"%s\" has no picture; its parts are not drawn", page->name.data());
                }
                if (size_t(n) >= record->pages.size()) record->pages.resize(size_t(n) + 1);
                record->pages[size_t(n)] = std::move(page);
                break;
            }
            case PAniTag("VEST"):
                if (!ReadRects(in, record, &fault)) return stop();
                break;
            default:
                break;
        }
    }
    // Data that ends without "_END" is reported as Truncated even when an earlier fault was noted.
    if (in.Failed()) return PAniLoadResult::Truncated;
    return fault;
}

}  // namespace

// The page owns its texture, so dropping a page, replacing it or clearing the record releases it.
PAniPage::~PAniPage() { DxTex_Release(texture); }

PAniDataRecord::PAniDataRecord() : patterns(kPAniInitialPatterns) {
    // -1 marks a number without a part, since 0 is a valid index into parts.
    partIndex.fill(-1);
    partValue.fill(0);
}

PAniDataRecord::~PAniDataRecord() { PAniData_Release(this); }

int PAniData_IsHeader(const uint8_t* bytes16) {
    static const char kHeader[] = "PAniDataFile";
    // The size counts the closing zero, so 13 bytes are compared and a longer word that merely
    // begins with this text does not match.
    return std::memcmp(bytes16, kHeader, sizeof kHeader) == 0 ? 1 : 0;
}

// Null is returned only when the 32-byte header or the "_STR" after it is wrong. Past that point
// the caller gets a record to delete even if reading stopped early, and must look at result to
// learn whether it is complete.
PAniDataRecord* PAniData_ParseMemory(const uint8_t* data, size_t size, bool makeTextures, PAniLoadResult* result) {
    PAniLoadResult ignored;
    if (!result) result = &ignored;
    *result = PAniLoadResult::BadHeader;
    ByteReader in(data, size);
    const uint8_t* header = in.Bytes(32);
    if (!header || !PAniData_IsHeader(header) || in.LeU32() != kTagStart) return nullptr;
    auto* record = new PAniDataRecord;
    *result = ReadChunks(in, record, makeTextures);
    // Guarantees at least one rectangle in every record returned, also after a load that stopped
    // early.
    if (record->rects.empty()) PAniData_AddDefaultRect(record);
    return record;
}

// Swaps the extension for ".pat", or adds it when there is none. The path must not be null.
std::string PAniData_FileName(const char* path) {
    std::string name = path;
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.find_last_of('.');
    // Only a dot after the last slash begins an extension: "a.b/ken" becomes "a.b/ken.pat", while
    // "a/ken.txt" becomes "a/ken.pat".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.resize(dot);
    return name + ".pat";
}

// Null with NoFile when the path is empty or the file cannot be opened or read; otherwise the
// outcome is that of PAniData_ParseMemory, and the caller owns the record.
PAniDataRecord* PAniData_LoadFile(const char* path, int makeTextures, PAniLoadResult* result) {
    PAniLoadResult ignored;
    if (!result) result = &ignored;
    *result = PAniLoadResult::NoFile;
    if (!path || !*path) return nullptr;
    const std::string name = PAniData_FileName(path);
    CDxFile file;
    if (!file.Open(name.c_str()) || !file.StartRead(nullptr, 0, 0)) return nullptr;
    uint32_t size = file.GetTransferred();
    auto* bytes = static_cast<uint8_t*>(file.TakeData());
    if (!bytes) return nullptr;
    PAniDataRecord* record = PAniData_ParseMemory(bytes, size, makeTextures != 0, result);
    // The bytes can go now because the record holds copies of its names, numbers and pixels, not
    // pointers into them.
    FileArchiver_FreeData(bytes);
    return record;
}

// Empties the record but does not delete it; the destructor calls this too, so a second call finds
// nothing left to do. Afterwards patterns has no entries at all, unlike in a new record.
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
    // The entry is emptied, not erased: erasing would shift the later parts and make their
    // partIndex values wrong.
    if (at >= 0 && size_t(at) < record->parts.size()) record->parts[size_t(at)].reset();
    record->partIndex[size_t(n)] = -1;
    record->partValue[size_t(n)] = 0;
}

// Adds a rectangle and its name together so the two vectors stay the same length.
void PAniData_AddDefaultRect(PAniDataRecord* record) {
    PAniRect rect{};
    rect[0] = 1;
    PAniName name{};
    std::strcpy(name.data(), "DefaultRect");
    record->rects.push_back(rect);
    record->rectNames.push_back(name);
}

// Undoes the run-length wrapping, or copies the data unchanged when the wrapper's marks are absent
// or there are fewer than 16 bytes. On false, out may hold part of the result and must not be
// used.
bool PAniData_UnwrapImage(const uint8_t* data, size_t size, std::vector<uint8_t>* out) {
    out->clear();
    ByteReader in(data, size);
    const uint8_t* head = in.Bytes(16);
    const bool wrapped = head && head[0] == 0xFF && head[1] == 11 && head[3] < 5;
    if (!wrapped) {
        out->assign(data, data + size);
        return true;
    }
    in.Seek(12);
    const uint32_t length = in.LeU32();
    // The length comes from the data, so it is limited before any memory is reserved for it.
    if (length > kPAniMaxDecodedImage) return false;
    out->reserve(length);
    // The third header byte gives the offset at which the packed bytes begin.
    in.Seek(head[2]);
    while (out->size() < length) {
        const uint8_t c = in.U8();
        if (in.Failed()) return false;
        // A non-zero byte stands for itself; a zero is followed by a value and a count. With
        // length 4, the bytes 41 00 42 03 unpack to 41 42 42 42.
        if (c != 0) {
            out->push_back(c);
            continue;
        }
        const uint8_t value = in.U8(), count = in.U8();
        // A run may fill the output exactly but not pass it. The subtraction cannot wrap, because
        // the loop runs only while the size is below length.
        if (in.Failed() || count > length - out->size()) return false;
        out->insert(out->end(), count, value);
    }
    return true;
}

// Null for a number out of range, never read, removed, or whose part had no area. The record keeps
// ownership, so the pointer lasts only until that part is removed or the record released.
const PAniPart* PAniData_FindPart(const PAniDataRecord& record, int32_t n) {
    if (n < 0 || n >= kPAniPartNumbers) return nullptr;
    int32_t at = record.partIndex[size_t(n)];
    if (at < 0 || size_t(at) >= record.parts.size()) return nullptr;
    return record.parts[size_t(at)].get();
}

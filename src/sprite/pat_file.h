// Pattern-animation files (".pat"): drawable patterns of up to 80 placed
// parts, the parts (rectangles cut from texture pages), the pages with their
// images and a list of named rectangles. The file holds no animation; the
// animations of pani_anime.h play over a loaded record.
//
// Layout (little-endian): a 32-byte text header "PAniDataFile", the tag
// "_STR", then chunks until "_END". Tags are four ASCII bytes compared as one
// little-endian word. Chunks: "P_ST".."P_ED" pattern, "PPST".."PPED" part,
// "PGST".."PGED" page, "VEST" named rectangles. pat_writer.h writes the same
// layout.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/byte_order.h"
#include "gfx/dx_texture.h"

constexpr int32_t kPAniSlots = 80;
constexpr int32_t kPAniPartNumbers = 2000;
constexpr int32_t kPAniInitialPatterns = 4000;
// Pattern and page numbers a file may use; a larger one is a broken file.
constexpr int32_t kPAniMaxNumber = 65536;
constexpr int32_t kPAniNameBytes = 32;

constexpr uint32_t PAniTag(const char (&text)[5]) { return Le_Tag(text); }

using PAniName = std::array<char, kPAniNameBytes>;

struct PAniPartRef {
    int32_t partNumber = -1;
    int32_t priority = 0;
    int32_t x = 0, y = 0;
    int32_t prpa = 0;
    float zoomX = 1.0f, zoomY = 1.0f;
    float rot3[3] = {};  // the first three "PRA3" values
    float rotation = 0.0f;
    uint32_t colour = 0xFFFFFFFF;
    int32_t specular = 0;  // "PRSP"
    uint8_t reverse = 0;
    uint8_t blendMode = 0;
    uint8_t flag = 0;
    int32_t pras[2] = {};
};

struct PAniPattern {
    PAniName name{};
    std::array<std::unique_ptr<PAniPartRef>, kPAniSlots> refs;
    int32_t drawCount = -1;  // -1 until the first draw sorts the slots
    std::array<uint8_t, kPAniSlots> drawOrder{};
};

struct PAniPart {
    PAniName name{};
    int32_t page = 0;
    uint32_t textureWord = 0;
    int32_t u = 0, v = 0, width = 0, height = 0;
    int32_t centreX = 0, centreY = 0;
    uint8_t ppa = 0;  // "PPPA": the palette entry of a tinted part
    int32_t jp[2] = {};
    int32_t size[2] = {};  // "PPSS": the drawn size of an image part
};

struct PAniPage {
    PAniName name{};  // lower case
    uint32_t pageWord = 0;
    int32_t width = 0, height = 0;  // as the image chunk stores them
    DxTexHandle texture = nullptr;
    // A texture was asked for and none could be made (no image, or one that
    // does not decode): the page's parts draw nothing rather than flat
    // boxes. The load logs it once.
    bool pictureMissing = false;
    ~PAniPage();
};

using PAniRect = std::array<int32_t, 16>;

struct PAniDataRecord {
    PAniDataRecord();
    ~PAniDataRecord();
    PAniDataRecord(const PAniDataRecord&) = delete;
    PAniDataRecord& operator=(const PAniDataRecord&) = delete;

    std::vector<std::unique_ptr<PAniPattern>> patterns;
    std::array<int32_t, kPAniPartNumbers> partIndex;
    std::array<int32_t, kPAniPartNumbers> partValue;
    std::vector<std::unique_ptr<PAniPart>> parts;
    std::vector<PAniRect> rects;
    std::vector<PAniName> rectNames;
    std::vector<std::unique_ptr<PAniPage>> pages;
};

// How a load went. Truncated, Malformed and BadPageSize still give a record
// that holds what was read before the fault.
enum class PAniLoadResult : int32_t {
    Ok = 0,
    NoFile = 1,
    BadHeader = 2,    // wrong header text or no "_STR": no record
    Truncated = 3,    // the data ends inside a chunk or before "_END"
    Malformed = 4,    // a count, size or number no sane file holds
    BadPageSize = 5,  // an encoded page stores a size of 0 or not its image's:
                      // that page is left out, the rest is read
};

// 1 when the 16 bytes start with the header text.
int PAniData_IsHeader(const uint8_t* bytes16);
// Parses a whole file held in memory; null for a bad header. Page images
// become textures only with makeTextures (and a device).
PAniDataRecord* PAniData_ParseMemory(const uint8_t* data, size_t size, bool makeTextures,
                                     PAniLoadResult* result = nullptr);
// The file a pattern path names: its extension (if any) replaced by ".pat".
std::string PAniData_FileName(const char* path);
// Loads path with its extension replaced by ".pat" through the file layer.
PAniDataRecord* PAniData_LoadFile(const char* path, int makeTextures, PAniLoadResult* result = nullptr);
// Frees everything the record holds (textures included); the record stays.
void PAniData_Release(PAniDataRecord* record);
// Frees part number n the way a new "PPST" chunk for n does.
void PAniData_RemovePart(PAniDataRecord* record, int32_t n);
// The rectangle a file without "VEST" gets: word 0 = 1, named "DefaultRect".
void PAniData_AddDefaultRect(PAniDataRecord* record);

// Stored part of the "PGT2" run-length wrapper. Unwrapped data comes back
// unchanged; false when the coding is broken (overrun, short, too large).
bool PAniData_UnwrapImage(const uint8_t* data, size_t size, std::vector<uint8_t>* out);
constexpr uint32_t kPAniMaxDecodedImage = 64u << 20;

// The part of part number n (null when none) and the part that a part
// reference places.
const PAniPart* PAniData_FindPart(const PAniDataRecord& record, int32_t n);

// Writes ".pat" files in the layout pat_file.h reads. PatWriter emits the
// chunks one by one (tests also use its raw word calls to build broken
// files); PatFile_Write turns a whole description into a file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "files/byte_writer.h"
#include "sprite/pat_file.h"

class PatWriter {
public:
    PatWriter();  // header and "_STR"
    PatWriter(const PatWriter&) = delete;
    PatWriter& operator=(const PatWriter&) = delete;

    void Tag(uint32_t tag) { Word(tag); }
    void Word(uint32_t value) { out_.LeU32(value); }
    void Int(int32_t value) { out_.LeI32(value); }
    void Float(float value) { out_.LeF32(value); }
    void Byte(uint8_t value) { out_.U8(value); }
    void Raw(const void* data, size_t size) { out_.Bytes(data, size); }
    // A 32-byte name field, cut to 31 bytes.
    void Name32(const char* name);

    // A whole pattern: name and every filled slot; a ref equal to the
    // defaults writes only its part number.
    void Pattern(int32_t number, const char* name, const std::vector<std::pair<int32_t, PAniPartRef>>& refs);
    void Part(int32_t number, const PAniPart& part, int32_t partValue);
    // Pages. Their names are Shift-JIS text: a lead byte that would be left
    // without its second byte (at the name's end, or cut off by the field)
    // is not written.
    // A page with raw B, G, R, A rows of width x height pixels.
    void RawPage(int32_t number, const char* name, uint32_t pageWord, int32_t width, int32_t height,
                 const std::vector<uint8_t>& bgra);
    // A page holding an image file of width x height pixels, run-length
    // wrapped when asked.
    void EncodedPage(int32_t number, const char* name, uint32_t pageWord, int32_t width, int32_t height,
                     const std::vector<uint8_t>& image, bool runLength);
    void Rects(const std::vector<PAniRect>& rects, const std::vector<std::string>& names);
    // "_END" and the finished bytes.
    std::vector<uint8_t> Finish();

private:
    void PageHeader(int32_t number, const char* name, uint32_t pageWord);
    std::vector<uint8_t> bytes_;
    ByteWriter out_{bytes_};
};

// Run-length wrapping of "PGT2" data: zero bytes and runs of four or more
// equal bytes become (0, value, count) triples.
std::vector<uint8_t> PatFile_WrapImage(const std::vector<uint8_t>& image);

struct PatPageDesc {
    int32_t number = 0;
    std::string name;
    uint32_t pageWord = 0;
    int32_t width = 0, height = 0;
    std::vector<uint8_t> bgra;   // raw rows ("PGTX") when image is empty
    std::vector<uint8_t> image;  // an image file ("PGT2") of width x height pixels
    bool runLength = false;
};

struct PatPartDesc {
    int32_t number = 0;
    PAniPart part;
    int32_t value = 0;  // selects the shape record
};

struct PatPatternDesc {
    int32_t number = 0;
    std::string name;
    std::vector<std::pair<int32_t, PAniPartRef>> refs;  // slot, ref
};

struct PatFileDesc {
    std::vector<PatPageDesc> pages;
    std::vector<PatPartDesc> parts;
    std::vector<PatPatternDesc> patterns;
    std::vector<PAniRect> rects;  // none: the reader adds "DefaultRect"
    std::vector<std::string> rectNames;
};

std::vector<uint8_t> PatFile_Write(const PatFileDesc& desc);

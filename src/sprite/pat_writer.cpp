/*
 * Builds a pattern file by appending tagged little-endian chunks to one byte vector that the
 * writer owns. The constructor puts down the header and "_STR", each chunk method appends at the
 * current end, and Finish adds "_END" and moves the bytes out, so calls must come in file order
 * and a writer serves one file. PatFile_Write drives that sequence from a description: pages,
 * parts, patterns, then rectangles. Image data can pass through the run-length wrapper on its way
 * into a page chunk.
 */
#include "sprite/pat_writer.h"

#include "files/code_page.h"

namespace {

// Page names are Shift-JIS text whose pairs the reader steps over whole. A
// lead byte the field would leave without its second byte (the name's last
// byte, or the one the field's end cuts off) is not written.
std::string PageName(const char* name) {
    size_t end = 0;
    for (;;) {
        const uint32_t length = Text_CharLength(CodePage_Japanese, name + end);
        // One byte of the 32 stays free for the terminator. With 30 bytes taken, a two-byte
        // character would reach 32 > 31, so the name ends at 30 rather than in half a pair.
        if (length == 0 || end + length > size_t(kPAniNameBytes - 1)) break;
        // A lead byte measured as one byte has no partner. Written alone, it would make the reader
        // step over the terminator as if that were its second byte.
        if (length == 1 && Text_IsLeadByte(CodePage_Japanese, uint8_t(name[end]))) break;
        end += length;
    }
    return std::string(name, end);
}

}  // namespace

PatWriter::PatWriter() {
    out_.Text("PAniDataFile", 32);
    Tag(PAniTag("_STR"));
}

void PatWriter::Name32(const char* name) { out_.Text(name, kPAniNameBytes); }

// A field is left out when it equals the value a fresh PAniPartRef holds, so the omissions stay
// right only while the defaults here and in the struct agree.
void PatWriter::Pattern(int32_t number, const char* name, const std::vector<std::pair<int32_t, PAniPartRef>>& refs) {
    const PAniPartRef defaults;
    Tag(PAniTag("P_ST"));
    Int(number);
    Tag(PAniTag("PANM"));
    Name32(name);
    for (const auto& [slot, ref] : refs) {
        Tag(PAniTag("PRST"));
        Int(slot);
        Tag(PAniTag("PRID"));
        Int(ref.partNumber);
        if (ref.priority) {
            Tag(PAniTag("PRPR"));
            Int(ref.priority);
        }
        if (ref.x || ref.y) {
            Tag(PAniTag("PRXY"));
            Int(ref.x);
            Int(ref.y);
        }
        if (ref.prpa) {
            Tag(PAniTag("PRPA"));
            Int(ref.prpa);
        }
        // Both factors are written even if only one differs: a zoom of 2 by 1 stores 2.0 and 1.0.
        if (ref.zoomX != defaults.zoomX || ref.zoomY != defaults.zoomY) {
            Tag(PAniTag("PRZM"));
            Float(ref.zoomX);
            Float(ref.zoomY);
        }
        if (ref.rot3[0] != 0 || ref.rot3[1] != 0 || ref.rot3[2] != 0 || ref.rotation != 0) {
            Tag(PAniTag("PRA3"));
            for (float r : ref.rot3) Float(r);
            Float(ref.rotation);
        }
        if (ref.specular) {
            Tag(PAniTag("PRSP"));
            Int(ref.specular);
        }
        if (ref.colour != defaults.colour) {
            Tag(PAniTag("PRCL"));
            Word(ref.colour);
        }
        if (ref.pras[0] || ref.pras[1]) {
            Tag(PAniTag("PRAS"));
            Int(ref.pras[0]);
            Int(ref.pras[1]);
        }
        // These three carry a single byte, not a word, so whatever follows them is no longer
        // aligned to four bytes.
        const std::pair<uint32_t, uint8_t> bytes[] = {
            {PAniTag("PRAL"), ref.blendMode}, {PAniTag("PRFL"), ref.flag}, {PAniTag("PRRV"), ref.reverse}};
        for (const auto& [tag, value] : bytes) {
            if (!value) continue;
            Tag(tag);
            Byte(value);
        }
        Tag(PAniTag("PRED"));
    }
    Tag(PAniTag("P_ED"));
}

// Writes its fields even when they are zero, unlike Pattern; only partValue is optional. That
// value is the index of the part's shape in the rectangle list.
void PatWriter::Part(int32_t number, const PAniPart& part, int32_t partValue) {
    Tag(PAniTag("PPST"));
    Int(number);
    Tag(PAniTag("PPNM"));
    Name32(part.name.data());
    Tag(PAniTag("PPTP"));
    Int(part.page);
    Tag(PAniTag("PPTE"));
    Word(part.textureWord);
    Tag(PAniTag("PPUV"));
    for (int32_t v : {part.u, part.v, part.width, part.height}) Int(v);
    Tag(PAniTag("PPCC"));
    Int(part.centreX);
    Int(part.centreY);
    Tag(PAniTag("PPPA"));
    Int(part.ppa);
    Tag(PAniTag("PPJP"));
    Int(part.jp[0]);
    Int(part.jp[1]);
    Tag(PAniTag("PPSS"));
    Int(part.size[0]);
    Int(part.size[1]);
    if (partValue) {
        Tag(PAniTag("PPPP"));
        Int(partValue);
    }
    Tag(PAniTag("PPED"));
}

// Leaves the chunk open: the caller adds the image chunk and must close it with "PGED".
void PatWriter::PageHeader(int32_t number, const char* name, uint32_t pageWord) {
    Tag(PAniTag("PGST"));
    Int(number);
    Tag(PAniTag("PGNM"));
    Name32(PageName(name).c_str());
    Tag(PAniTag("PGTE"));
    Word(pageWord);
}

// No byte count is stored, so bgra must hold exactly width * height * 4 bytes: a 2 x 3 page needs
// 24. The length is not checked here.
void PatWriter::RawPage(int32_t number, const char* name, uint32_t pageWord, int32_t width, int32_t height,
                        const std::vector<uint8_t>& bgra) {
    PageHeader(number, name, pageWord);
    Tag(PAniTag("PGTX"));
    Int(width);
    Int(height);
    Int(32);
    Raw(bgra.data(), bgra.size());
    Tag(PAniTag("PGED"));
}

void PatWriter::EncodedPage(int32_t number, const char* name, uint32_t pageWord, int32_t width, int32_t height,
                            const std::vector<uint8_t>& image, bool runLength) {
    std::vector<uint8_t> data = runLength ? PatFile_WrapImage(image) : image;
    PageHeader(number, name, pageWord);
    Tag(PAniTag("PGT2"));
    // The size counts the bytes as stored, after any wrapping, while width and height are those of
    // the decoded image.
    Int(int32_t(data.size()));
    Int(width);
    Int(height);
    for (int i = 0; i < 3; ++i) Int(0);
    Raw(data.data(), data.size());
    Tag(PAniTag("PGED"));
}

void PatWriter::Rects(const std::vector<PAniRect>& rects, const std::vector<std::string>& names) {
    Tag(PAniTag("VEST"));
    Int(int32_t(rects.size()));
    Int(16);
    for (const auto& rect : rects)
        for (int32_t w : rect) Int(w);
    Tag(PAniTag("VNST"));
    // Writes one name field per rectangle, so the two tables stay in step: three rectangles with
    // one name give two empty fields, and surplus names are dropped.
    for (size_t i = 0; i < rects.size(); ++i) Name32(i < names.size() ? names[i].c_str() : "");
    Tag(PAniTag("VEED"));
}

// Must be the last call, since it empties the writer's buffer.
std::vector<uint8_t> PatWriter::Finish() {
    Tag(PAniTag("_END"));
    return std::move(bytes_);
}

std::vector<uint8_t> PatFile_WrapImage(const std::vector<uint8_t>& image) {
    constexpr uint8_t kCodeOffset = 16;
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.U8(0xFF);
    out.U8(11);
    out.U8(kCodeOffset);
    // Pads the wrapper's header so that the codes begin at kCodeOffset: 3 bytes before, 9 zeros
    // and the 4-byte unwrapped size make 16.
    out.Zeros(9);
    out.LeU32(uint32_t(image.size()));
    for (size_t i = 0; i < image.size();) {
        // The count must fit one byte, so a run of 600 equal bytes splits into 255, 255 and 90.
        size_t run = 1;
        while (i + run < image.size() && image[i + run] == image[i] && run < 255) ++run;
        // Zero introduces a triple, so even a single zero byte has to be written as 0, 0, 1. For
        // other values a triple saves space only from four bytes on; 7, 7, 7 stays as it is.
        if (image[i] == 0 || run >= 4) {
            out.U8(0);
            out.U8(image[i]);
            out.U8(uint8_t(run));
            i += run;
        } else {
            out.U8(image[i++]);
        }
    }
    return bytes;
}

std::vector<uint8_t> PatFile_Write(const PatFileDesc& desc) {
    PatWriter out;
    for (const auto& page : desc.pages) {
        if (page.image.empty())
            out.RawPage(page.number, page.name.c_str(), page.pageWord, page.width, page.height, page.bgra);
        else
            out.EncodedPage(page.number, page.name.c_str(), page.pageWord, page.width, page.height, page.image,
                            page.runLength);
    }
    for (const auto& part : desc.parts) out.Part(part.number, part.part, part.value);
    for (const auto& pattern : desc.patterns) out.Pattern(pattern.number, pattern.name.c_str(), pattern.refs);
    if (!desc.rects.empty()) out.Rects(desc.rects, desc.rectNames);
    return out.Finish();
}

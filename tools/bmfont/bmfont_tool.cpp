// talvorin-bmfont: renders a bitmap font from an outline face with FreeType.
//
//   talvorin-bmfont FACE PIXELS OUTDIR NAME [TEXT...]
//
// writes OUTDIR/NAME.fnt (BMFont binary, version 3) and its pages
// OUTDIR/NAME_<n>.png (white glyphs, coverage in alpha, 512 x 512). The glyph
// set is ASCII, the Latin-1 range, kana, the CJK punctuation and full-width
// forms, and every character of the TEXT files (Shift-JIS text; a folder
// stands for its .csv, .txt and .ini files), so the packs stay small while every
// sample text can be drawn. Glyph ids are Unicode code points; the game maps
// them to its code pages when it loads the font. The line height is the pixel
// size, so a font drawn at base scale 100 is exactly PIXELS tall.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "files/code_page.h"
#include "gfx/bm_font_file.h"
#include "gfx/image_pixels.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {
constexpr int32_t kPageSize = 512;
constexpr int32_t kGap = 1;

struct Range {
    uint32_t first, last;
};
constexpr Range kBaseRanges[] = {
    {0x20, 0x7E},     {0xA0, 0xFF},     {0x3000, 0x3003}, {0x300C, 0x300F}, {0x3041, 0x3096},
    {0x309B, 0x309C}, {0x30A1, 0x30FC}, {0xFF01, 0xFF5E},
};

// Code points of a UTF-8 text (well-formed: it came from iconv).
void AddCodePoints(const std::string& utf8, std::set<uint32_t>& out) {
    for (size_t i = 0; i < utf8.size();) {
        const uint8_t b = uint8_t(utf8[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        uint32_t cp = length == 1 ? b : b & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < utf8.size(); ++k) cp = cp << 6 | (uint8_t(utf8[i + k]) & 0x3F);
        if (cp >= 0x20) out.insert(cp);
        i += size_t(length);
    }
}

// A text file adds its characters when it reads as Shift-JIS; other files
// (binary data, scripts in other encodings) are passed over.
void AddTextFile(const fs::path& path, std::set<uint32_t>& out) {
    std::string utf8;
    if (CodePage_ToUtf8(0, Tool_ReadFile(path), utf8)) AddCodePoints(utf8, out);
}

// A text named on the command line must be there: a font made without its
// characters would only show later, as gaps in the game's texts.
void AddTexts(const fs::path& path, std::set<uint32_t>& out) {
    if (!fs::is_directory(path)) {
        AddTextFile(path, out);
        return;
    }
    for (const auto& entry : fs::recursive_directory_iterator(path)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".csv" || ext == ".txt" || ext == ".ini"))
            AddTextFile(entry.path(), out);
    }
}

// Places glyph boxes in rows on pages of kPageSize.
struct Packer {
    std::vector<ImagePixels> pages;
    int32_t x = kPageSize, y = 0, rowHeight = 0;

    void NewPage() {
        ImagePixels page;
        page.width = page.height = kPageSize;
        page.argb.assign(size_t(kPageSize) * kPageSize, 0x00FFFFFFu);
        pages.push_back(std::move(page));
        x = kGap;
        y = kGap;
        rowHeight = 0;
    }

    void Place(int32_t width, int32_t height, int32_t& outX, int32_t& outY) {
        if (x + width + kGap > kPageSize) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        if (pages.empty() || y + height + kGap > kPageSize) NewPage();
        outX = x;
        outY = y;
        x += width + kGap;
        rowHeight = std::max(rowHeight, height);
    }
};

int Run(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: talvorin-bmfont FACE PIXELS OUTDIR NAME [TEXT...]\n");
        return 2;
    }
    const std::string facePath = argv[1];
    const int32_t pixels = std::atoi(argv[2]);
    const fs::path outDir = argv[3];
    const std::string name = argv[4];
    if (pixels < 4 || pixels > 200) return Tool_Fail("pixel size out of range (4 to 200)", argv[2]);

    std::set<uint32_t> codes;
    for (const Range& range : kBaseRanges)
        for (uint32_t cp = range.first; cp <= range.last; ++cp) codes.insert(cp);
    for (int i = 5; i < argc; ++i) AddTexts(argv[i], codes);

    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library)) return Tool_Fail("FreeType cannot start", {});
    if (FT_New_Face(library, facePath.c_str(), 0, &face)) {
        FT_Done_FreeType(library);
        return Tool_Fail("cannot open the face", facePath);
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels));
    // The baseline sits where the face's ascender puts it within the em.
    const int32_t base =
        int32_t(int64_t(face->ascender) * pixels / (face->ascender - face->descender));

    BMFontFileData font;
    font.fontSize = int16_t(-pixels);
    font.fontName = face->family_name ? face->family_name : name;
    font.charSet = 0;
    font.lineHeight = pixels;
    font.base = base;
    font.scaleW = font.scaleH = kPageSize;
    font.alphaChannel = 0;
    Packer packer;
    for (uint32_t cp : codes) {
        if (cp != ' ' && FT_Get_Char_Index(face, cp) == 0) continue;
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)) continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        BMFontGlyph glyph;
        glyph.id = cp;
        glyph.width = int32_t(bitmap.width);
        glyph.height = int32_t(bitmap.rows);
        glyph.xoffset = slot->bitmap_left;
        glyph.yoffset = base - slot->bitmap_top;
        glyph.xadvance = int32_t(slot->advance.x >> 6);
        glyph.channel = 15;
        // The game draws one more column and row than stored; the gap
        // between boxes keeps that extra pixel clear.
        packer.Place(glyph.width, glyph.height, glyph.x, glyph.y);
        glyph.page = int32_t(packer.pages.size()) - 1;
        ImagePixels& page = packer.pages.back();
        for (int32_t row = 0; row < glyph.height; ++row)
            for (int32_t col = 0; col < glyph.width; ++col) {
                const uint8_t a = bitmap.buffer[row * bitmap.pitch + col];
                page.argb[size_t(glyph.y + row) * kPageSize + size_t(glyph.x + col)] = uint32_t(a) << 24 | 0xFFFFFFu;
            }
        font.glyphs.push_back(glyph);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    if (packer.pages.size() > size_t(kBMFontMaxPages)) return Tool_Fail("too many pages", outDir / name);
    for (size_t i = 0; i < packer.pages.size(); ++i) {
        const std::string pageName = name + "_" + std::to_string(i) + ".png";
        std::vector<uint8_t> png;
        if (!Png_Encode(packer.pages[i], &png, true)) return Tool_Fail("cannot encode the page", outDir / pageName);
        Tool_WriteFile(outDir / pageName, png);
        font.pages.push_back(pageName);
    }
    Tool_WriteFile(outDir / (name + ".fnt"), BMFontFile_Write(font));
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-bmfont", argc, argv, Run); }

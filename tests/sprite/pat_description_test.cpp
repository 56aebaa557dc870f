// The readable ".pat" description of talvorin-pat, and the sample menu piece
// that the build packs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "pat_description.h"
#include "sprite_fixture.h"
#include "support/temp_folder.h"

namespace {

// The text is parsed to a description, written as a file and read back, so most checks see what
// the game's reader gets and not just what the parser stored. The painted pixels are checked in
// the description itself.
TEST(PatDescription, StatementsBecomeRecordFields) {
    const char* text =
        "# a comment\n"
        "page 0 Menu 4 4 word 7\n"
        "fill 1 1 2 2 0x80FF0000\n"
        "shape ring 3 0 0 40 4 12 10000\n"
        "part 5 0 1 1 2 2 centre 1 1 size 20 20 shape 0 palette 3\n"
        "pattern 2 open   # trailing comment\n"
        "ref 4 5 at -10 20 priority 3 zoom 2 0.5 turn 0.25 tilt 0.1 0.2 colour 0x80FFFFFF blend 3 reverse 1\n";
    PatFileDesc desc;
    std::string error;
    ASSERT_TRUE(PatDescription_Parse(text, ".", &desc, &error)) << error;
    auto record = Parse(PatFile_Write(desc));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->pages[0]->pageWord, 7u);
    // The page was called "Menu" in the text; the name comes back in lower case.
    EXPECT_STREQ(record->pages[0]->name.data(), "menu");
    // A pixel is four bytes in the order blue, green, red, alpha. Pixel (1, 1) of a page 4 wide
    // starts at (1 * 4 + 1) * 4 = 20, so its red is byte 22.
    EXPECT_EQ(desc.pages[0].bgra[(1 * 4 + 1) * 4 + 2], 0xFF) << "red of pixel (1, 1)";
    EXPECT_EQ(desc.pages[0].bgra[0], 0) << "unpainted pixels stay transparent";
    const PAniPart* part = PAniData_FindPart(*record, 5);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->size[0], 20);
    EXPECT_EQ(part->ppa, 3);
    // Counted from 0 after the word "ring", value 5 is the 12. The shape is the first in the text,
    // which is what the part's "shape 0" refers to.
    EXPECT_EQ(record->rects[0][5], 12);
    // A ref belongs to the pattern statement above it, and its first two numbers are slot and
    // part: "ref 4 5" puts part 5 in slot 4 of pattern 2.
    const PAniPartRef* ref = record->patterns[2]->refs[4].get();
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->x, -10);
    EXPECT_EQ(ref->zoomY, 0.5f);
    EXPECT_EQ(ref->rotation, 0.25f);
    EXPECT_EQ(ref->rot3[2], 0.2f);
    EXPECT_EQ(ref->colour, 0x80FFFFFFu);
    EXPECT_EQ(ref->blendMode, 3);
    EXPECT_EQ(ref->reverse, 1);
}

TEST(PatDescription, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Lines count from 1, and the first fault ends the parse with its message. Slot 80 is the
    // first number past the allowed 0 to 79.
    const Case cases[] = {
        {"page 0 a 4 4\nwobble 1\n", "line 2: unknown statement \"wobble\""},
        {"ref 0 1\n", "line 1: ref before any pattern"},
        {"pattern 0 p\nref 80 1\n", "line 2: slot outside 0..79"},
        {"page 0 a x 4\n", "line 1: \"x\" is not a number"},
        {"fill 0 0 1 1 0\n", "line 1: fill needs a raw page before it"},
        {"part 1 0 0 0 4\n", "line 1: a value is missing"},
        {"image 0 a missing.png\n", "line 1: cannot read missing.png"},
    };
    for (const auto& c : cases) {
        PatFileDesc desc;
        std::string error;
        EXPECT_FALSE(PatDescription_Parse(c.text, "/nonexistent", &desc, &error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

// The two parses run first and their results are kept, so that the checks on them can follow
// together. One page is packed with rle and one raw, and both must come back as 5 x 3.
TEST(PatDescription, ImagePagesAreTheImagesSizeAndReadBack) {
    const TempFolder temp("talvorin-pat");
    const std::string folder = temp.Path().string();
    temp.Write("pic.png", SolidPng(5, 3));
    temp.Write("notes.txt", "not a picture\n");

    PatFileDesc desc;
    std::string error;
    const bool parsed = PatDescription_Parse("image 3 Pic pic.png rle\nimage 4 Raw pic.png\n", folder, &desc, &error);
    PatFileDesc refused;
    std::string refusal;
    const bool parsedText = PatDescription_Parse("image 0 a notes.txt\n", folder, &refused, &refusal);

    ASSERT_TRUE(parsed) << error;
    PAniLoadResult result;
    auto record = Parse(PatFile_Write(desc), &result);
    ASSERT_TRUE(record);
    EXPECT_EQ(result, PAniLoadResult::Ok);
    for (size_t n : {3, 4}) {
        // The text numbers its pages 3 and 4, so the list can have empty places before them; size
        // and pointer are both checked before the page is used.
        ASSERT_TRUE(record->pages.size() > n && record->pages[n]) << n;
        EXPECT_EQ(record->pages[n]->width, 5) << n;
        EXPECT_EQ(record->pages[n]->height, 3) << n;
    }
    EXPECT_FALSE(parsedText);
    // The text file is there but holds no image, which gives another message than a file that is
    // not found.
    EXPECT_EQ(refusal, "line 1: notes.txt is no picture the game reads");

    // A picture an art tool painted is read from the painted folders, the
    // first that holds it winning (a language's picture over the shared
    // one); one beside the description wins over them; one in none is
    // refused.
    const TempFolder painted("talvorin-pat-painted");
    painted.Write("art.png", SolidPng(7, 2));
    painted.Write("pic.png", SolidPng(9, 9));
    const TempFolder shared("talvorin-pat-shared");
    shared.Write("art.png", SolidPng(4, 4));
    shared.Write("more.png", SolidPng(6, 1));
    PatFileDesc all;
    ASSERT_TRUE(PatDescription_Parse("image 0 a art.png\nimage 1 b pic.png\nimage 2 c more.png\n", folder, &all,
                                     &error, {painted.Path().string(), shared.Path().string()}))
        << error;
    ASSERT_EQ(all.pages.size(), 3u);
    // art.png is in both folders, and the first one's 7 x 2 wins over 4 x 4. pic.png keeps the 5 x
    // 3 of the one beside the description, and more.png comes from the second folder.
    EXPECT_EQ(std::pair(all.pages[0].width, all.pages[0].height), std::pair(7, 2));
    EXPECT_EQ(std::pair(all.pages[1].width, all.pages[1].height), std::pair(5, 3));
    EXPECT_EQ(std::pair(all.pages[2].width, all.pages[2].height), std::pair(6, 1));
    PatFileDesc missing;
    // The same art.png is refused here because no painted folders are passed.
    EXPECT_FALSE(PatDescription_Parse("image 0 a art.png\n", folder, &missing, &refusal));
    EXPECT_EQ(refusal, "line 1: cannot read art.png");
}

TEST(PatDescription, SampleMenuPieceHasTheAnimatedPatterns) {
    std::ifstream in(TALVORIN_PAT_SOURCES "/grpdat/Menu/menu_sample.txt");
    ASSERT_TRUE(in);
    // The extra brackets round the first iterator keep C++ from reading this line as the
    // declaration of a function.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PatFileDesc desc;
    std::string error;
    ASSERT_TRUE(PatDescription_Parse(text, ".", &desc, &error)) << error;
    PAniLoadResult result;
    auto record = Parse(PatFile_Write(desc), &result);
    ASSERT_TRUE(record);
    EXPECT_EQ(result, PAniLoadResult::Ok);
    // The place in this list is the pattern's number in the record, so moving a pattern in the
    // sample also means moving its name here.
    const char* names[] = {"panel_small", "panel", "items_out", "items_in", "cursor_dim", "cursor_lit",
                           "ring_a",      "ring_b"};
    for (int32_t n = 0; n < 8; ++n) {
        ASSERT_TRUE(record->patterns[size_t(n)]) << n;
        EXPECT_STREQ(record->patterns[size_t(n)]->name.data(), names[n]);
    }
}

// A part's rectangle counts in pixels of a 256-pixel page, so every page the
// sample's descriptions paint is 256 x 256 and every part lies on it: a
// page of another size shows its parts stretched or shrunk (the super's
// cut-in band drew as flat boxes on a 512 x 64 page). The pictures the art
// tools paint for the descriptions are read from the staged game, as the
// build reads them.
TEST(PatDescription, TheSamplePiecesPaintTheirPartsOn256PixelPages) {
    int32_t pieces = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(TALVORIN_PAT_SOURCES)) {
        if (file.path().extension() != ".txt") continue;
        SCOPED_TRACE(file.path().string());
        std::ifstream in(file.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        PatFileDesc desc;
        std::string error;
        // The staged game mirrors the folders of the sources: a description in grpdat/Menu looks
        // for painted pictures in grpdat/Menu below the staged game.
        const std::filesystem::path painted =
            std::filesystem::path(TALVORIN_STAGED_GAME) /
            std::filesystem::relative(file.path().parent_path(), TALVORIN_PAT_SOURCES);
        // A description that does not parse ends the whole test, so the pieces after it go
        // unchecked; the trace above names the file.
        ASSERT_TRUE(PatDescription_Parse(text, file.path().parent_path().string(), &desc, &error, {painted.string()}))
            << error;
        for (const PatPageDesc& page : desc.pages) {
            EXPECT_EQ(page.width, 256) << page.name;
            EXPECT_EQ(page.height, 256) << page.name;
        }
        for (const PatPartDesc& part : desc.parts) {
            const PAniPart& p = part.part;
            // The far edge may touch 256 but not pass it: u 192 with width 64 is accepted, and
            // width 65 is not.
            EXPECT_TRUE(p.u >= 0 && p.v >= 0 && p.u + p.width <= 256 && p.v + p.height <= 256) << "part " << part.number;
        }
        ++pieces;
    }
    // Without this a source folder holding no descriptions would pass with nothing checked.
    EXPECT_GT(pieces, 0);
}

}  // namespace

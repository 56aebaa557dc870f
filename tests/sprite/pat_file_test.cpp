// The ".pat" reader against files from the writer: the fields, the rules of
// the format and refused broken data.
#include <gtest/gtest.h>

#include <cstring>

#include "files/byte_order.h"
#include "platform/os/folders.h"
#include "sprite_fixture.h"
#include "support/temp_folder.h"

namespace {

// Numbers in the file become positions in the record: pattern 7 is read back at patterns[7] and
// its ref at refs[5]. Part 12 is instead looked up with PAniData_FindPart, because parts are
// stored compactly behind partIndex.
TEST(PatFile, RoundTripKeepsPatternsPartsPagesAndRects) {
    PatFileDesc desc;
    desc.pages.push_back(SolidPage(0xFF102030));
    PAniPart part = MakePart(0, 2, 3, 4, 5);
    part.centreX = 1;
    part.centreY = 2;
    part.ppa = 7;
    std::strcpy(part.name.data(), "cut");
    desc.parts.push_back({12, part, 1});
    PAniPartRef ref = MakeRef(12, -3, 9);
    ref.priority = 4;
    ref.zoomX = 0.5f;
    ref.rot3[1] = 0.25f;
    ref.rotation = 0.125f;
    ref.colour = 0x80FF0000;
    ref.specular = 0x00010203;
    ref.blendMode = 3;
    ref.flag = 1;
    ref.reverse = 2;
    ref.pras[1] = 6;
    desc.patterns.push_back({7, "idle", {{5, ref}}});
    desc.rects = {PAniRect{1}, PAniRect{3, 0, 0, 40, 8, 12, 10000}};
    desc.rectNames = {"image", "ring"};
    PAniLoadResult result;
    auto record = Parse(PatFile_Write(desc), &result);
    ASSERT_TRUE(record);
    EXPECT_EQ(result, PAniLoadResult::Ok);

    const PAniPattern* pattern = record->patterns[7].get();
    ASSERT_TRUE(pattern);
    EXPECT_STREQ(pattern->name.data(), "idle");
    const PAniPartRef* got = pattern->refs[5].get();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->partNumber, 12);
    EXPECT_EQ(got->x, -3);
    EXPECT_EQ(got->y, 9);
    EXPECT_EQ(got->priority, 4);
    EXPECT_EQ(got->zoomX, 0.5f);
    // Not set above, so this is the 1.0 that MakeRef gave it; the 0.5 of zoomX must not spill into
    // its neighbour.
    EXPECT_EQ(got->zoomY, 1.0f);
    EXPECT_EQ(got->rot3[1], 0.25f);
    EXPECT_EQ(got->rotation, 0.125f);
    EXPECT_EQ(got->colour, 0x80FF0000u);
    EXPECT_EQ(got->specular, 0x00010203);
    EXPECT_EQ(got->blendMode, 3);
    EXPECT_EQ(got->flag, 1);
    EXPECT_EQ(got->reverse, 2);
    EXPECT_EQ(got->pras[1], 6);
    // Reading leaves drawCount at -1, the mark for a draw order not worked out yet; drawing the
    // pattern replaces it with the count of drawable parts.
    EXPECT_EQ(pattern->drawCount, -1);

    const PAniPart* gotPart = PAniData_FindPart(*record, 12);
    ASSERT_TRUE(gotPart);
    EXPECT_STREQ(gotPart->name.data(), "cut");
    EXPECT_EQ(gotPart->u, 2);
    EXPECT_EQ(gotPart->height, 5);
    EXPECT_EQ(gotPart->centreY, 2);
    EXPECT_EQ(gotPart->ppa, 7);
    EXPECT_EQ(record->partValue[12], 1);
    ASSERT_EQ(record->pages.size(), 1u);
    EXPECT_STREQ(record->pages[0]->name.data(), "page");
    ASSERT_EQ(record->rects.size(), 2u);
    EXPECT_EQ(record->rects[1][6], 10000);
    EXPECT_STREQ(record->rectNames[1].data(), "ring");
}

// An empty description still has to give a record that can be drawn from: one rect whose first
// word is 1 and whose other 15 words are 0, and a pattern array already at its initial size with
// no pattern read.
TEST(PatFile, FileWithoutRectsGetsTheDefaultRect) {
    auto record = Parse(PatFile_Write({}));
    ASSERT_TRUE(record);
    ASSERT_EQ(record->rects.size(), 1u);
    EXPECT_EQ(record->rects[0][0], 1);
    for (size_t i = 1; i < 16; ++i) EXPECT_EQ(record->rects[0][i], 0);
    EXPECT_STREQ(record->rectNames[0].data(), "DefaultRect");
    EXPECT_EQ(record->patterns.size(), size_t(kPAniInitialPatterns));
}

TEST(PatFile, PageNamesAreLowerCasedExceptInsideShiftJisPairs) {
    PatWriter out;
    out.Tag(PAniTag("PGST"));
    out.Int(0);
    out.Tag(PAniTag("PGNM"));
    // 0x83 is a Shift-JIS lead byte, so the 'A' behind it is the second half of a character and
    // must keep its case. The 'D' after the pair stands alone again and becomes 'd'.
    const char name[32] = {'A', 'b', 'C', char(0x83), 'A', 'D'};
    out.Raw(name, 32);
    out.Tag(PAniTag("PGED"));
    auto record = Parse(out.Finish());
    ASSERT_TRUE(record);
    // The literal is split because a hex escape takes in all hex digits that follow, and 'A' and
    // 'd' are both hex digits. Seven bytes cover the six characters and the terminator.
    EXPECT_EQ(std::memcmp(record->pages[0]->name.data(), "abc\x83" "Ad", 7), 0);
}

// The reader stores some values packed. A PGTP of 3 fills both 16-bit halves (0x00030003), a PPTX
// of 2 is shifted up by 8 bits in both halves (0x02000200), and PPPA keeps only its low byte, 0x34
// of 0x1234. Page 2 on its own also makes the array three long, with null in the gaps.
TEST(PatFile, WordsOfPackedValues) {
    PatWriter out;
    out.Tag(PAniTag("PGST"));
    out.Int(2);
    out.Tag(PAniTag("PGTP"));
    out.Int(3);
    out.Tag(PAniTag("PGED"));
    out.Tag(PAniTag("PPST"));
    out.Int(0);
    out.Tag(PAniTag("PPTX"));
    out.Int(2);
    out.Tag(PAniTag("PPUV"));
    // The part needs a width and height other than 0, or the reader would drop it and the lookups
    // below would find nothing.
    for (int32_t v : {0, 0, 1, 1}) out.Int(v);
    out.Tag(PAniTag("PPPA"));
    out.Int(0x1234);
    out.Tag(PAniTag("PPED"));
    auto record = Parse(out.Finish());
    ASSERT_TRUE(record);
    ASSERT_EQ(record->pages.size(), 3u);
    EXPECT_EQ(record->pages[0], nullptr);
    EXPECT_EQ(record->pages[2]->pageWord, 0x00030003u);
    EXPECT_EQ(PAniData_FindPart(*record, 0)->textureWord, 0x02000200u);
    EXPECT_EQ(PAniData_FindPart(*record, 0)->ppa, 0x34);
}

// Part 3 has height 0 and never gets a position, so part 4 takes position 0 and part 5 position 1.
// The second part 4 first frees position 0 and then gets it back, and its u of 1 proves that the
// later data won.
TEST(PatFile, PartsWithoutAreaAreDroppedAndReplacedPartsFreeTheirPosition) {
    PatFileDesc desc;
    desc.parts.push_back({3, MakePart(0, 0, 0, 8, 0), 0});
    desc.parts.push_back({4, MakePart(0, 0, 0, 8, 8), 0});
    desc.parts.push_back({5, MakePart(0, 0, 0, 8, 8), 0});
    desc.parts.push_back({4, MakePart(0, 1, 0, 8, 8), 0});
    auto record = Parse(PatFile_Write(desc));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->partIndex[3], -1);
    EXPECT_EQ(record->partIndex[4], 0) << "the freed position is reused first";
    EXPECT_EQ(record->partIndex[5], 1);
    EXPECT_EQ(PAniData_FindPart(*record, 4)->u, 1);
    PAniData_RemovePart(record.get(), 5);
    EXPECT_EQ(PAniData_FindPart(*record, 5), nullptr);
}

// Replacing is complete, not a merge: the ref in slot 0 of "first" must not survive in "second",
// which has none. Pattern 4500 lies beyond the initial array, which grows to just 4501 entries.
TEST(PatFile, SecondPatternOfTheSameNumberReplacesTheFirstAndHighNumbersGrowTheArray) {
    PatFileDesc desc;
    desc.patterns.push_back({9, "first", {{0, MakeRef(1)}}});
    desc.patterns.push_back({9, "second", {}});
    desc.patterns.push_back({4500, "far", {}});
    auto record = Parse(PatFile_Write(desc));
    ASSERT_TRUE(record);
    EXPECT_STREQ(record->patterns[9]->name.data(), "second");
    EXPECT_EQ(record->patterns[9]->refs[0], nullptr);
    EXPECT_EQ(record->patterns.size(), 4501u);
}

TEST(PatFile, ShortNamesAreCutAt31BytesAndBadSlotsAreSkipped) {
    PatWriter out;
    out.Tag(PAniTag("P_ST"));
    out.Int(1);
    out.Tag(PAniTag("PANA"));
    // The length byte says 40 although only 31 characters are kept. All 40 bytes must still be
    // consumed, otherwise the next tag would be looked for inside the name.
    out.Byte(40);
    out.Raw(std::string(40, 'n').data(), 40);
    // Slots run from 0 to 79, so 80 and -1 lie just outside. Their PRID and PRED still have to be
    // read past for slot 79 to be found, and the part number slot + 100 tells which ref was
    // stored.
    for (int32_t slot : {80, -1, 79}) {
        out.Tag(PAniTag("PRST"));
        out.Int(slot);
        out.Tag(PAniTag("PRID"));
        out.Int(slot + 100);
        out.Tag(PAniTag("PRED"));
    }
    out.Tag(PAniTag("P_ED"));
    auto record = Parse(out.Finish());
    ASSERT_TRUE(record);
    EXPECT_EQ(std::string(record->patterns[1]->name.data()), std::string(31, 'n'));
    EXPECT_EQ(record->patterns[1]->refs[79]->partNumber, 179);
}

TEST(PatFile, RunLengthWrapperDecodesAndIsOnlyRecognisedBelowKindFive) {
    // Mixes runs (four 0s, six 7s) with single bytes, so the round trip meets both.
    std::vector<uint8_t> image = {'B', 'M', 0, 0, 0, 0, 7, 7, 7, 7, 7, 7, 9, 1, 2};
    std::vector<uint8_t> out;
    ASSERT_TRUE(PAniData_UnwrapImage(PatFile_WrapImage(image).data(), PatFile_WrapImage(image).size(), &out));
    EXPECT_EQ(out, image);

    // Starts with the bytes FF 0B, but byte 3 holds 5, one above the highest kind taken as a
    // wrapper. Such data is no error: the call succeeds and hands over a plain copy.
    std::vector<uint8_t> kindFive(20, 0);
    kindFive[0] = 0xFF;
    kindFive[1] = 0x0B;
    kindFive[3] = 5;
    ASSERT_TRUE(PAniData_UnwrapImage(kindFive.data(), kindFive.size(), &out));
    EXPECT_EQ(out, kindFive) << "passed on unchanged";
}

// Each case damages a copy of one valid wrapping of 100 zero bytes, so a refusal can only come
// from that damage.
TEST(PatFile, BrokenRunLengthCodingIsRefused) {
    std::vector<uint8_t> wrapped = PatFile_WrapImage(std::vector<uint8_t>(100, 0));
    std::vector<uint8_t> out;
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    std::vector<Case> cases;
    cases.push_back({"coded bytes end early", std::vector<uint8_t>(wrapped.begin(), wrapped.end() - 2)});
    std::vector<uint8_t> overrun = wrapped;
    // Bytes 12 to 15 hold the decoded length, low byte first. With 50 there, the coded data still
    // yields 100 bytes and would write past a buffer of the announced size.
    Le_WriteU32(overrun.data() + 12, 50);
    cases.push_back({"a run past the decoded length", overrun});
    std::vector<uint8_t> huge = wrapped;
    Le_WriteU32(huge.data() + 12, 0x7FFFFFFF);
    cases.push_back({"a decoded length no picture has", huge});
    for (const auto& c : cases) EXPECT_FALSE(PAniData_UnwrapImage(c.data.data(), c.data.size(), &out)) << c.what;
}

// A page whose stated size differs from its image is left out, but that is not fatal: the record
// comes back with BadPageSize as the result and all that follows the page is still read.
TEST(PatFile, EncodedPagesAreTheirImagesSizeAndRefuseAnyOther) {
    const std::vector<uint8_t> png = SolidPng(3, 2);
    struct Case {
        const char* what;
        int32_t width, height;
        PAniLoadResult result;
    };
    const Case cases[] = {
        {"the image's own size", 3, 2, PAniLoadResult::Ok},
        {"a size of 0", 0, 0, PAniLoadResult::BadPageSize},
        {"another width", 4, 2, PAniLoadResult::BadPageSize},
        {"another height", 3, 1, PAniLoadResult::BadPageSize},
    };
    for (const Case& c : cases) {
        // The size rule must hold whether the PNG is stored as it is or inside the run-length
        // wrapper.
        for (bool runLength : {false, true}) {
            PatWriter out;
            out.EncodedPage(1, "pic", 0, c.width, c.height, png, runLength);
            out.Pattern(2, "after", {});
            PAniLoadResult result;
            auto record = Parse(out.Finish(), &result);
            ASSERT_TRUE(record) << c.what;
            EXPECT_EQ(result, c.result) << c.what;
            EXPECT_STREQ(record->patterns[2]->name.data(), "after") << c.what << ": reading goes on";
            // A refused page may leave the array too short or a null entry in it; both count as no
            // page.
            const PAniPage* page = record->pages.size() > 1 ? record->pages[1].get() : nullptr;
            if (c.result != PAniLoadResult::Ok) {
                EXPECT_EQ(page, nullptr) << c.what;
                continue;
            }
            ASSERT_TRUE(page) << c.what;
            EXPECT_EQ(page->width, 3);
            EXPECT_EQ(page->height, 2);
        }
    }
}

TEST(PatFile, PageNamesAreWrittenWithoutALeadByteLeftAlone) {
    struct Case {
        const char* what;
        std::string name;
        std::string stored;
    };
    // A name holds at most 31 bytes. 30 letters and a pair make 32, so the whole pair goes rather
    // than leaving half a character; 29 letters and a pair make 31 and fit.
    const Case cases[] = {
        {"a lead byte at the end", "Ab\x83", "ab"},
        {"a pair the field would cut", std::string(30, 'a') + "\x83\x40", std::string(30, 'a')},
        {"a whole pair at the field's end", std::string(29, 'a') + "\x83\x40", std::string(29, 'a') + "\x83\x40"},
    };
    for (const Case& c : cases) {
        PatFileDesc desc;
        desc.pages.push_back(SolidPage(0xFF000000, 1));
        desc.pages.back().name = c.name;
        auto record = Parse(PatFile_Write(desc));
        ASSERT_TRUE(record && record->pages[0]) << c.what;
        EXPECT_EQ(std::string(record->pages[0]->name.data()), c.stored) << c.what;
    }
}

// Without a valid header and start there is nothing worth keeping, so the reader returns null,
// unlike for damage further on. The start marker follows the 32 header bytes, and the last input
// ends inside the header.
TEST(PatFile, WrongHeaderOrMissingStartGivesNoRecord) {
    std::vector<uint8_t> bytes = PatFile_Write({});
    PAniLoadResult result;
    std::vector<uint8_t> badHeader = bytes;
    badHeader[3] = 'x';
    EXPECT_EQ(Parse(badHeader, &result), nullptr);
    EXPECT_EQ(result, PAniLoadResult::BadHeader);
    std::vector<uint8_t> noStart = bytes;
    noStart[32] = 'X';
    EXPECT_EQ(Parse(noStart, &result), nullptr);
    EXPECT_EQ(Parse(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20), &result), nullptr);
}

TEST(PatFile, BrokenDataKeepsWhatWasReadAndSaysWhy) {
    PatFileDesc desc;
    desc.patterns.push_back({1, "kept", {}});
    desc.patterns.push_back({2, "cut", {{0, MakeRef(1)}}});
    std::vector<uint8_t> whole = PatFile_Write(desc);
    PAniLoadResult result;
    // Cuts the file before pattern 2 is complete. A pattern enters the record only once it is
    // finished, so pattern 1 stays and position 2 is null.
    auto truncated = Parse(std::vector<uint8_t>(whole.begin(), whole.end() - 12), &result);
    ASSERT_TRUE(truncated);
    EXPECT_EQ(result, PAniLoadResult::Truncated);
    EXPECT_STREQ(truncated->patterns[1]->name.data(), "kept");
    EXPECT_EQ(truncated->patterns[2], nullptr);

    struct Case {
        const char* what;
        void (*write)(PatWriter&);
    };
    // Each entry announces a number, size or count that the data cannot back up. The large rect
    // count is picked to catch 32-bit arithmetic: 0x10000000 rects of 16 four-byte words are 2^34
    // bytes, which wraps to 0 and would seem to fit.
    const Case cases[] = {
        {"negative pattern number", [](PatWriter& o) { o.Tag(PAniTag("P_ST")), o.Int(-5), o.Tag(PAniTag("P_ED")); }},
        {"huge pattern number",
         [](PatWriter& o) { o.Tag(PAniTag("P_ST")), o.Int(0x7FFFFFFF), o.Tag(PAniTag("P_ED")); }},
        {"huge page number", [](PatWriter& o) { o.Tag(PAniTag("PGST")), o.Int(1 << 30), o.Tag(PAniTag("PGED")); }},
        {"raw image larger than the file",
         [](PatWriter& o) {
             // Announces 4096 x 4096 = 16,777,216 pixels and supplies none, so the size has to be
             // checked against the bytes left before memory is taken for it.
             o.Tag(PAniTag("PGST")), o.Int(0), o.Tag(PAniTag("PGTX"));
             o.Int(4096), o.Int(4096), o.Int(32);
         }},
        {"negative image size",
         [](PatWriter& o) {
             o.Tag(PAniTag("PGST")), o.Int(0), o.Tag(PAniTag("PGTX"));
             o.Int(-4), o.Int(4), o.Int(32);
         }},
        {"encoded image larger than the file",
         [](PatWriter& o) {
             o.Tag(PAniTag("PGST")), o.Int(0), o.Tag(PAniTag("PGT2"));
             for (int32_t v : {1 << 30, 4, 4, 0, 0, 0}) o.Int(v);
         }},
        {"rect count larger than the file",
         [](PatWriter& o) { o.Tag(PAniTag("VEST")), o.Int(0x10000000), o.Int(16); }},
        {"negative rect count", [](PatWriter& o) { o.Tag(PAniTag("VEST")), o.Int(-1), o.Int(16); }},
    };
    for (const auto& c : cases) {
        PatWriter out;
        // Comes before the broken piece, to show that what was read earlier survives.
        out.Pattern(1, "kept", {});
        c.write(out);
        auto record = Parse(out.Finish(), &result);
        ASSERT_TRUE(record) << c.what;
        EXPECT_NE(result, PAniLoadResult::Ok) << c.what;
        EXPECT_STREQ(record->patterns[1]->name.data(), "kept") << c.what;
        // A refused number must not have grown the arrays first. One page is allowed because some
        // cases open page 0 before they break.
        EXPECT_LE(record->patterns.size(), size_t(kPAniInitialPatterns)) << c.what;
        EXPECT_LE(record->pages.size(), 1u) << c.what;
    }
}

// The caller passes the name of a .bmp that does not exist; only menu.pat is on disk, so finding
// the pattern proves the extension was swapped.
TEST(PatFile, LoadFileReplacesTheExtensionAndReadsThroughTheFileLayer) {
    const TempFolder folder("talvorin-pat");
    PatFileDesc desc;
    desc.patterns.push_back({3, "from disk", {}});
    std::vector<uint8_t> bytes = PatFile_Write(desc);
    folder.Write("grpdat/menu.pat", bytes);
    // Must come before the load, as the relative path is looked up under the game folder.
    Os_SetGameFolder(folder.Path().string());
    PAniLoadResult result;
    // The loader returns a raw pointer that the caller owns, hence the unique_ptr around it.
    std::unique_ptr<PAniDataRecord> record(PAniData_LoadFile("grpdat/menu.bmp", 1, &result));
    ASSERT_TRUE(record);
    EXPECT_EQ(result, PAniLoadResult::Ok);
    EXPECT_STREQ(record->patterns[3]->name.data(), "from disk");
}

TEST(PatFile, LoadFileFindsNothingForAnEmptyOrMissingPath) {
    PAniLoadResult result;
    EXPECT_EQ(PAniData_LoadFile("", 1, &result), nullptr);
    EXPECT_EQ(result, PAniLoadResult::NoFile);
    EXPECT_EQ(PAniData_LoadFile("no/such/file.bmp", 1, &result), nullptr);
    EXPECT_EQ(result, PAniLoadResult::NoFile);
}

}  // namespace

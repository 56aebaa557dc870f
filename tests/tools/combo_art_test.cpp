// The combo counter's pattern as the game reads it: every digit and word the
// count asks for by name, each cut from the page within its own cell, and
// lettered so the digits tell apart and stay inside their cells.
#include "combo_pattern.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "gfx/image_pixels.h"
#include "sprite/pat_file.h"

namespace {

class ComboArtTest : public testing::Test {
protected:
    void SetUp() override {
        desc = ComboArt_Paint();
        const std::vector<uint8_t> bytes = PatFile_Write(desc);
        PAniLoadResult result = PAniLoadResult::NoFile;
        record.reset(PAniData_ParseMemory(bytes.data(), bytes.size(), false, &result));
        ASSERT_TRUE(record);
        ASSERT_EQ(result, PAniLoadResult::Ok);
        ASSERT_EQ(desc.pages.size(), 3u);
        ASSERT_TRUE(Png_Decode(desc.pages[0].image.data(), uint32_t(desc.pages[0].image.size()), &page));
    }
    void TearDown() override {
        if (record) PAniData_Release(record.get());
    }

    // The part the named pattern draws, found the way the animations find
    // their frames: by the pattern's name.
    const PAniPart* PieceNamed(const std::string& name) const {
        for (const auto& pattern : record->patterns) {
            if (!pattern || std::strcmp(pattern->name.data(), name.c_str()) != 0) continue;
            const PAniPartRef* ref = pattern->refs[0].get();
            return ref ? PAniData_FindPart(*record, ref->partNumber) : nullptr;
        }
        return nullptr;
    }

    uint32_t Pixel(int32_t x, int32_t y) const { return page.argb[size_t(y) * size_t(page.width) + size_t(x)]; }

    // The cut's pixels, and whether its edge rows and columns are clear.
    std::vector<uint32_t> Cut(const PAniPart& part, bool* clearEdge) const {
        std::vector<uint32_t> pixels;
        *clearEdge = true;
        for (int32_t y = part.v; y < part.v + part.height; ++y)
            for (int32_t x = part.u; x < part.u + part.width; ++x) {
                pixels.push_back(Pixel(x, y));
                const bool edge = x == part.u || y == part.v || x == part.u + part.width - 1 ||
                                  y == part.v + part.height - 1;
                if (edge && Pixel(x, y) >> 24 != 0) *clearEdge = false;
            }
        return pixels;
    }

    PatFileDesc desc;
    std::unique_ptr<PAniDataRecord> record;
    ImagePixels page;
};

TEST_F(ComboArtTest, EveryPieceIsAnInkedCellOfItsOwnDrawnFromItsCorner) {
    ASSERT_EQ(page.width, 256);
    ASSERT_EQ(page.height, 256);
    struct Piece {
        std::string name;
        int32_t width, height;
    };
    std::vector<Piece> pieces;
    for (int32_t set = 0; set < kComboArtSets; ++set) {
        for (int32_t digit = 0; digit < 10; ++digit)
            pieces.push_back({ComboArt_DigitName(set, digit), kComboDigitWidth, kComboDigitHeight});
        pieces.push_back({ComboArt_HitsName(set), kComboHitsWidth, kComboHitsHeight});
    }
    std::set<std::vector<uint32_t>> looks;
    std::vector<std::pair<int32_t, int32_t>> corners;
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(piece.name);
        const PAniPart* part = PieceNamed(piece.name);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->page, 0);
        EXPECT_EQ(part->width, piece.width);
        EXPECT_EQ(part->height, piece.height);
        EXPECT_EQ(part->size[0], piece.width) << "drawn at the size it is cut";
        EXPECT_EQ(part->size[1], piece.height);
        EXPECT_EQ(part->centreX, 0) << "placed by its top-left corner";
        EXPECT_EQ(part->centreY, 0);
        ASSERT_LE(part->u + part->width, 256);
        ASSERT_LE(part->v + part->height, 256);
        corners.emplace_back(part->u, part->v);

        bool clearEdge = false;
        const std::vector<uint32_t> cut = Cut(*part, &clearEdge);
        EXPECT_TRUE(clearEdge) << "the letters stay inside their cell";
        size_t ink = 0;
        for (uint32_t p : cut) ink += p >> 24 == 255;
        EXPECT_GT(ink, cut.size() / 12) << "lettered";
        EXPECT_TRUE(looks.insert(cut).second) << "looks like another piece";
    }
    // Cells never overlap: each starts where no other one lies.
    for (size_t a = 0; a < corners.size(); ++a)
        for (size_t b = 0; b < corners.size(); ++b) {
            if (a == b) continue;
            const PAniPart* other = PieceNamed(pieces[b].name);
            const bool inside = corners[a].first >= other->u && corners[a].first < other->u + other->width &&
                                corners[a].second >= other->v && corners[a].second < other->v + other->height;
            EXPECT_FALSE(inside) << pieces[a].name << " starts inside " << pieces[b].name;
        }
}

// The HUD finds the popup's block by its first cell and counts six cells a
// glyph from there (the digits, then "-" at 60 and "+" at 66), each glyph's
// first cell lettered and the same size as the glyph cell; the hit labels
// have every frame of both sides, cut from the labels' page.
TEST_F(ComboArtTest, ThePopupBlockAndTheHitLabelsAreWhereTheHudCountsThem) {
    int32_t base = -1;
    for (size_t n = 0; n < record->patterns.size(); ++n)
        if (record->patterns[n] && std::strcmp(record->patterns[n]->name.data(), "damage_0_10") == 0) base = int32_t(n);
    ASSERT_GE(base, 0);
    const char* glyphs[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "m", "p"};
    for (int32_t g = 0; g < 12; ++g)
        for (int32_t step = 0; step < 6; ++step)
            EXPECT_STREQ(record->patterns[size_t(base + 6 * g + step)]->name.data(),
                         ComboArt_PopupName(glyphs[g], step).c_str());
    std::set<std::vector<uint32_t>> looks;
    ImagePixels pages[3];
    for (size_t p = 1; p < 3; ++p)
        ASSERT_TRUE(Png_Decode(desc.pages[p].image.data(), uint32_t(desc.pages[p].image.size()), &pages[p]));
    auto inked = [&](const std::string& name, int32_t page, int32_t w, int32_t h) {
        SCOPED_TRACE(name);
        const PAniPart* part = PieceNamed(name);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->page, page);
        EXPECT_EQ(part->width, w);
        EXPECT_EQ(part->height, h);
        std::vector<uint32_t> cut;
        size_t ink = 0;
        for (int32_t y = part->v; y < part->v + h; ++y)
            for (int32_t x = part->u; x < part->u + w; ++x) {
                cut.push_back(pages[page].argb[size_t(y) * 256 + size_t(x)]);
                ink += cut.back() >> 24 == 255;
            }
        EXPECT_GT(ink, cut.size() / 12) << "lettered";
        EXPECT_TRUE(looks.insert(cut).second) << "looks like another piece";
    };
    for (const char* glyph : glyphs) inked(ComboArt_PopupName(glyph, 0), 1, kComboPopupWidth, kComboPopupHeight);
    inked("damage_damage01", 1, kComboMarkWidth, kComboMarkHeight);
    for (int32_t label = 0; label < kComboHitLabels; ++label) {
        inked(ComboArt_HitLabelName(label, 0, 100), 2, kComboHitLabelWidth, kComboHitLabelHeight);
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t frame : {0, 1, 2, 100, 200, 201, 202})
                EXPECT_NE(PieceNamed(ComboArt_HitLabelName(label, side, frame)), nullptr) << label << side << frame;
    }
    EXPECT_EQ(ComboArt_HitLabelName(2, 1, 201), "C_TugBreak_2p201");
}

TEST_F(ComboArtTest, TheTwoSetsAreLetteredInTheirOwnColours) {
    // Green against red over the opaque pixels of the set's "8" (its
    // outline's ink is the same in both sets).
    auto greenShare = [&](int32_t set) {
        const PAniPart* part = PieceNamed(ComboArt_DigitName(set, 8));
        double red = 0.0, green = 0.0;
        for (int32_t y = part->v; y < part->v + part->height; ++y)
            for (int32_t x = part->u; x < part->u + part->width; ++x) {
                const uint32_t p = Pixel(x, y);
                if (p >> 24 != 255) continue;
                red += double(p >> 16 & 0xFF);
                green += double(p >> 8 & 0xFF);
            }
        return green / red;
    };
    EXPECT_GT(greenShare(0), 0.6) << "set 0 is gold";
    EXPECT_LT(greenShare(1), 0.45) << "set 1 is red";
}

}  // namespace

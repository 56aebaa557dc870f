// The drawers below the online menus on the recording device: the platform
// marks and points numbers take their sheets from the registered getter and
// the nine-slice box from its caller, and each queues the pieces its table
// fixes (read back from the default draw list).
#include "gfx/gfx_fixture.h"

#include "gfx/image_file.h"
#include "gfx/image_pixels.h"
#include "scene/net_platform_icon.h"
#include "scene/net_points_number.h"
#include "scene/net_sprite_rects.h"
#include "scene/online_sheets.h"
#include "support/queued_pieces.h"

namespace {

constexpr int32_t kLayer = 40;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
using Place = QueuedPiece::Place;

DxTexHandle g_sheets[kOnlineSheetCount] = {};

DxTexHandle Sheet(int32_t width, int32_t height) {
    ImagePixels pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.argb.assign(size_t(width) * size_t(height), kWhite);
    return DxTex_CreateFromPixels(pixels);
}

class OnlineSheetDrawers : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        DrawList_InitDefault();
        g_sheets[kOnlineSheetPlatformIcons] = Sheet(256, 160);
        g_sheets[kOnlineSheetPointsFont] = Sheet(234, 90);
        OnlineSheets_SetGetter([](int32_t sheet) { return g_sheets[sheet]; });
    }
    void TearDown() override {
        OnlineSheets_SetGetter(nullptr);
        for (DxTexHandle& sheet : g_sheets) {
            DxTex_Release(sheet);
            sheet = nullptr;
        }
        DrawList_FreeDefault();
        RecordingDeviceTest::TearDown();
    }
    static std::vector<QueuedPiece> Drawn() { return QueuedPieces(); }
    static void Forget() { DrawList_Reset(nullptr); }
};

TEST_F(OnlineSheetDrawers, APlatformMarkIsItsPairsCellAndAPairWithoutOneDrawsNothing) {
    struct Case {
        int32_t platform, variant;
        std::vector<Place> queued;
    };
    const Case cases[] = {
        {0, 0, {{100, 50, 32, 32, 0, 0, 32, 32}}},
        {2, 1, {{100, 50, 32, 32, 32 * 1, 32, 32, 32}}},  // icon 9: second row
        {9, 3, {{100, 50, 32, 32, 224, 128, 32, 32}}},    // icon 39, the last
        {10, 0, {}},
        {-1, 0, {}},
        {3, 4, {}},
        {3, -1, {}},
        {0xFFFF, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.platform) + ", " + std::to_string(c.variant));
        Forget();
        NetMenu_DrawPlatformIcon(nullptr, 100, 50, c.platform, c.variant, kWhite, kLayer);
        EXPECT_EQ(Places(Drawn()), c.queued);
    }
    // The default-list forms: an alpha in white, and 16 pixels higher.
    Forget();
    NetMenu_DrawPlatformIconAlpha(100, 50, 9, 3, 0x80, kLayer);
    NetMenu_DrawPlatformIconRaised(100, 50, 9, 3, 0xFF102030u, kLayer + 1);
    const std::vector<QueuedPiece> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].colour, 0x80FFFFFFu);
    EXPECT_EQ(drawn[0].layer, kLayer);
    EXPECT_EQ(drawn[1].y, 34);
    EXPECT_EQ(drawn[1].colour, 0xFF102030u);
    // Into a list of the caller's.
    Forget();
    NetMenu_DrawPlatformIcon(&list, 100, 50, 9, 3, kWhite, 3);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(Places(QueuedPiecesOn(3, &list)), (std::vector<Place>{{100, 50, 32, 32, 224, 128, 32, 32}}));
    // Without the record's sheet (or its getter) nothing shows.
    OnlineSheets_SetGetter(nullptr);
    Forget();
    NetMenu_DrawPlatformIcon(nullptr, 100, 50, 9, 3, kWhite, kLayer);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(OnlineSheetDrawers, PointsWidthsAndColourRowsFollowTheValue) {
    struct Case {
        int32_t value, width, row;
    };
    const Case cases[] = {
        {0, 9, 0},         {9, 9, 0},         {1000, 45, 0},     {499999, 63, 0},   {500000, 63, 1},
        {1499999, 81, 2},  {1500000, 81, 3},  {1999999, 81, 3},  {2000000, 81, 4},  {1000000, 81, 2},
        {2147483647, 117, 4},
        // Points come from other players' records: a negative value is 0.
        {-5, 9, 0},        {-2147483647 - 1, 9, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetMenu_PointsWidth(c.value), c.width) << c.value;
        EXPECT_EQ(NetMenu_PointsTier(c.value), c.row) << c.value;
    }
}

TEST_F(OnlineSheetDrawers, ADigitNumberIsItsLabelThenItsDigitsFromTheLastWithASeparatorEveryThree) {
    NetMenu_DrawDigitNumber(100, 200, 1000, 0xFFAABBCCu, kLayer, true, true);
    // The label at (x, y + 2); the last digit at x + 45 + 39, each one 9
    // further left, the separator 9 left of the third.
    const std::vector<Place> labelled = {
        {100, 202, 36, 18, 198, 0, 36, 18}, {184, 202, 18, 18, 0, 0, 18, 18},   {175, 202, 18, 18, 0, 0, 18, 18},
        {166, 202, 18, 18, 0, 0, 18, 18},   {157, 202, 18, 18, 180, 0, 18, 18}, {148, 202, 18, 18, 18, 0, 18, 18},
    };
    const std::vector<QueuedPiece> drawn = Drawn();
    EXPECT_EQ(Places(drawn), labelled);
    for (const QueuedPiece& p : drawn) EXPECT_EQ(p.colour, 0xFFAABBCCu);

    struct Case {
        const char* what;
        int32_t value;
        bool label, digits;
        std::vector<Place> queued;
    };
    const Case cases[] = {
        {"digits alone end at x + width", 1000, false, true,
         {{136, 202, 18, 18, 0, 0, 18, 18}, {127, 202, 18, 18, 0, 0, 18, 18}, {118, 202, 18, 18, 0, 0, 18, 18},
          {109, 202, 18, 18, 180, 0, 18, 18}, {100, 202, 18, 18, 18, 0, 18, 18}}},
        {"the label alone", 1000, true, false, {{100, 202, 36, 18, 198, 0, 36, 18}}},
        {"three digits have no separator", 765, false, true,
         {{118, 202, 18, 18, 90, 0, 18, 18}, {109, 202, 18, 18, 108, 0, 18, 18}, {100, 202, 18, 18, 126, 0, 18, 18}}},
        {"a value's row colours every piece", 2000000, true, false, {{100, 202, 36, 18, 198, 72, 36, 18}}},
        {"a negative value draws 0", -7, false, true, {{100, 202, 18, 18, 0, 0, 18, 18}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Forget();
        NetMenu_DrawDigitNumber(100, 200, c.value, kWhite, kLayer, c.label, c.digits);
        EXPECT_EQ(Places(Drawn()), c.queued);
    }

    // Centred: label and digits from x - (width + 48) / 2; right-aligned:
    // the digits alone ending at the x given.
    Forget();
    NetMenu_DrawPointsCentred(640, 200, 1000, kWhite, kLayer);
    EXPECT_EQ(Drawn().front().x, 640 - (45 + 48) / 2);
    Forget();
    NetMenu_DrawPointsRight(300, 200, 1000, kWhite, kLayer);
    EXPECT_EQ(Drawn().back().x, 300 - 45);

    OnlineSheets_SetGetter(nullptr);
    Forget();
    NetMenu_DrawDigitNumber(100, 200, 1000, kWhite, kLayer, true, true);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(OnlineSheetDrawers, TheNineSliceBoxStretchesItsMiddleAndKeepsItsCorners) {
    const DxTexHandle talkSheet = Sheet(1024, 256);
    NetMenu_DrawLogBox(300, 1248, 100, talkSheet, 0xC0FFFFFFu);
    // Entries 42-50 in row order from the screen's left edge: 512, 704, 32
    // wide; 32, 36, 32 high.
    const std::vector<Place> box = {
        {0, 300, 512, 32, 0, 97, 512, 32},    {512, 300, 704, 32, 512, 97, 32, 32},  {1216, 300, 32, 32, 544, 97, 32, 32},
        {0, 332, 512, 36, 0, 129, 512, 16},   {512, 332, 704, 36, 512, 129, 32, 16}, {1216, 332, 32, 36, 544, 129, 32, 16},
        {0, 368, 512, 32, 0, 145, 512, 32},   {512, 368, 704, 32, 512, 145, 32, 32}, {1216, 368, 32, 32, 544, 145, 32, 32},
    };
    std::vector<QueuedPiece> drawn = Drawn();
    EXPECT_EQ(Places(drawn), box);
    for (const QueuedPiece& p : drawn) {
        EXPECT_EQ(p.layer, kNetNineSliceLayer);
        EXPECT_EQ(p.colour, 0xC0FFFFFFu);
    }

    // Lower than its top and bottom rows: the middle row has no height; too
    // narrow for its ends: the middle column has no width.
    Forget();
    NetMenu_DrawLogBox(300, 500, 40, talkSheet, kWhite);
    drawn = Drawn();
    ASSERT_EQ(drawn.size(), 9u);
    for (int32_t column = 0; column < 3; ++column) {
        EXPECT_EQ(drawn[size_t(3 + column)].h, 0);
        EXPECT_EQ(drawn[size_t(3 * column + 1)].w, 0);
    }
    EXPECT_EQ(drawn[6].y, 332) << "the bottom row follows the top one";
    EXPECT_EQ(drawn[2].x, 512) << "the right end follows the left one";

    // The caller's sheet may be missing: the box is queued all the same.
    Forget();
    NetMenu_DrawLogBox(300, 1248, 100, nullptr, kWhite);
    drawn = Drawn();
    ASSERT_EQ(drawn.size(), 9u);
    EXPECT_EQ(drawn[0].texture, nullptr);
    DxTex_Release(talkSheet);
}

}  // namespace

// The lesson attribute icons on the recording device: the width each call
// takes, which cells of the tutorial skin it queues and where, and that a
// measuring call, a missing skin or a value without a cell queue nothing
// (in particular no plain rectangle of the colour in place of the icon).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "gfx/draw_list.h"
#include "gfx/gfx_fixture.h"
#include "gfx/image_pixels.h"
#include "platform/os/folders.h"
#include "scene/sys_window.h"
#include "support/temp_folder.h"
#include "tutorial/tutorial_icons.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int32_t kLayer = 20;

struct QueuedIcon {
    int32_t x, y, w, h;      // on screen
    int32_t sx, sy, sw, sh;  // in the skin
    // Lets the tests compare whole vectors of icons with EXPECT_EQ, order included.
    bool operator==(const QueuedIcon&) const = default;
};

// The test library prints a mismatch through this operator. It has to stay in the namespace of
// QueuedIcon to be found by argument lookup.
std::ostream& operator<<(std::ostream& out, const QueuedIcon& q) {
    return out << "(" << q.x << "," << q.y << " " << q.w << "x" << q.h << " from " << q.sx << "," << q.sy << " "
               << q.sw << "x" << q.sh << ")";
}

class TutorialIconsTest : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        // The base class sets up the device first; TearDown undoes the steps in the opposite
        // order, letting the skin and the list go while the device still stands.
        DrawList_InitDefault();
        Os_SetGameFolder(folder.Path().string());
    }
    void TearDown() override {
        SysWinSkin_Release();
        DrawList_FreeDefault();
        RecordingDeviceTest::TearDown();
    }

    // A blank tutorial skin of the sample's size.
    void WriteSkin() {
        ImagePixels sheet;
        sheet.width = 512;
        sheet.height = 256;
        // One flat grey is enough, since the tests look at queued rectangles and not at pixels.
        // Only the 512 by 256 size matters, because it decides which cells fit.
        sheet.argb.assign(size_t(sheet.width) * size_t(sheet.height), 0xFF808080u);
        std::vector<uint8_t> png;
        ASSERT_TRUE(Png_Encode(sheet, &png));
        folder.Write("grpdat/System/tutorial00.png", std::string(png.begin(), png.end()));
        ASSERT_GT(SysWinSkin_Load(), 0);
        ASSERT_NE(SysWinSkin_Get(kSysWinTutorial), nullptr);
    }

    // The rectangles queued into the default list since the last call, with
    // their cells read back from the texture coordinates.
    std::vector<QueuedIcon> Queued() {
        std::vector<QueuedIcon> icons;
        const DxDrawList* list = DrawList_Default();
        // Starts where the last call stopped, so each call hands out only the new entries. This
        // relies on nextFree only growing during a test.
        for (int32_t i = seen; i < list->nextFree; ++i) {
            const DxScreenVertex* v = list->pool[size_t(i)]->quad.v;
            QueuedIcon q{};
            q.x = int32_t(std::lround(v[0].x)), q.y = int32_t(std::lround(v[0].y));
            q.w = int32_t(std::lround(v[1].x - v[0].x)), q.h = int32_t(std::lround(v[2].y - v[0].y));
            // Assumes an icon is drawn at the size of its cell. A scaled icon would show up as a
            // wrong cell position in the two lines below.
            q.sw = q.w, q.sh = q.h;
            // The cell's left edge is its right edge less the width. For filter 1 the right edge
            // is at 80 and the bottom at 112, which gives the cell (0, 80).
            q.sx = int32_t(std::lround(v[1].u * 512.0f)) - q.sw;
            q.sy = int32_t(std::lround(v[2].v * 256.0f)) - q.sh;
            icons.push_back(q);
        }
        seen = list->nextFree;
        return icons;
    }

    TempFolder folder{"talvorin-tutorial-icons"};
    int32_t seen = 0;
};

enum IconCall { kFilter, kItemType, kOne };

// The height is fixed at 100, which is why each expected icon has 100 as its y.
int32_t Call(IconCall call, int32_t value, int32_t x, uint32_t colour) {
    switch (call) {
        case kFilter:
            return TutorialIcons_DrawFilter(value, x, 100, colour, kLayer);
        case kItemType:
            return TutorialIcons_DrawItemType(value, x, 100, colour, kLayer);
        case kOne:
            return TutorialIcons_DrawOne(value, x, 100, colour, kLayer);
    }
    // Not a width that a case expects, so an unhandled call would fail the comparison.
    return -1;
}

TEST_F(TutorialIconsTest, EachCallTakesItsWidthAndQueuesTheCellsOfItsValue) {
    WriteSkin();
    // Filter n has its cell at y = 48 + 32n: filter 5 ends at 240, inside the 256 rows, and filter
    // 6 would end at 272. Bit b has its cell at y = 80 + 32b, so bit 4 fits and bit 5 does not.
    // Kind 5 holds bits 0 and 2, hence 2 * 144 = 288 and a second icon at 40 + 144 = 184. The
    // INT_MAX rows also cover a cell position too large for 32 bits.
    const struct {
        const char* name;
        IconCall call;
        int32_t value;
        int32_t width;
        std::vector<QueuedIcon> icons;
    } cases[] = {
        {"filter 1", kFilter, 1, 80, {{40, 100, 80, 32, 0, 80, 80, 32}}},
        {"filter 5, the last the sample skin holds", kFilter, 5, 80, {{40, 100, 80, 32, 0, 208, 80, 32}}},
        {"filter 6 lies below the skin: its space, no icon", kFilter, 6, 80, {}},
        {"the largest filter", kFilter, INT_MAX, 80, {}},
        {"filter 0", kFilter, 0, 0, {}},
        {"a negative filter", kFilter, -2, 0, {}},
        {"kind bits 0 and 2, side by side in bit order", kItemType, 5, 288,
         {{40, 100, 144, 32, 112, 80, 144, 32}, {184, 100, 144, 32, 112, 144, 144, 32}}},
        {"kind bit 3", kItemType, 8, 144, {{40, 100, 144, 32, 112, 176, 144, 32}}},
        {"bits above 3 have no icon", kItemType, 0x70, 0, {}},
        {"a negative kind", kItemType, -1, 0, {}},
        {"one bit 1", kOne, 1, 144, {{40, 100, 144, 32, 112, 112, 144, 32}}},
        {"one bit 4: its cell is still inside the skin", kOne, 4, 144, {{40, 100, 144, 32, 112, 208, 144, 32}}},
        {"one bit 5 lies below the skin", kOne, 5, 144, {}},
        {"the largest bit", kOne, INT_MAX, 144, {}},
        {"a negative bit", kOne, -1, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Call(c.call, c.value, 40, 0), c.width) << "measuring";
        // Besides checking for silence, this moves the mark on, so the later Queued sees the
        // drawing call alone.
        EXPECT_TRUE(Queued().empty()) << "colour 0 only measures";
        EXPECT_EQ(Call(c.call, c.value, 40, kWhite), c.width);
        EXPECT_EQ(Queued(), c.icons);
    }
}

TEST_F(TutorialIconsTest, WithoutTheSkinTheSpaceIsKeptAndNothingIsQueued) {
    EXPECT_EQ(TutorialIcons_DrawFilter(1, 0, 0, kWhite, kLayer), 80);
    // 15 sets bits 0 to 3, so four icon widths are reserved although no skin was loaded in this
    // test.
    EXPECT_EQ(TutorialIcons_DrawItemType(15, 0, 0, kWhite, kLayer), 4 * 144);
    EXPECT_EQ(TutorialIcons_DrawOne(0, 0, 0, kWhite, kLayer), 144);
    EXPECT_TRUE(Queued().empty());
}

}  // namespace

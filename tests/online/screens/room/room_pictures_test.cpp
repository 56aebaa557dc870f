// The room screen's parts in real pixels over the staged sample game, in a
// headless window, kept as screenshots: the member list with five members
// (their fighters' faces, platform marks, ids and join times) and the
// highlight moved by the pad to the third member (room_member_list.png),
// and the two fighters' account-id plates meeting at the centre line
// (room_plates.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "battle/records/chara_table.h"
#include "chara/colours/color_edit_info.h"
#include "files/file_text.h"
#include "online/res/dot_face.h"
#include "online/res/resource_record.h"
#include "online/rows/chara_image.h"
#include "online/screens/room/account_id_plate.h"
#include "online/screens/room/room_member_list.h"
#include "online/ui/net_float_cursors.h"
#include "online/ui/net_network_bg.h"
#include "online/ui/net_player_text.h"
#include "scene/online_sheets.h"
#include "shell/scene_state.h"
#include "sprite/chara_palette.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/menu_pads.h"
#include "support/staged_screens.h"

namespace {

constexpr int32_t kScreenW = 1280, kScreenH = 720;
const char* const kNames[] = {"Aster", "Briar", "Caden", "Dalia", "Emrys"};

// Ids start at 1 while the array starts at 0, so id 1 is Aster and id 5 is Emrys. Id 0 and ids
// above 5 give an empty name instead of reading outside the array.
std::string PersonaOf(uint64_t id) { return id >= 1 && id <= 5 ? kNames[id - 1] : ""; }

// Reads the record at call time, so the sheets must be loaded before anything draws through this
// getter. Sheets not listed here give null.
DxTexHandle RecordSheet(int32_t sheet) {
    switch (sheet) {
    case kOnlineSheetPlatformIcons: return g_NetMenuRes.texIconSheet[1];
    case kOnlineSheetPointsFont: return g_NetMenuRes.texSystemFont;
    default: return nullptr;
    }
}

// The main colour's palettes as they are; the online resources bring the
// full composer.
bool PresetComposer(NetPaletteComposer& composer, bool) {
    // With no source, or no buffer for the main colour, it returns false before writing any bank,
    // so the composer's banks stay as they were.
    const CharaPaletteBuffer* main = composer.source ? composer.source->Buffer(composer.mainColour) : nullptr;
    if (!main) return false;
    for (int32_t bank = 0; bank < kNetPaletteBanks; ++bank) composer.banks[size_t(bank)] = (*main)[size_t(bank)];
    return true;
}

// The remainders spread the platform marks over the members: ids 1 to 5 get kinds 1, 2, 0, 1, 2
// and types 1, 0, 1, 0, 1.
NetPlayerRef Player(uint64_t id) {
    NetPlayerRef player;
    player.present = true;
    player.platformKind = int32_t(id % 3);
    player.platformType = int32_t(id % 2);
    player.idRef.present = true;
    player.idRef.accountId = id;
    return player;
}

class RoomPictures : public GlPictureTest<kScreenW, kScreenH> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        KeptScreenshots_Start(shots);
        StagedScreens_Start();
        g_SceneState.scene = kSceneOnlineMenu;
        // Two characters are enough, because the rows below choose theirs with id % 2, which is 0
        // or 1.
        g_BtlCharaTable.entries.assign(2, BtlCharaEntry{});
        g_BtlCharaTable.entries[0].nameShort = "kesra";
        g_BtlCharaTable.entries[1].nameShort = "ombrel";
        for (BtlCharaEntry& entry : g_BtlCharaTable.entries) entry.live = 1;
        g_BtlCharaTable.order = {0, 1};
        // The steps have to be listed before LoadNow runs. The background, the cursors and the dot
        // faces set up afterwards all take their data from this record.
        g_NetMenuRes.loadSteps = {kNetStepNetworkIcon,    kNetStepFpsLevel,     kNetStepIconSheet0, kNetStepIconSheet0 + 1,
                                  kNetStepIconSheet0 + 2, kNetStepIconSheet0 + 3, kNetStepSystemFont,
                                  kNetStepMenuPattern,    kNetStepCursorPattern, kNetStepCsvTables};
        g_NetMenuRes.LoadNow(true, true);
        g_NetMenuRes.PollLoaded();
        ASSERT_NE(g_NetMenuRes.texNetworkIcon, nullptr);
        ASSERT_TRUE(NetNetworkBg_Build(&g_NetMenuRes.patMenu.data));
        NetMemberCursor::ActivateSet(&g_NetMenuRes.patCursorEffect.data);
        NetDotFace_LoadAll(g_NetMenuRes);
        ASSERT_TRUE(NetColorEditInfo_LoadFile(colourInfo));
        NetColorEditInfo_Parse(colourInfo);
        OnlineSheets_SetGetter(RecordSheet);
        NetMenu_SetPersonaLookup(PersonaOf);
        NetCharaImage_SetComposer(PresetComposer);
    }
    void TearDown() override {
        // Undone roughly in reverse: the hooks into this file go first, then the users of the
        // record's patterns and textures, and only then the record itself.
        NetCharaImage_SetComposer(nullptr);
        NetMenu_SetPersonaLookup(nullptr);
        OnlineSheets_SetGetter(nullptr);
        NetColorEditInfo_Reset(NetColorEditInfo_Get());
        NetDotFace_ReleaseAll(g_NetMenuRes);
        NetMemberCursor::ReleaseSet();
        NetNetworkBg_Release();
        g_NetMenuRes.Release(kNetReleaseAll);
        g_SceneState.scene = 0;
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }
    // Pixels of the rectangle bright enough to be text or a lit bar.
    int32_t Bright(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        int32_t n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                const uint32_t c = picture.argb[size_t(y) * kScreenW + size_t(x)];
                // The strongest channel decides, so yellow or other coloured text counts as well
                // as white. Alpha is ignored, and the comparison adds 0 or 1.
                n += std::max({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF}) > 180;
            }
        return n;
    }

    const std::filesystem::path shots = TALVORIN_SCREENSHOT_DIR;
    ImagePixels picture;
    MenuPads pads;
    FileText colourInfo;
};

TEST_F(RoomPictures, MemberListWithFiveMembersAndTheHighlightOnTheThird) {
    // Slots 0, 1, 2, 4 and 6 hold members; this machine is slot 0, the owner.
    const std::array<bool, kNetRoomMemberRows> occupied{true, true, true, false, true, false, true, false, false};
    NetRoomMemberList list;
    list.Open(&g_NetMenuRes.patMenu.data, true);
    list.RequestShow();
    // Forty frames is a cap, not an expected length: the loop stops once the list is browsing, and
    // the assertion after it reports a list that never got there.
    for (int32_t frame = 0; frame < 40 && list.state != kMemberListBrowsing; ++frame) {
        pads.Set({});
        list.Update(occupied);
    }
    ASSERT_EQ(list.state, kMemberListBrowsing);
    // Each step is one frame with direction 2 held and one with the pad neutral, so the second
    // press is a new one. Two steps take the highlight from row 0 to row 2.
    for (int32_t step = 0; step < 2; ++step) {
        pads.Set({}, 2);
        list.Update(occupied);
        pads.Set({});
        list.Update(occupied);
    }
    ASSERT_EQ(list.list.row, 2);
    for (int32_t frame = 0; frame < 30; ++frame) {
        pads.Set({});
        list.Update(occupied);
    }

    Shoot([&] {
        NetNetworkBg_Draw(NetBgView_Instance());
        list.Draw(NetRoomMemberList::kFrameLayer);
        // Counts members rather than slots: slots 0, 1, 2, 4 and 6 get ids 1 to 5, so slot 4 shows
        // id 4 and slot 6 shows id 5.
        uint64_t id = 1;
        for (int32_t slot = 0; slot < kNetRoomMemberRows; ++slot) {
            if (!occupied[size_t(slot)]) continue;
            NetRoomMemberRow row;
            row.row = slot;
            row.status = int32_t(id % 3);
            row.statusLevel = int32_t(5 - id);
            row.chara = int32_t(id % 2);
            row.colour.set = 1;
            row.colour.kind = int32_t(id % 2);
            row.player = Player(id);
            row.hasTimeStamp = true;
            // The factors give every member a different time and stay below 60: minutes run 10,
            // 17, 24, 31, 38 and seconds 11, 22, 33, 44, 55.
            row.timeStamp = {2026, 12, 20, 21, uint16_t(3 + 7 * id), uint16_t(11 * id)};
            list.DrawRow(row);
            ++id;
        }
    });
    picture = Picture();
    KeptScreenshots_Keep(shots, "room_member_list.png");

    for (const int32_t slot : {0, 1, 2, 4, 6}) {
        // Slot 6, for example, gives 481: its id is sought in rows 481 to 500 and its time in 507
        // to 524. The left edges 159 and 129 are the text offsets of a panel that has finished
        // sliding.
        const int32_t y = 60 * slot + 121;
        EXPECT_GT(Bright(159, y, 300, y + 20), 30) << "the id of slot " << slot;
        EXPECT_GT(Bright(129, y + 26, 330, y + 44), 20) << "the join time of slot " << slot;
    }
    // The same band as an id in slot 3, rows 301 to 320. The limit of 5 allows a few bright
    // background pixels but not a name.
    EXPECT_LT(Bright(159, 60 * 3 + 121, 300, 60 * 3 + 141), 5) << "the empty slot 3";
    list.Reset();
}

TEST_F(RoomPictures, PlatesMeetAtTheCentreLine) {
    NetAccountIdPlate left, right;
    left.Open(kPlateLeft);
    right.Open(kPlateRight);
    // Both plates get the same player on each frame, so nothing restarts their opening; the
    // assertions require them to be fully shown within 12 updates.
    for (int32_t frame = 0; frame < 12; ++frame) {
        left.Update(Player(1));
        right.Update(Player(2));
    }
    ASSERT_EQ(left.state, kPlateShown);
    ASSERT_EQ(right.state, kPlateShown);
    Shoot([&] {
        NetNetworkBg_Draw(NetBgView_Instance());
        // 640 is half the screen width, the line on which the two plates meet.
        left.Draw(640);
        right.Draw(640);
    });
    picture = Picture();
    KeptScreenshots_Keep(shots, "room_plates.png");

    // Each side is checked only in the 100 pixels next to the centre, so a plate aligned to the
    // outer edge of the screen would fail.
    EXPECT_GT(Bright(540, 407, 640, 450), 30) << "the left player's id ends at the centre";
    EXPECT_GT(Bright(640, 407, 740, 450), 30) << "the right player's mark and id start there";
    EXPECT_LT(Bright(0, 407, 400, 450), 5) << "nothing far out on the left";
    left.Release();
    right.Release();
}

}  // namespace

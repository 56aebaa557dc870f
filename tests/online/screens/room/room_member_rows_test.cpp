// The member list's row drawers on the recording device: the picture frame
// and the fixed mark, the player's id beside its platform mark and the
// yellow time stamp, all placed by the panel's slide.
#include "../../ui/net_text_fixture.h"

#include <string>
#include <vector>

#include "online/res/resource_record.h"
#include "online/screens/room/room_member_list.h"
#include "support/queued_pieces.h"

namespace {

// Only id 7 has a name, so the drawn text proves which id the row looked up; other ids give an
// empty string.
std::string Persona(uint64_t id) { return id == 7 ? "Ann" : ""; }

class RoomMemberRowsTest : public NetTextTest {
protected:
    void SetUp() override {
        NetTextTest::SetUp();
        DrawList_InitDefault();
        // The texture needs no picture in it: OnLayer compares handles, and the expected source
        // rectangles fit inside 512 by 512.
        g_NetMenuRes.texNetworkIcon = DxTex_CreateManaged(512, 512, 0);
        NetMenu_SetPersonaLookup(Persona);
    }
    void TearDown() override {
        NetMenu_SetPersonaLookup(nullptr);
        list.Reset();
        g_NetMenuRes.Release(kNetReleaseAll);
        DrawList_FreeDefault();
        NetTextTest::TearDown();
    }
    // Filters by texture as well as layer, so a glyph or a piece from another sheet on the same
    // layer is not counted.
    static std::vector<QueuedPiece> OnLayer(int32_t layer) {
        std::vector<QueuedPiece> on;
        for (const QueuedPiece& piece : QueuedPieces())
            if (piece.layer == layer && piece.texture == DxTex_GetTexture(g_NetMenuRes.texNetworkIcon))
                on.push_back(piece);
        return on;
    }

    NetRoomMemberList list;
};

TEST_F(RoomMemberRowsTest, RowShowsFrameMarkIdAndTimeStampWhereThePanelIs) {
    list.Open(nullptr, false);
    // Three updates leave the panel partway through its slide. With a negative x, the positions
    // below hold only if the drawers add the offset; a fully open panel could hide a missing one.
    for (int32_t frame = 0; frame < 3; ++frame) list.Update({});
    const int32_t x = list.OffsetX();
    ASSERT_LT(x, 0) << "still sliding in";

    NetRoomMemberRow row;
    // Rows are 60 pixels apart starting at 120, so row 2 gives the y of 240 expected below.
    row.row = 2;
    row.chara = kNetRoomMemberMarkChara;
    row.player.present = true;
    row.player.idRef.present = true;
    row.player.idRef.accountId = 7;
    row.hasTimeStamp = true;
    row.timeStamp = {2025, 3, 4, 5, 6, 7};
    list.DrawRow(row);

    const std::vector<QueuedPiece> frames = OnLayer(560);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].Where(), (QueuedPiece::Place{x + 76, 240, 48, 48, 464, 0, 48, 48}));
    const std::vector<QueuedPiece> marks = OnLayer(561);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].Where(), (QueuedPiece::Place{x + 76, 240, 48, 48, 416, 48, 48, 48}));

    // A space queues no glyph.
    EXPECT_EQ(QueuedText(), "Ann2025/03/0405:06:07");
    // The 21 glyphs are 3 for the name, 10 for the date and 8 for the time, so index 0 starts the
    // id and index 3 starts the time stamp.
    const std::vector<QueuedGlyph> glyphs = Queued();
    ASSERT_EQ(glyphs.size(), 21u);
    EXPECT_EQ(glyphs[0].x, x + 159) << "the id after the platform mark";
    EXPECT_EQ(glyphs[3].x, x + 129) << "the time stamp";
    EXPECT_EQ(glyphs[3].colour, kNetTextYellow);
    // The text scale is shared state, so drawing a row has to leave it at 100 for whatever is
    // drawn next.
    EXPECT_EQ(g_NetFontState.textScaleX, 100);
    EXPECT_EQ(g_NetFontState.textScaleY, 100);
}

TEST_F(RoomMemberRowsTest, RowWithoutPlayerOrCharacterShowsOnlyTheEmptyFrame) {
    list.Open(nullptr, false);
    // Player, character and time stamp keep their defaults; only the row number is set.
    NetRoomMemberRow row;
    row.row = 0;
    list.DrawRow(row);
    EXPECT_EQ(OnLayer(560).size(), 1u);
    EXPECT_TRUE(OnLayer(561).empty());
    EXPECT_EQ(QueuedText(), "");
}
}  // namespace

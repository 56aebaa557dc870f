// The shipped player-match message of a search that found no room, in both
// languages: its footer shows the key of every answer the message names, the
// OK mark and the mark of the pad button that searches again.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "files/dx_file.h"
#include "files/pack_index.h"
#include "net/dialog/net_common_dialog.h"
#include "online/rooms/player_match_room_list.h"
#include "platform/os/folders.h"
#include "scene/scene_message_dlg.h"
#include "systext/button_tag.h"

namespace {

// The button tags a text holds.
std::set<int32_t> TagsOf(const std::string& text) {
    std::set<int32_t> tags;
    for (size_t i = 0; i < text.size();) {
        int32_t length = 0;
        const int32_t code = SysText_ParseTag(0, text.c_str() + i, &length);
        if (code == kTagNone || length <= 0) {
            ++i;
            continue;
        }
        tags.insert(code);
        i += size_t(length);
    }
    return tags;
}

class NoRoomMessage : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        PackIndex_Clear();
        Os_SetGameFolder(TALVORIN_STAGED_GAME);
        DxFile_SetSearchPath(1, GetParam());
        NetCommonDlg_Reload();
    }
    void TearDown() override {
        NetCommonDlg_CloseAndReset();
        NetCommonDlg_FreeTable();
        NetCommonDlg_FreeKeyTable();
        DxFile_SetSearchPath(1, "");
    }
};

TEST_P(NoRoomMessage, TheFooterShowsTheOkAndTheSearchAgainKeys) {
    ASSERT_FALSE(NetCommonDlg_Cell(kPmRowNoRoom, 4).empty()) << "the message names Search Again";
    NetCommonDlg_Open(kPmRowNoRoom, 0, 0);
    const CSceneMessageDlg* dialog = NetCommonDlg_Scene();
    ASSERT_NE(dialog, nullptr);
    const std::set<int32_t> tags = TagsOf(dialog->keyGuide);
    EXPECT_TRUE(tags.count(kTagCross)) << "the OK mark: " << dialog->keyGuide;
    // Searching again is pad button 8, the Start mark (and its keys in a
    // keyboard guide).
    static_assert(kPmReSearchButton == 8);
    EXPECT_TRUE(tags.count(kTagStart)) << "the Search Again mark: " << dialog->keyGuide;
}

INSTANTIATE_TEST_SUITE_P(Languages, NoRoomMessage, ::testing::Values("jp/", "en/"));

}  // namespace

// The online rooms' files the sample game ships, read by the game's own
// readers from the staged sample game: a menu background with its picture
// "menu_bg100" for every stage the stage list can pick, the two fighters'
// dot faces (32 x 32, side 2 the mirror of side 1), their avatars with the
// walk and cheer patterns in their palettes, the colour-edit info with
// the eight parts of each, and in both languages the rooms' chat messages
// with their sounds and the room settings' labels; and the full online load
// filling every component from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "files/code_page.h"
#include "files/dx_file.h"
#include "files/lang_path.h"
#include "gfx/draw_list.h"
#include "online/res/chara_picture.h"
#include "online/res/chat_sounds.h"
#include "online/res/component_steps.h"
#include "chara/colours/color_edit_info.h"
#include "online/res/dot_face.h"
#include "online/res/menu_bg_slot.h"
#include "online/res/message_table.h"
#include "online/res/room_list_setting.h"
#include "online/ui/net_illust_switcher.h"
#include "net/rooms/versus_tally.h"
#include "online_chara_fixture.h"
#include "platform/os/folders.h"
#include "stage/stage_list.h"

namespace {

class OnlineSampleFiles : public OnlineCharaTest {
protected:
    void SetUp() override {
        OnlineCharaTest::SetUp();
        Os_SetGameFolder(TALVORIN_STAGED_GAME);
        DxFile_SetSearchPath(kLangPathLanguageSlot, "en/");
    }
    void TearDown() override {
        NetMenuBgSlot_ReleaseAll();
        NetColorEditInfo_Reset(NetColorEditInfo_Get());
        OnlineCharaTest::TearDown();
    }
};

TEST_F(OnlineSampleFiles, EveryPickableStageHasItsMenuBackground) {
    ASSERT_EQ(BtlBg_LoadStageList(), 1);
    std::set<int32_t> stages;
    for (int32_t i = 0; i < BtlBg_GetSelectListCount(); ++i) stages.insert(BtlBg_GetSelectListEntry(i));
    for (int32_t n = 1; n < kBgStageCount; ++n)
        if (BtlBg_IsRandomEligible(n)) stages.insert(n);
    stages.erase(0);
    ASSERT_FALSE(stages.empty());
    // Each stage's background is painted from its own thumbnail: stages of
    // different thumbnails have different pictures.
    std::map<int32_t, std::vector<uint8_t>> byThumbnail;
    for (const int32_t stage : stages) {
        const std::vector<uint8_t> bytes = NetMenuBgSlot_ReadFile(stage);
        const auto [kept, added] = byThumbnail.emplace(BtlBg_GetStageSelTex(stage), bytes);
        if (!added) continue;
        for (const auto& [thumbnail, other] : byThumbnail) {
            if (thumbnail != kept->first) {
                EXPECT_NE(other, bytes) << "stage " << stage;
            }
        }
    }
    BtlBg_FreeStageList();
    DrawList_InitDefault();
    for (const int32_t stage : stages) {
        SCOPED_TRACE(stage);
        NetMenuBgSlot_LoadFirstFree(record, stage);
        ASSERT_EQ(NetMenuBgSlot_FirstReady(), 0);
        DrawList_Reset(DrawList_Default());
        NetMenuBgSlot_DrawAll();
        EXPECT_EQ(QuadsInLayer(*DrawList_Default(), kNetMenuBgLayer).size(), 1u) << "menu_bg100 is drawn";
    }
    NetMenuBgSlot_ReleaseAll();
    DrawList_FreeDefault();
}

CNetworkMenuResourceData* g_sampleRecord = nullptr;

// The normal entry's full list on the sample pack: the avatars, the dot
// faces, the battle-activity labels, the chat sounds, the fighter's picture
// and the stage background all come; the release on leaving lets them go.
TEST_F(OnlineSampleFiles, TheFullLoadFillsEveryComponent) {
    g_sampleRecord = &record;
    NetMenuResServices services = OnlineResFakeServices();
    services.loadComponentStep = [](int32_t code) { NetMenuRes_LoadComponentStep(*g_sampleRecord, code); };
    services.releaseComponentStep = [](int32_t code) { NetMenuRes_ReleaseComponentStep(*g_sampleRecord, code); };
    services.releaseComponents = [](int32_t level, bool) { NetMenuRes_ReleaseComponents(*g_sampleRecord, level); };
    NetMenuRes_SetServices(services);
    NetMenuIllust_SetNow(1);
    g_NetMenuBgRequest.shownStage = 1;
    NetMenuRes_SetFullSteps(record, false);
    record.LoadNow(false, true);
    record.PollLoaded();
    EXPECT_TRUE(NetAvatarSet_Get().entries[0].loaded);
    EXPECT_TRUE(record.dotFaces[1].prepared);
    EXPECT_TRUE(std::any_of(record.battleActivity.begin(), record.battleActivity.end(),
                            [](const NetBattleActivityEntry& entry) { return entry.used; }));
    EXPECT_TRUE(record.chatSoundSets[0].entries[0].used);
    EXPECT_EQ(NetMenuBgSlot_FirstReady(), 0);
    ASSERT_EQ(NetCharaPicture_FirstReady(), 0);
    EXPECT_EQ(NetCharaPicture_Get(0)->charaId, 1);
    // The picture's idle frame is the fighter, drawn.
    DrawList_InitDefault();
    NetCharaPicture_StartIdle(0);
    NetCharaPicture_DrawAll(NetPlayerRef{});
    EXPECT_FALSE(QuadsInLayer(*DrawList_Default(), kNetCharaPictureLayer).empty());
    DrawList_FreeDefault();

    record.Release(kNetReleaseAll);
    EXPECT_FALSE(NetAvatarSet_Get().entries[0].loaded);
    EXPECT_FALSE(record.dotFaces[1].prepared);
    EXPECT_FALSE(record.chatSoundSets[0].entries[0].used);
    EXPECT_EQ(NetMenuBgSlot_FirstReady(), -1);
    EXPECT_EQ(NetCharaPicture_FirstReady(), -1);
    NetMenuIllust_ClearIds();
    g_NetMenuBgRequest = NetMenuBgRequest{};
}

TEST_F(OnlineSampleFiles, BothFightersShipFacesAvatarsAndColourParts) {
    for (int32_t chara = 0; chara < 2; ++chara) {
        SCOPED_TRACE(chara);
        NetBmpImage faces[2];
        for (int32_t side = 1; side <= 2; ++side) {
            char path[96];
            std::snprintf(path, sizeof path, kNetDotFaceFormat, chara, side);
            ASSERT_TRUE(NetBmpImage_LoadFile(faces[side - 1], path)) << path;
            EXPECT_EQ(faces[side - 1].Width(), 32);
            EXPECT_EQ(faces[side - 1].Height(), 32);
        }
        size_t painted = 0;
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 32; ++x) {
                const uint8_t index = faces[0].pixels[size_t(y * 32 + x)];
                painted += index != 0;
                EXPECT_EQ(faces[1].pixels[size_t(y * 32 + 31 - x)], index);
            }
        EXPECT_GT(painted, 32u * 32u / 3) << "the face fills its picture";
    }

    NetAvatarSet_Load(record);
    const NetAvatarSet& set = NetAvatarSet_Get();
    for (int32_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const NetAvatarEntry& entry = set.entries[size_t(k)];
        ASSERT_TRUE(entry.loaded);
        ASSERT_TRUE(entry.holder->set.data.patterns);
        for (int32_t pattern = 0; pattern < 3; ++pattern)
            EXPECT_TRUE(entry.holder->set.data.patterns->patterns[size_t(pattern)]) << "stand, walk, cheer";
        EXPECT_TRUE(entry.holder->set.palette.Buffer(0)) << "the fighter's palettes from data/chr<id>";
    }
    const NetColorEditInfo& info = NetColorEditInfo_Get();
    for (int32_t chara = 0; chara < 2; ++chara)
        for (int32_t entry = 0; entry < kNetColorEditEntries; ++entry)
            EXPECT_GT(NetColorEditInfo_GetCount(info, chara, entry), 0) << chara << " " << entry;
}

// Two categories of 3-5 messages, one with a button tag; every message's
// number names a sound of chat-sound set 00 that the pack holds; every room
// setting row has the cells its group keeps, and no more (the rank range's
// icon rows their title alone).
TEST_F(OnlineSampleFiles, TheRoomsChatMessagesHaveTheirSoundsAndTheRoomSettingsTheirLabels) {
    for (const char* language : {"en/", "jp/"}) {
        SCOPED_TRACE(language);
        DxFile_SetSearchPath(kLangPathLanguageSlot, language);
        NetMessageTable messages;
        messages.Load(kNetMessageFile, CodePage_Japanese);
        ASSERT_EQ(messages.CategoryCount(), 2);
        auto sets = std::make_unique<NetChatSoundSets>();
        ASSERT_TRUE((*sets)[0].Load(NetChatSound_SetPath(0).c_str()));
        bool tagged = false;
        for (int32_t category = 0; category < 2; ++category) {
            EXPECT_STRNE(messages.CategoryName(category), "");
            EXPECT_GE(messages.MessageCount(category), 3);
            EXPECT_LE(messages.MessageCount(category), 5);
            for (int32_t message = 0; message < messages.MessageCount(category); ++message) {
                tagged = tagged || std::string(messages.Text(category, message)).find("%OK%") != std::string::npos;
                const int32_t number = messages.Number(category, message);
                if (number < 0) continue;
                const char* path = (*sets)[0].FindPath(number);
                ASSERT_NE(path, nullptr) << category << "/" << message;
                EXPECT_TRUE(DxFile_Exists((std::string(path) + ".wav").c_str())) << path;
            }
        }
        EXPECT_TRUE(tagged);
        NetRoomListSettingTexts settings;
        ASSERT_TRUE(settings.Load());
        for (int32_t row = 0; row < kNetRoomListSettingRows; ++row) {
            // The rank range's two rows label icons: a title alone.
            const bool titleOnly = row == 0 || row == 4;
            const int32_t cells = titleOnly ? 1 : kNetRoomListSettingCells[size_t(row)];
            EXPECT_STRNE(settings.Text(row, cells - 1), "") << "row " << row;
            EXPECT_STREQ(settings.Text(row, cells), "") << "row " << row;
        }
    }
}

}  // namespace

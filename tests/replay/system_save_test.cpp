// The packed block, the network block and SYS-DATA: their bytes, the checks
// that refuse or reset them, the migration of older files, and the
// accessors the game reaches them through; the colour-edit table's rows and
// what its colour numbers stand for.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "files/byte_order.h"
#include "files/lang_path.h"
#include "replay/save/net_save_block.h"
#include "replay/save/save_data_services.h"
#include "replay/save_test_support.h"
#include "replay/save/system_save_buffer.h"
#include "sprite/color_edit_data.h"

namespace {

using SystemSaveTest = SaveDataTest;

// The packed block is 162048 bytes of records followed by a four-byte check, 162052 in all.
// Unpack's return value alone does not tell a short block from a good one, as both give 0 and only
// a failed check gives -1, so the profile byte is read after each call to see whether anything was
// copied.
TEST_F(SystemSaveTest, ThePackedBlockCarriesItsCheckAndIsRefusedWhenShortOrDamaged) {
    const std::vector<uint8_t> block = SaveDataBuffer_Pack();
    ASSERT_EQ(block.size(), 162052u);
    EXPECT_EQ(block[162048], 0x04);
    EXPECT_EQ(block[162049], 0x79);
    EXPECT_EQ(SaveDataBuffer_Pack(), block);

    // The live byte is changed after packing, so it differs from the 0 held in the block. It stays
    // 0x55 for as long as nothing is unpacked and drops to 0 once the block is accepted.
    g_PlayerProfileBlock[5] = 0x55;
    EXPECT_EQ(SaveDataBuffer_Unpack(block.data(), block.size() - 1), 0);
    EXPECT_EQ(g_PlayerProfileBlock[5], 0x55);
    // A damaged block hands nothing over: the records keep what they had.
    std::vector<uint8_t> damaged = block;
    // Flipping one bit in the last byte damages the stored check and leaves the record bytes
    // intact.
    damaged[162051] ^= 1;
    EXPECT_EQ(SaveDataBuffer_Unpack(damaged.data(), damaged.size()), -1);
    EXPECT_EQ(g_PlayerProfileBlock[5], 0x55);
    EXPECT_EQ(SaveDataBuffer_Unpack(block.data(), block.size()), 0);
    EXPECT_EQ(g_PlayerProfileBlock[5], 0);
}

// Unpacking a block also migrates the colour table inside it, driven by the table's own stage
// byte. Stage 0 resets rows 20 and 25, stage 1 resets row 25 alone, and stage 2 resets neither;
// each ends at stage 2, so a later load leaves the player's rows alone.
TEST_F(SystemSaveTest, TheColourTableStageResetsRowsOnce) {
    for (const auto& [stage, row20Reset, row25Reset] : {std::tuple{0, true, true}, std::tuple{1, false, true}, std::tuple{2, false, false}}) {
        SCOPED_TRACE(stage);
        uint8_t* table = g_PlayerProfileBlock.data() + kColorEditTableOffset;
        std::memset(table, 0x33, kColorEditTableBytes);
        // The stage byte lies inside the table, so it has to be written after the fill, which
        // would otherwise leave 0x33 there.
        table[kColorEditStageByte] = uint8_t(stage);
        const std::vector<uint8_t> block = SaveDataBuffer_Pack();
        ASSERT_EQ(SaveDataBuffer_Unpack(block.data(), block.size()), 0);
        EXPECT_EQ(table[kColorEditStageByte], 2);
        // A reset row starts with 0, which the 0x33 fill cannot be mistaken for.
        EXPECT_EQ(table[20 * kColorEditRowBytes] == 0, row20Reset);
        EXPECT_EQ(table[25 * kColorEditRowBytes] == 0, row25Reset);
    }
}

// SetUp installs no row defaults, so they are added here to a copy of the current services, which
// keeps the settings defaults in place.
TEST_F(SystemSaveTest, AResetRowPacksToItsDefaultsAndTheTableRoundTripsIntoTheCustomColours) {
    SaveDataServices services = SaveData_Services();
    services.colorEditRowDefaults = ColorEdit_RowDefaults;
    SaveData_SetServices(services);
    std::fill(std::begin(g_ColorEditWork), std::end(g_ColorEditWork), 0x77u);
    // Row 5 is the one valid row of the three. Rows -1 and 64 lie just outside the table on either
    // side and must leave every packed row as it was.
    ColorEdit_ResetRow(5);
    ColorEdit_ResetRow(-1);
    ColorEdit_ResetRow(64);
    std::vector<uint8_t> table(kColorEditTableBytes);
    ColorEdit_PackTable(table.data());
    for (size_t i = 0; i < table.size(); ++i) {
        // Each slot is kColourParts bytes wide and its default is its own number in every part: in
        // row 5 the first kColourParts bytes are 0, the next are 1, and so on. Every other row
        // still packs the 0x77 fill.
        const size_t row = i / kColorEditRowBytes, slot = i % kColorEditRowBytes / kColourParts;
        ASSERT_EQ(table[i], row == 5 ? slot : 0x77u) << "byte " << i;
    }
    // Loaded back (a table migrated already) and packed again: the same bytes.
    table[kColorEditStageByte] = 2;
    // The first pack wrote 0x77 at the stage byte, so packing takes that byte from the working
    // copy too. The 2 survives the second pack only because migrating loaded the table into that
    // working copy first.
    std::vector<uint8_t> again = table;
    ColorEdit_Migrate(again.data());
    ColorEdit_PackTable(again.data());
    EXPECT_EQ(again, table);

    CustomColorStore_Load(table.data());
    struct Case {
        int character, colour, result, value;
    };
    // Colours up to 41 give their own number in every part and ignore the character, so even
    // character 64 gets 3 for colour 3. Colours 42 to 46 pick custom slots 0 to 4 of the
    // character's row: 46 for character 5 is slot 4, value 4, and 44 for character 6 is slot 2,
    // still 0x77. Colour 47, or a custom colour for character 64, is refused.
    const Case cases[] = {
        {5, 7, 1, 7},   {5, 41, 1, 41}, {5, 42, 1, 0},  {5, 46, 1, 4},
        {6, 44, 1, 0x77}, {5, 47, 0, 0}, {64, 42, 0, 0}, {64, 3, 1, 3},
    };
    for (const Case& c : cases) {
        // The array is left unset on purpose: a refused colour must still write zeros to every
        // part, since the comparison below reads them in that case as well.
        int32_t out[kColourParts];
        EXPECT_EQ(ColorEdit_MakePresetColor(&CustomColorStore(), c.character, c.colour, out), c.result)
            << c.character << ", " << c.colour;
        EXPECT_EQ(std::vector<int32_t>(out, out + kColourParts), std::vector<int32_t>(kColourParts, c.value))
            << c.character << ", " << c.colour;
    }
}

TEST_F(SystemSaveTest, ABuiltFileHasItsFixedBytes) {
    const std::vector<uint8_t> image = BuiltImage();
    ASSERT_EQ(image.size(), 514053u);
    EXPECT_EQ(std::memcmp(image.data(), "ZEVKA-SaveData \0", 16), 0);
    const std::vector<uint8_t> words(image.begin() + 16, image.begin() + 32);
    // These are four little-endian words: version 26 (0x1A), zero, 0x1234, and 0x0007D805, which
    // is 514053, the length of the whole file.
    EXPECT_EQ(words, (std::vector<uint8_t>{0x1A, 0, 0, 0, 0, 0, 0, 0, 0x34, 0x12, 0, 0, 0x05, 0xD8, 0x07, 0}));
    EXPECT_EQ((std::vector<uint8_t>(image.begin() + 79585, image.begin() + 79589)), (std::vector<uint8_t>{0xE0, 0x3D, 0x21, 0xEA}));
    // The packed block sits at 351969. Its 162052 bytes end at 514021, exactly where the 32-byte
    // trailer begins, so a change in the packed size moves the trailer and the file length with
    // it.
    EXPECT_EQ(image[351969 + 162048], 0x04);
    const std::vector<uint8_t> trailer(image.begin() + 514021, image.end());
    // Unlike the header, the trailer is big-endian, so the 1 in the twelfth byte is the word at
    // offset 8 holding 1. The resize below adds the second sixteen bytes, all zero.
    std::vector<uint8_t> expected = {0xFD, 0xB9, 0x75, 0x31, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    expected.resize(32, 0);
    EXPECT_EQ(trailer, expected);
}

TEST_F(SystemSaveTest, AnAppliedFileBuildsBackTheSameBytes) {
    SystemSave_Settings()[6] = 9;
    g_NetSaveData.wordB1 = 7;
    // A colour table migrated already, as every table is after its first load.
    g_PlayerProfileBlock[kColorEditTableOffset + kColorEditStageByte] = 2;
    PlayerResult_StoreCheck(PlayerResult_GetLocalRecord());
    g_SystemSave.talkOptionA = 0;
    const std::vector<uint8_t> first = BuiltImage();
    // The reset wipes the values set above, so the second image can only match if applying the
    // file brought them back.
    SystemSave_Reset();
    ASSERT_TRUE(SystemSave_Apply(first.data(), first.size()));
    EXPECT_FALSE(g_SystemSave.lastApplyDamaged);
    EXPECT_TRUE(SystemSave_IsValidHeader());
    const std::vector<uint8_t> second = BuiltImage();
    ASSERT_EQ(second.size(), first.size());
    // Comparing the offset of the first difference, not the vectors, makes a failure print the
    // byte that parted. The size assertion before it matters, because this form of mismatch reads
    // the second image for the full length of the first.
    EXPECT_EQ(std::mismatch(first.begin(), first.end(), second.begin()).first - first.begin(), ptrdiff_t(first.size()));
    EXPECT_FALSE(SystemSave_Apply(first.data(), first.size() - 1));
}

TEST_F(SystemSaveTest, OlderNewerAndDamagedFilesApplyWhatTheyMay) {
    std::vector<uint8_t> image = BuiltImage();
    // Version 19: blocks up to 79584 and the network block kept, the rest
    // of the fixed part at its defaults, then version 26.
    std::vector<uint8_t> old = image;
    // The version is the little-endian word at offset 16, straight after the sixteen-byte
    // signature.
    Le_WriteU32(old.data() + 16, 19);
    old[246 + 700] = 1;
    // This value and the three after it differ from the defaults, so each shows that its block was
    // reset and not carried over from the old file.
    old[kSysCharaFlags + 3] = 0;
    old[kSysGalleryExtension] = 5;
    old[kSysNetOptionB] = 0;
    old[kSysMasterVolume] = 40;
    ASSERT_TRUE(SystemSave_Apply(old.data(), old.size()));
    EXPECT_EQ(g_SystemSave.image[246 + 700], 1);
    // The character flags' defaults are not uniform: 3 and 154 start set while 50 starts clear, so
    // a plain zero or one fill would fail here.
    EXPECT_EQ(g_SystemSave.image[kSysCharaFlags + 3], 1);
    EXPECT_EQ(g_SystemSave.image[kSysCharaFlags + 50], 0);
    EXPECT_EQ(g_SystemSave.image[kSysCharaFlags + 154], 1);
    EXPECT_EQ(g_SystemSave.image[kSysGalleryExtension], 0);
    EXPECT_EQ(g_SystemSave.image[kSysNetOptionB], 1);
    EXPECT_EQ(g_SystemSave.image[kSysMasterVolume], 100);
    EXPECT_EQ(SystemSave_Version(), 26);

    std::vector<uint8_t> renamed = image;
    // Only the first five bytes of the signature change. This name is accepted as well, and the
    // next build writes back the name that was read, not the usual one.
    std::memcpy(renamed.data(), "ZEVOR", 5);
    ASSERT_TRUE(SystemSave_Apply(renamed.data(), renamed.size()));
    EXPECT_TRUE(SystemSave_IsValidHeader());
    EXPECT_EQ(std::memcmp(BuiltImage().data(), "ZEVOR-SaveData \0", 16), 0);

    std::vector<uint8_t> trailer = image;
    // A fresh file holds 1 at offset 8 and 0 at offset 12. The 2 at offset 8 is out of range; the
    // file still applies and returns true, with the options at 1 and 0 and lastApplyDamaged raised
    // to report it.
    Be_WriteU32(trailer.data() + 514021 + 12, 1);
    Be_WriteU32(trailer.data() + 514021 + 8, 2);
    ASSERT_TRUE(SystemSave_Apply(trailer.data(), trailer.size()));
    EXPECT_EQ(g_SystemSave.talkOptionA, 1);
    EXPECT_EQ(g_SystemSave.talkOptionB, 0);
    EXPECT_TRUE(g_SystemSave.lastApplyDamaged);

    std::vector<uint8_t> language = image;
    // A language number out of range falls back to 0 by itself, without the file being refused.
    language[kSystemSettingsOffset + kSysSettingLanguage] = 9;
    ASSERT_TRUE(SystemSave_Apply(language.data(), language.size()));
    EXPECT_EQ(SystemSave_Settings()[kSysSettingLanguage], 0);

    // A newer version, and version words no save ever had (read as a
    // signed number they would look older than every save), apply only
    // the header and fail its check: nothing of the file is migrated.
    for (const uint32_t version : {27u, 0xFFFFFFFFu, 0x80000000u, 0u, 1u}) {
        SCOPED_TRACE(version);
        // Without this reset the state applied by the previous pass could hide what the current
        // version word did.
        SystemSave_Reset();
        std::vector<uint8_t> refused = image;
        Le_WriteU32(refused.data() + 16, version);
        refused[246 + 700] = 9;
        // Apply returns true even for a refused version; false is kept for things such as a short
        // file. A caller has to ask SystemSave_IsValidHeader to learn whether the contents were
        // taken.
        ASSERT_TRUE(SystemSave_Apply(refused.data(), refused.size()));
        EXPECT_NE(g_SystemSave.image[246 + 700], 9);
        EXPECT_FALSE(SystemSave_IsValidHeader());
        // The message must print the version unsigned: 0xFFFFFFFF has to appear as 4294967295, not
        // as -1.
        EXPECT_NE(SystemSave_HeaderProblem().find("version " + std::to_string(version) + " is not one"),
                  std::string::npos)
            << SystemSave_HeaderProblem();
    }
    // The oldest version still migrates.
    std::vector<uint8_t> oldest = image;
    Le_WriteU32(oldest.data() + 16, kSystemSaveOldestVersion);
    ASSERT_TRUE(SystemSave_Apply(oldest.data(), oldest.size()));
    EXPECT_TRUE(SystemSave_IsValidHeader());
}

TEST_F(SystemSaveTest, TheNetworkBlockReadsEveryVersionAndResetsWhenDamaged) {
    NetSave_SetLanguageText(kNetTextA, 3, "room", 4);
    g_NetSaveData.optionF2 = 1;
    g_NetSaveData.wordB1 = -2;
    std::vector<uint8_t> block(kNetSaveBlockBytes);
    ASSERT_EQ(NetSaveData_Write(block.data()), kNetSaveBlockBytes);
    bool passed = false;
    EXPECT_EQ(NetSaveData_Read(26, block.data(), block.size(), &passed), kNetSaveBlockBytes);
    EXPECT_TRUE(passed);
    std::vector<uint8_t> again(kNetSaveBlockBytes);
    NetSaveData_Write(again.data());
    EXPECT_EQ(again, block);

    EXPECT_EQ(NetSaveData_ReservedLength(5), 4750u);
    EXPECT_EQ(NetSaveData_Read(15, block.data(), block.size()), kNetSaveBlockBytes);
    EXPECT_EQ(g_NetSaveData.optionF2, 1);
    // The same bytes are read as version 5, for which optionF2 counts as absent and takes 0,
    // though the block holds 1. The read still consumes the full block length, so whatever follows
    // the block in a file is found at the same place in each version.
    EXPECT_EQ(NetSaveData_Read(5, block.data(), block.size()), kNetSaveBlockBytes);
    EXPECT_EQ(g_NetSaveData.optionF2, 0);

    struct Damage {
        const char* what;
        size_t offset;
        uint32_t value;
        bool reset;
    };
    // Each value is written as a big-endian word, so 0x02000000 puts the 2 in byte 305 and zeros
    // in the three bytes after it. B1 shows the lower limit: -2 is still accepted, -3 is not.
    for (const Damage& d : {Damage{"group-2 flag 2", 300 + 5, 0x02000000, true}, Damage{"B1 -2", 877, 0xFFFFFFFE, false},
                            Damage{"B1 -3", 877, 0xFFFFFFFD, true}, Damage{"tag", 0, 0, true}}) {
        SCOPED_TRACE(d.what);
        std::vector<uint8_t> bad = block;
        Be_WriteU32(bad.data() + d.offset, d.value);
        NetSaveData_Read(26, bad.data(), bad.size(), &passed);
        EXPECT_EQ(passed, !d.reset);
        // The text lies apart from the damaged field, so finding it empty shows that one bad value
        // resets more than itself.
        EXPECT_EQ(NetSave_LanguageText(kNetTextA, 3)[0] == 0, d.reset);
    }
}

// The online menus' music words at 1199 and 1203: kept by every version, a
// file without them (zeros) reads as never initialised, and a damaged
// initialised word reads as 0 without resetting the group.
TEST_F(SystemSaveTest, TheOnlineMenuMusicWordsRoundTripAndAnOldFileIsNeverInitialised) {
    std::vector<uint8_t> block(kNetSaveBlockBytes);
    g_NetSaveData.onlineMenuBgm = -2;
    g_NetSaveData.onlineMenuBgmSet = 1;
    NetSaveData_Write(block.data());
    EXPECT_EQ(Be_ReadU32(block.data() + 1199), 0xFFFFFFFEu);
    EXPECT_EQ(Be_ReadU32(block.data() + 1203), 1u);
    for (int32_t version : {5, 26}) {
        NetSaveData_Reset();
        NetSaveData_Read(version, block.data(), block.size());
        EXPECT_EQ(g_NetSaveData.onlineMenuBgm, -2) << version;
        EXPECT_EQ(g_NetSaveData.onlineMenuBgmSet, 1) << version;
    }

    std::vector<uint8_t> old = block;
    // Eight zero bytes cover both words, 1199 to 1206, as in a file that lacks them.
    std::fill(old.begin() + 1199, old.begin() + 1207, uint8_t(0));
    NetSaveData_Read(26, old.data(), old.size());
    EXPECT_EQ(g_NetSaveData.onlineMenuBgmSet, 0);

    Be_WriteU32(block.data() + 1203, 7);
    bool passed = false;
    NetSaveData_Read(26, block.data(), block.size(), &passed);
    EXPECT_TRUE(passed);
    EXPECT_EQ(g_NetSaveData.onlineMenuBgmSet, 0);
    EXPECT_EQ(g_NetSaveData.onlineMenuBgm, -2);
}

TEST_F(SystemSaveTest, AccessorsBoundTheirIndexesAndMarkChanges) {
    // Two values share one byte: 0x1F is cut to its low four bits, 0xF, and 2 goes in the high
    // four, giving 0x2F. The getter returns the high half.
    NetSave_SetQ(0, 3, 0x1F, 2);
    EXPECT_EQ(g_NetSaveData.q[0][3], 0x2F);
    EXPECT_EQ(NetSave_Q(0, 3), 2);
    EXPECT_EQ(NetSave_Q(2, 3), 0);
    NetSave_SetP(0, 32, 5);
    EXPECT_EQ(NetSave_P(0, 32), 0);
    // Option numbers start at 1 while the array starts at 0, and the stored byte is the opposite
    // of the option, so turning option 1 on writes 0 to options[0].
    NetSave_SetInvertedOption(1, 1);
    EXPECT_EQ(g_NetSaveData.options[0], 0);
    EXPECT_EQ(NetSave_InvertedOption(1), 1);
    // A text index out of range gives a null pointer, where the word accessors give 0, so callers
    // must check before reading the text.
    EXPECT_EQ(NetSave_LanguageText(kNetTextA, 9), nullptr);
    NetSave_SetGroupWord(1, 40, 3);
    EXPECT_EQ(NetSave_GroupWord(1, 40), 0);
    // Group flags are only ever set; group 3 keeps words alone.
    EXPECT_TRUE(NetSave_GroupFlagIsClear(2, 5));
    NetSave_SetGroupFlag(2, 5);
    EXPECT_FALSE(NetSave_GroupFlagIsClear(2, 5));
    EXPECT_TRUE(NetSave_GroupFlagIsClear(2, 6)) << "its neighbour stays";
    NetSave_SetGroupFlag(3, 5);
    EXPECT_FALSE(NetSave_GroupFlagIsClear(3, 5)) << "group 3 has no flags to read";
    NetSave_SetGroupFlag(2, 32);
    EXPECT_FALSE(NetSave_GroupFlagIsClear(2, 32)) << "past the group";
    NetSave_SetSideWord(1, 77);
    NetSave_SetSideWord(2, 88);
    EXPECT_EQ(NetSave_SideWord(1), 77);
    EXPECT_EQ(NetSave_SideWord(2), 0) << "no third side";
    // The room search text: the old text cleared, at most its field copied.
    NetSave_SetRoomSearchText("a longer search", 15);
    // Without the clearing, "room" over the longer text would read "roomnger search".
    NetSave_SetRoomSearchText("room", 4);
    EXPECT_STREQ(g_NetSaveData.textT, "room");
    const std::string tooLong(200, 'x');
    NetSave_SetRoomSearchText(tooLong.c_str(), tooLong.size());
    // An overlong text fills the field to its last byte with no terminator, so it is compared by
    // length and not as a C string.
    EXPECT_EQ(std::string(g_NetSaveData.textT, sizeof g_NetSaveData.textT), tooLong.substr(0, sizeof g_NetSaveData.textT));

    // A language name that is not recognised falls back to 1.
    for (const auto& [name, index] : {std::pair{"koreana", 4}, std::pair{"german", 7}, std::pair{"klingon", 1}}) {
        StoreUser_SetLanguage(name);
        EXPECT_EQ(StoreLanguage_ToLanguageType(), index) << name;
    }

    g_SystemSave.dirty = false;
    Gallery_SetFlag(0, 4000);
    // Flag 4000 lands at byte 928 of the extension, so the extension starts at flag 3072 (4000 -
    // 928).
    EXPECT_EQ(g_SystemSave.image[kSysGalleryExtension + 928], 1);
    EXPECT_EQ(Gallery_GetFlag(0, 4000), 1);
    EXPECT_TRUE(g_SystemSave.dirty);
    g_SystemSave.dirty = false;
    // Setting a flag that is already set changes nothing and must not mark the save dirty again.
    Gallery_SetFlag(0, 4000);
    EXPECT_FALSE(g_SystemSave.dirty);
    EXPECT_EQ(Gallery_GetFlag(1, 6000), 0);
}

// The lobby word and option byte 4 land at their block offsets and come
// back from the file; the byte is only ever set, and its inverted
// neighbours keep their own values.
TEST_F(SystemSaveTest, TheLobbyWordAndTheOnceSetOptionByteKeepTheirPlacesInTheBlock) {
    NetSaveData_Reset();
    EXPECT_EQ(NetSave_LobbyWord(), -1) << "a fresh save";
    EXPECT_TRUE(NetSave_Option4IsClear());
    NetSave_SetInvertedOption(3, 1);
    // Four different bytes make a wrong byte order show up in the block.
    NetSave_SetLobbyWord(0x01020304);
    NetSave_SetOption4();
    // The second call shows that the byte is set and not toggled.
    NetSave_SetOption4();
    EXPECT_FALSE(NetSave_Option4IsClear());

    std::vector<uint8_t> block(kNetSaveBlockBytes);
    NetSaveData_Write(block.data());
    EXPECT_EQ(Be_ReadU32(block.data() + 1183), 0x01020304u);
    EXPECT_EQ(block[1198], 1) << "option byte 4";
    EXPECT_EQ(block[1197], 0) << "option byte 3, stored inverted";

    // The reset clears the live values first, so those checked below must have come from the
    // block.
    NetSaveData_Reset();
    bool passed = false;
    NetSaveData_Read(26, block.data(), block.size(), &passed);
    ASSERT_TRUE(passed);
    EXPECT_EQ(NetSave_LobbyWord(), 0x01020304);
    EXPECT_FALSE(NetSave_Option4IsClear());
    EXPECT_EQ(NetSave_InvertedOption(3), 1);
    NetSave_SetLobbyWord(-1);
    EXPECT_EQ(g_NetSaveData.wordC3, -1);
}

TEST_F(SystemSaveTest, AnAchievementAskedOnlineWaitsInTheDeferredQueue) {
    // The service callbacks capture nothing, so what they record has to live in statics, emptied
    // here before use.
    static std::vector<std::pair<int32_t, int32_t>> queued;
    static std::vector<int32_t> unlocked;
    queued.clear();
    unlocked.clear();
    static bool online = true;
    // This replaces the whole set that SetUp installed, settings defaults included; SetUp installs
    // its own again before the next test.
    SaveDataServices services;
    services.onlineDeferredEvents = [] { return online; };
    services.queueDeferredUnlock = [](int32_t number, int32_t delay) { queued.emplace_back(number, delay); };
    services.unlockAchievement = [](int32_t number) { unlocked.push_back(number); };
    SaveData_SetServices(services);
    // While online, number 12 is queued with a delay of 60 and not unlocked; once offline, 13 is
    // unlocked at once and does not enter the queue.
    TrophyUnlock_Request(12);
    online = false;
    TrophyUnlock_Request(13);
    EXPECT_EQ(queued, (std::vector<std::pair<int32_t, int32_t>>{{12, 60}}));
    EXPECT_EQ(unlocked, std::vector<int32_t>{13});
    // The achievement's own flag is set at the request in both cases, even while 12 is still
    // waiting in the queue.
    EXPECT_EQ(g_AchievementFlags[12], 1);
    EXPECT_EQ(g_AchievementFlags[13], 1);
}

}  // namespace

// A fighter's talk balloon record: the text cut to what fits on a character
// boundary, the delay and display countdown, and its snapshot block, alone
// and inside its fighter's block.
#include <cstring>
#include <string>
#include <vector>

#include "battle_object_fixture.h"
#include "chara/objects/battle_talk.h"
#include "chara/objects/player_snapshot.h"
#include "files/code_page.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(BattleTalkText, TextsAreCutToTheBytesThatFitOnACharacterBoundary) {
    const std::string twoByte = "\x83\x50";  // one Japanese character
    struct Case {
        const char* name;
        std::string text;
        size_t kept;
    } cases[] = {
        {"127 bytes are kept whole", std::string(127, 'a'), 127},
        {"200 bytes are cut to 127", std::string(200, 'b'), 127},
        {"a two-byte character over the edge goes whole", std::string(126, 'c') + twoByte, 126},
        {"a two-byte character that fits stays", std::string(125, 'd') + twoByte + "e", 127},
        {"an empty text", "", 0},
    };
    for (const Case& c : cases) {
        BtlTalk talk;
        std::memset(talk.text, 'x', sizeof talk.text);
        BtlTalk_SetText(talk, c.text.c_str(), CodePage_Japanese);
        EXPECT_EQ(std::strlen(talk.text), c.kept) << c.name;
        EXPECT_EQ(std::string(talk.text), c.text.substr(0, c.kept)) << c.name;
    }
}

// With a delay of 30 and 60 frames to show, the balloon shows at once and
// for 90 frames: the display frames count only once the delay ran out.
TEST(BattleTalkStep, TheDelayRunsOutBeforeTheDisplayCountsDown) {
    BtlTalk talk;
    talk.delay = 30;
    talk.duration = talk.remaining = 60;
    int32_t shown = 0;
    for (int32_t frame = 0; frame < 200; ++frame) {
        if (talk.remaining != 0) ++shown;
        BtlTalk_Step(talk);
    }
    EXPECT_EQ(shown, 90);
    EXPECT_EQ(talk.elapsed, 200);
    EXPECT_EQ(talk.delay, 0);
}

class BattleTalkSnapshot : public BattleObjectTest {};

TEST_F(BattleTalkSnapshot, TextTimersAndAnchorComeBackByteForByte) {
    PLAYER_DATA& anchor = TestFighter(1, 1);
    BtlTalk talk;
    talk.elapsed = 17;
    talk.anchor = &anchor;
    talk.x = -40;
    talk.y = -260;
    talk.duration = 90;
    talk.remaining = 61;
    talk.delay = 3;
    talk.flags = kBtlTalkBoxed | kBtlTalkAlwaysDrawn;
    talk.fontSize = 24;
    BtlTalk_SetText(talk, "Too slow!", CodePage_English);

    Bytes bytes(kBtlTalkSnapshotBytes);
    ASSERT_EQ(BtlTalk_Serialize(talk, bytes.data(), bytes.size()), 164u);
    EXPECT_EQ(BtlTalk_Serialize(talk, bytes.data(), bytes.size() - 1), 0u);
    // The anchor is the fighter's 32-bit pool handle (slot 1 is handle 2).
    EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 8), Bytes({0, 0, 0, 2}));
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), Bytes({0, 0, 0, 17}));

    BtlTalk loaded;
    EXPECT_EQ(BtlTalk_Deserialize(loaded, bytes.data(), bytes.size() - 1), 0u);
    EXPECT_EQ(loaded.anchor, nullptr) << "a short block changes nothing";
    ASSERT_EQ(BtlTalk_Deserialize(loaded, bytes.data(), bytes.size()), 164u);
    EXPECT_EQ(loaded.anchor, &anchor);
    EXPECT_STREQ(loaded.text, "Too slow!");
    EXPECT_EQ(loaded.remaining, 61);
    EXPECT_EQ(loaded.delay, 3);
    EXPECT_EQ(loaded.flags, 3);
    Bytes again(kBtlTalkSnapshotBytes);
    ASSERT_EQ(BtlTalk_Serialize(loaded, again.data(), again.size()), 164u);
    EXPECT_EQ(again, bytes);

    // A handle past the pools is refused.
    Bytes bad = bytes;
    bad[4] = 0x7F;
    EXPECT_EQ(BtlTalk_Deserialize(loaded, bad.data(), bad.size()), 0u);
}

// Inside the fighter's block: a fighter without a record writes a single
// presence byte for it; a load makes the record, or drops one the snapshot
// did not have.
TEST_F(BattleTalkSnapshot, TheFightersBlockCarriesItsBalloon) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    Bytes without(1 << 16);
    const size_t plain = CharaData_SerializeState(fighter, without.data(), without.size());
    ASSERT_GT(plain, 0u);

    fighter.messageList = new BtlTalk;
    BtlTalk_SetText(*fighter.messageList, "Ready when you are.", CodePage_English);
    fighter.messageList->remaining = 100;
    fighter.messageList->anchor = &fighter;
    Bytes with(1 << 16);
    const size_t carried = CharaData_SerializeState(fighter, with.data(), with.size());
    EXPECT_EQ(carried, plain + kBtlTalkSnapshotBytes);

    delete fighter.messageList;
    fighter.messageList = nullptr;
    ASSERT_EQ(CharaData_DeserializeState(fighter, with.data(), carried), carried);
    ASSERT_NE(fighter.messageList, nullptr);
    EXPECT_STREQ(fighter.messageList->text, "Ready when you are.");
    EXPECT_EQ(fighter.messageList->anchor, &fighter);
    Bytes again(1 << 16);
    ASSERT_EQ(CharaData_SerializeState(fighter, again.data(), again.size()), carried);
    EXPECT_EQ(Bytes(again.begin(), again.begin() + long(carried)), Bytes(with.begin(), with.begin() + long(carried)));

    ASSERT_EQ(CharaData_DeserializeState(fighter, without.data(), plain), plain);
    EXPECT_EQ(fighter.messageList, nullptr);
}

}  // namespace

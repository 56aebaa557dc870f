/*
 * Covers small system helpers that do not depend on each other: a restartable thread record,
 * string functions, machine information, a whole-file loader and a matcher for words in angle
 * brackets. Several of them keep global state, such as the display provider and the replacement
 * switch, so the tests put it back before they end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

#include "files/alloc_memory_data.h"
#include "files/file_test_support.h"
#include "files/replace_word_list.h"
#include "files/sys_strings.h"
#include "files/sys_thread.h"
#include "files/system_info.h"

namespace {
std::atomic<int> g_runs{0};
void CountRun(void* argument) {
    // Adding the argument's value instead of 1 shows which arguments ran: 1 and then 10 give the
    // 11 checked at the end. The counter is atomic because other threads write it.
    g_runs += *static_cast<int*>(argument);
}
}  // namespace

TEST(SysThread, StartsOnceUntilClosedAndKeepsTheRoutine) {
    SysThread record;
    EXPECT_EQ(SysThread_IsRunning(&record), -1);
    EXPECT_EQ(SysThread_Start(&record, nullptr, nullptr), 0);  // no routine known
    int one = 1, ten = 10;
    EXPECT_EQ(SysThread_Start(&record, CountRun, &one), 1);
    EXPECT_EQ(SysThread_Start(&record, CountRun, &one), 0);  // still open
    SysThread_Wait(&record);
    // Waiting ends the run but does not close the record: 0 means finished and still open, -1
    // means nothing is open.
    EXPECT_EQ(SysThread_IsRunning(&record), 0);
    EXPECT_EQ(SysThread_CloseChecked(&record), 1);
    EXPECT_EQ(record.argument, nullptr);
    // Closing cleared the argument but not the routine, so a null routine is accepted here, unlike
    // at the first start.
    EXPECT_EQ(SysThread_Start(&record, nullptr, &ten), 1);  // stored routine, new argument
    SysThread_Close(&record);
    EXPECT_EQ(g_runs, 11);
    EXPECT_EQ(SysThread_CloseChecked(&record), 0);
}

TEST(SysStrings, CaseCompareDuplicateAndByteSwap) {
    EXPECT_EQ(Str_ToLowerLocked("AbC-9"), "abc-9");
    const std::string longText(600, 'q');
    EXPECT_EQ(Str_ToUpperLocked(longText.c_str()), std::string(600, 'Q'));
    // 600 characters and the terminator need 601 bytes; the buffer reports 1024 afterwards.
    EXPECT_EQ(Str_UpperBufferCapacity(), 1024u);
    EXPECT_EQ(Str_CompareN("abc", "abd", 2), 0);
    // A limit of 0 compares the whole strings, whereas 2 above stops before the differing third
    // character.
    EXPECT_EQ(Str_CompareN("abc", "abd", 0), -1);
    EXPECT_EQ(Str_CompareN("\xF0", "a", 0), 1);  // unsigned bytes
    char* copy = Str_Duplicate("talvorin");
    EXPECT_STREQ(copy, "talvorin");
    // The copy belongs to the caller and is released as an array.
    delete[] copy;
    EXPECT_EQ(Str_Duplicate(nullptr), nullptr);
    EXPECT_EQ(Sys_SwapBytes64(0x0102030405060708ull), 0x0807060504030201ull);
}

TEST(SystemInfo, ReadsTheMachineAndAsksTheGraphicsLayerForTheDriver) {
    char text[kSystemInfoTextSize];
    EXPECT_TRUE(DxDiagInfo_Init());
    EXPECT_TRUE(DxDiagInfo_GetOSVersion(text));
    EXPECT_NE(std::strstr(text, "Linux"), nullptr);
    EXPECT_TRUE(DxDiagInfo_GetPhysicalMemory(text));
    EXPECT_FALSE(DxDiagInfo_GetDriverVersion(text));  // no graphics layer registered
    // The memory text from the previous call must be gone: a failed query empties the buffer.
    EXPECT_STREQ(text, "");
    DxDiagInfo_SetDisplayProvider([](SystemDisplayInfo* out) {
        *out = {"Mesa 22", "1280 x 720", "256 MB", "OpenGL 3.3", {}};
        return true;
    });
    EXPECT_TRUE(DxDiagInfo_GetDirectXVersion(text));
    EXPECT_STREQ(text, "OpenGL 3.3");
    DxDiagInfo_SetDisplayProvider(nullptr);
}

class AllocMemoryDataTest : public FileLayerTest {};

TEST_F(AllocMemoryDataTest, LoadsWholeFilesWithATerminatorAndRefusesEmptyOnes) {
    WriteDiskFile(gameFolder / "data" / "a.txt", "hello");
    WriteDiskFile(gameFolder / "data" / "empty.txt", "");
    CFileAllocMemoyData data;
    ASSERT_TRUE(data.LoadFile("data/a.txt"));
    EXPECT_EQ(data.size, 5);
    EXPECT_STREQ(reinterpret_cast<char*>(data.block), "hello");
    EXPECT_FALSE(data.LoadFile("data/empty.txt"));
    // A refused load also drops the block of the earlier successful one.
    EXPECT_EQ(data.block, nullptr);
    EXPECT_FALSE(data.LoadFile("data/missing.txt"));
}

namespace {
class TwoWordList final : public CReplaceWordListBase {
public:
    const ReplaceWordPair* Find(const char* name) override {
        for (const ReplaceWordPair& pair : pairs)
            if (std::strcmp(pair.name, name) == 0) return &pair;
        return nullptr;
    }
    // Must stay declared before pairs: members are initialised in this order, and the second pair
    // points into this string.
    std::string longName = std::string(1023, 'L');
    ReplaceWordPair pairs[2] = {{"OK", "Decide"}, {longName.c_str(), "long"}};
};
}  // namespace

TEST(ReplaceWordList, MatchTagFindsTheNameBetweenTheAngleBrackets) {
    TwoWordList list;
    // The longest name is 1023 characters, which gives a match length of 1025 with both brackets;
    // one more character is refused.
    const std::string longest = "<" + std::string(1023, 'L') + ">";
    const std::string tooLong = "<" + std::string(1024, 'L') + ">";
    const struct {
        std::string text;
        const char* replacement;
        int32_t length;
    } cases[] = {
        {"<OK> to go", "Decide", 4}, {"<NO>", nullptr, -1},      {"<>", nullptr, -1},
        {"<OK", nullptr, -1},        {longest, "long", 1025},    {tooLong, nullptr, -1},
    };
    for (const auto& c : cases) {
        int32_t length = -1;
        const ReplaceWordPair* pair = list.MatchTag(c.text.c_str(), &length);
        EXPECT_STREQ(pair ? pair->replacement : nullptr, c.replacement) << c.text.substr(0, 8);
        EXPECT_EQ(length, c.length) << c.text.substr(0, 8);
    }
    // The switch works in reverse: 1 turns replacement off, 0 turns it on.
    g_WordReplacementSwitch = 1;
    int32_t length = -1;
    EXPECT_EQ(list.MatchTag("<OK>", &length), nullptr) << "replacement switched off";
    g_WordReplacementSwitch = 0;
}

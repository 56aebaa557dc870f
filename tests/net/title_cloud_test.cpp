// The title cloud over the local store's cloud files.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "files/byte_order.h"
#include "net/stats/local_store.h"
#include "net/stats/title_cloud.h"
#include "services/store_sdk.h"
#include "support/temp_folder.h"

namespace {

// Gives each test a fresh local store and one request in slot 0. A request is started on the slot
// and finished by Poll, and the slot is cleared before it is used for the next one.
class TitleCloudTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Debug mode is a global setting that changes the file names, so it is reset both before
        // and after a test.
        NetDevSetting_Reset();
        ASSERT_TRUE(LocalStore_Start(folder_.Path().string(), 1));
        NpTitleCloud_Init();
        slot_ = NpTitleCloud_CreateRequest();
        ASSERT_EQ(slot_, 0);
    }
    void TearDown() override {
        NetDevSetting_Reset();
        LocalStore_Stop();
    }
    int32_t Poll(int32_t* out = nullptr) {
        int32_t ignored = 0;
        return NpTitleCloud_Poll(slot_, out ? out : &ignored);
    }
    // The request is given the addresses of the two parameters. Polling before the return finishes
    // it while they still exist.
    void SetVariable(int32_t id, int64_t value) {
        NpTitleCloud_ClearSlot(slot_);
        ASSERT_EQ(NpTitleCloud_SetVariables(slot_, &id, &value, 1), 0);
        ASSERT_EQ(Poll(), 0);
    }
    TempFolder folder_{"talvorin-title-cloud"};
    int32_t slot_ = -1;
};

TEST_F(TitleCloudTest, GettingVariablesFillsThoseThatExist) {
    SetVariable(3, -5);
    const int32_t ids[] = {3, 7};
    std::vector<uint8_t> records(2 * kTitleCloudVariableBytes, 0xAB);
    // The marker 9 sits in the second record's exists flag. For an id that is not stored, the
    // value is overwritten with 0 but the flag is left alone, so a caller must clear the flags
    // first to be able to trust them.
    Le_WriteU32(&records[kTitleCloudVariableBytes + kTitleCloudVariableExistsAt], 9);
    NpTitleCloud_ClearSlot(slot_);
    ASSERT_EQ(NpTitleCloud_GetVariables(slot_, ids, records.data(), 2), 0);
    ASSERT_EQ(Poll(), 0);
    int64_t value = 0;
    std::memcpy(&value, &records[kTitleCloudVariableValueAt], 8);
    EXPECT_EQ(value, -5);
    EXPECT_EQ(Le_ReadU32(&records[kTitleCloudVariableExistsAt]), 1u);
    std::memcpy(&value, &records[kTitleCloudVariableBytes + kTitleCloudVariableValueAt], 8);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(Le_ReadU32(&records[kTitleCloudVariableBytes + kTitleCloudVariableExistsAt]), 9u) << "flag kept";
}

TEST_F(TitleCloudTest, ADataBlockLargerThanTheBufferReadsTheBuffersWorth) {
    std::vector<uint8_t> block(600);
    for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i * 13);
    ASSERT_EQ(NpTitleCloud_SetData(slot_, 2, block.data(), int32_t(block.size())), 0);
    ASSERT_EQ(Poll(), 0);
    EXPECT_GT(TitleCloud_LastWriteTime(), 0);

    // The buffer has 8 bytes more than the 512 the request is told about. They hold 0xEE, so a
    // write past the stated size would show at index 512.
    std::vector<uint8_t> status(kTitleCloudStatusBytes), buffer(512 + 8, 0xEE);
    NpTitleCloud_ClearSlot(slot_);
    ASSERT_EQ(NpTitleCloud_GetData(slot_, 2, status.data(), buffer.data(), 512), 0);
    int32_t out = -1;
    ASSERT_EQ(Poll(&out), 0);
    // Both the poll result and the status give the bytes delivered, 512, not the 600 stored. A
    // caller cannot tell from them that the block was cut short.
    EXPECT_EQ(out, 512);
    EXPECT_EQ(Le_ReadU32(&status[kTitleCloudStatusSizeAt]), 512u);
    EXPECT_EQ(int64_t(Le_ReadU32(&status[kTitleCloudStatusStampAt])), TitleCloud_LastWriteTime());
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 512, block.begin()));
    EXPECT_EQ(buffer[512], 0xEE);

    // A block never written is no failure: 0 bytes.
    NpTitleCloud_ClearSlot(slot_);
    ASSERT_EQ(NpTitleCloud_GetData(slot_, 9, status.data(), buffer.data(), 512), 0);
    ASSERT_EQ(Poll(&out), 0);
    // The 512 left in out by the previous poll has to be replaced by 0, so this also shows that
    // the poll writes its result for an empty read.
    EXPECT_EQ(out, 0);
    EXPECT_EQ(Le_ReadU32(&status[kTitleCloudStatusSizeAt]), 0u);
}

TEST_F(TitleCloudTest, SlotsAreBounded) {
    // Slot 0 was taken in SetUp, so the loop starts at 1 and uses up the rest.
    for (int i = 1; i < kTitleCloudSlots; ++i) EXPECT_EQ(NpTitleCloud_CreateRequest(), i);
    EXPECT_EQ(NpTitleCloud_CreateRequest(), -1);
    EXPECT_EQ(NpTitleCloud_DeleteRequest(16), -1);
    EXPECT_EQ(NpTitleCloud_DeleteRequest(-1), -1);
    EXPECT_EQ(NpTitleCloud_FirstFreeSlot(), -1);
    int32_t out = 0;
    // Creating and deleting requests fail with -1, while calls that work on a slot's request
    // answer with kTitleCloudBadSlot.
    EXPECT_EQ(NpTitleCloud_Poll(16, &out), kTitleCloudBadSlot);
    EXPECT_EQ(NpTitleCloud_DeleteData(16, 1), kTitleCloudBadSlot);
    EXPECT_EQ(NpTitleCloud_DeleteRequest(3), 0);
    // With every other slot in use, the one just deleted is the one handed out again.
    EXPECT_EQ(NpTitleCloud_CreateRequest(), 3);
}

TEST_F(TitleCloudTest, NormalAndDebugNamesNeverMix) {
    SetVariable(1, 11);
    NetDevSetting_Get().debugMode = 1;
    // The same id is written again in debug mode. Both values must survive: 11 is read back in
    // mode 0 and 22 in mode 1.
    SetVariable(1, 22);
    EXPECT_NE(TitleCloud_VariableName(1), TitleCloud_DataName(1));
    for (int32_t mode : {0, 1}) {
        NetDevSetting_Get().debugMode = mode;
        const int32_t id = 1;
        std::vector<uint8_t> record(kTitleCloudVariableBytes);
        NpTitleCloud_ClearSlot(slot_);
        ASSERT_EQ(NpTitleCloud_GetVariables(slot_, &id, record.data(), 1), 0);
        ASSERT_EQ(Poll(), 0);
        // This reads just the low four bytes of the eight-byte value, which is enough for numbers
        // this small.
        EXPECT_EQ(Le_ReadU32(&record[kTitleCloudVariableValueAt]), mode ? 22u : 11u);
    }
}

TEST_F(TitleCloudTest, ACloudSwitchedOffIsReported) {
    struct Case {
        bool app, account;
        int32_t out;
    } cases[] = {{true, false, 1}, {false, true, 2}, {false, false, 1}};
    const int32_t id = 1;
    const int64_t value = 4;
    std::vector<uint8_t> record(kTitleCloudVariableBytes);
    for (const Case& c : cases) {
        LocalStore_Current()->SetCloudEnabled(c.app, c.account);
        NpTitleCloud_ClearSlot(slot_);
        ASSERT_EQ(NpTitleCloud_GetVariables(slot_, &id, record.data(), 1), 0);
        int32_t out = 0;
        EXPECT_EQ(Poll(&out), -1);
        EXPECT_EQ(out, c.out);
        NpTitleCloud_ClearSlot(slot_);
        ASSERT_EQ(NpTitleCloud_SetVariables(slot_, &id, &value, 1), 0);
        EXPECT_EQ(Poll(), 0) << "setting variables reports success without writing";
    }
    LocalStore_Current()->SetCloudEnabled(true, true);
    // Checked once the cloud is on again: the missing file proves that none of the three sets
    // reported as successful wrote anything.
    EXPECT_FALSE(LocalStore_Current()->FileExists(TitleCloud_VariableName(1)));
}

TEST_F(TitleCloudTest, DeletingDataAndVariables) {
    const uint8_t byte = 1;
    ASSERT_EQ(NpTitleCloud_SetData(slot_, 5, &byte, 1), 0);
    ASSERT_EQ(Poll(), 0);
    SetVariable(2, 8);
    NpTitleCloud_ClearSlot(slot_);
    // Variable 6 was never stored. Deleting it along with 2 must not make the request fail.
    const int32_t ids[] = {2, 6};
    ASSERT_EQ(NpTitleCloud_DeleteVariables(slot_, ids, 2), 0);
    ASSERT_EQ(Poll(), 0);
    NpTitleCloud_ClearSlot(slot_);
    ASSERT_EQ(NpTitleCloud_DeleteData(slot_, 5), 0);
    ASSERT_EQ(Poll(), 0);
    EXPECT_FALSE(LocalStore_Current()->FileExists(TitleCloud_VariableName(2)));
    EXPECT_FALSE(LocalStore_Current()->FileExists(TitleCloud_DataName(5)));
}

}  // namespace

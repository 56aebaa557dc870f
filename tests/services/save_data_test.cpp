/*
 * Saves, loads and checks files under the user folder, reading each outcome from status words that
 * last between calls. Saves and loads report through SaveData_Status and checks through
 * SaveData_CheckResult, so a result has to be read before the next operation replaces it. A check
 * also changes the operation status, and a request to ignore a short write stays set until the
 * next save uses it up.
 */
#include "services/save_data.h"

#include <gtest/gtest.h>

#include "files/file_test_support.h"

namespace {

class SaveDataTest : public FileLayerTest {};

TEST_F(SaveDataTest, SavesLoadsAndChecksThroughTheStatusWords) {
    const uint8_t data[6] = {1, 2, 3, 4, 5, 6};
    SaveData_Check("save/net.dat");
    EXPECT_EQ(SaveData_CheckResult(), kSaveCheckMissing);
    EXPECT_EQ(SaveData_Status(), kSaveBusy) << "a check leaves the operation status busy";

    // A save does not make missing folders, as the next test shows, so the folder has to exist
    // first.
    std::filesystem::create_directories(userFolder / "save");
    SaveData_Save(sizeof data, "save/net.dat", data);
    EXPECT_EQ(SaveData_Status(), kSaveDone);
    SaveData_Check("save/net.dat");
    EXPECT_EQ(SaveData_CheckResult(), kSaveCheckExists);
    EXPECT_EQ(SaveData_Path(), "save/net.dat");

    uint8_t back[6] = {};
    SaveData_Load("save/net.dat", back, sizeof back);
    EXPECT_EQ(SaveData_Status(), kSaveDone);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 6), std::vector<uint8_t>(data, data + 6));
    // The file holds 6 bytes and 8 are asked for.
    uint8_t more[8] = {};
    SaveData_Load("save/net.dat", more, sizeof more);
    EXPECT_EQ(SaveData_Status(), kSaveFailed) << "fewer bytes than asked";
    SaveData_Load("save/none.dat", back, sizeof back);
    EXPECT_EQ(SaveData_Status(), kSaveCannotOpen);
}

TEST_F(SaveDataTest, AShortWriteFailsUnlessIgnoredOnce) {
    const uint8_t data[4] = {9, 9, 9, 9};
    SaveData_Save(sizeof data, "missing/folder/net.dat", data);
    EXPECT_EQ(SaveData_Status(), kSaveFailed);
    // The file still cannot be written; only the reported status changes, and only for the next
    // save.
    SaveData_IgnoreShortWrite();
    SaveData_Save(sizeof data, "missing/folder/net.dat", data);
    EXPECT_EQ(SaveData_Status(), kSaveDone);
    SaveData_Save(sizeof data, "missing/folder/net.dat", data);
    EXPECT_EQ(SaveData_Status(), kSaveFailed) << "the flag held for one save";
    SaveData_ClearCheckResult();
    EXPECT_EQ(SaveData_CheckResult(), kSaveCheckNone);
}

// Every byte written, but the finished file cannot take the target's place
// (a folder stands there): the save fails, and nothing is left beside it.
TEST_F(SaveDataTest, ASaveWhoseFileCannotBePutInPlaceFails) {
    const uint8_t data[4] = {1, 2, 3, 4};
    std::filesystem::create_directories(userFolder / "save" / "net.dat");
    SaveData_Save(sizeof data, "save/net.dat", data);
    EXPECT_EQ(SaveData_Status(), kSaveFailed);
    EXPECT_TRUE(std::filesystem::is_directory(userFolder / "save" / "net.dat"));
    // The one entry is the net.dat folder itself, so a leftover temporary file would make this 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(userFolder / "save"), {}), 1);
}

}  // namespace

// The category lists' purchases against a small frame table in a game
// folder of the test's own and the system save's owned lists: a bulk
// purchase grants and charges only rows sold for points that are not owned
// and fit the owned list, sums big prices in 64 bits, and a row whose unlock
// group or key lies outside the grid is locked; owned ids outside the marks
// are ignored.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/disk_path.h"
#include "files/dx_file.h"
#include "flow/customize_unlock.h"
#include "platform/os/folders.h"
#include "playercard/customize/item_lists.h"
#include "playercard/customize/item_tables.h"
#include "replay/save/save_customize.h"
#include "replay/save/system_save.h"
#include "support/temp_folder.h"

namespace {

class CustomizeListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Os_SetGameFolder(folder_.Path().string());
        for (int slot = 0; slot < kDxFileSearchSlots; ++slot) DxFile_SetSearchPath(slot, "");
        SystemSave_Reset();
    }
    void TearDown() override {
        CustomizeItemTables_ReleaseAll();
        SystemSave_Reset();
    }

    // The frame table from its rows ("id,name,category,price,note,key,group").
    void Frames(const std::vector<std::string>& rows) {
        std::string text = "id,name,category,price,note,unlock_key,unlock_group\r\n";
        for (const std::string& row : rows) text += row + "\r\n";
        folder_.Write(CustomizeItemTable_Path(kCardPartFrame), text);
        DiskPath_ForgetListings();
        CustomizeItemTable_Load(kCardPartFrame);
    }

    // A frame list that has taken in the owned list as it stands.
    static std::unique_ptr<CCustomizeItemList> List() {
        auto list = std::make_unique<CCustomizeItemList>(kCustomizeFrames);
        list->Update();
        return list;
    }

    static const CustomizeItemRow& Row(int32_t id) { return *CustomizeItemTable_FindId(kCardPartFrame, id); }

    TempFolder folder_{"talvorin-customize-lists"};
};

TEST_F(CustomizeListsTest, ABulkPurchaseChargesOnlyTheRowsItGrants) {
    Frames({"0,Gold,fr_etc,0,,-1,0", "1,Silver,fr_etc,300,,-1,0", "2,Owned,fr_etc,500,,-1,0",
            "3,Won by play,fr_rip,700,,4,1", "4,Silver again,fr_etc,300,,-1,0", "1,Silver twice,fr_etc,300,,-1,0"});
    // A fresh save owns item 0 of every part.
    ASSERT_TRUE(SaveOwnedItems_Has(kCardPartFrame, 0));
    ASSERT_TRUE(SaveOwnedItems_Append(kCardPartFrame, 2));
    const auto list = List();
    EXPECT_EQ(list->BulkIds(), (std::vector<int32_t>{1, 4})) << "owned, play-won and repeated ids are not sold";
    EXPECT_EQ(list->BulkCost(), 600);
}

TEST_F(CustomizeListsTest, AFullOwnedListTakesNothingAndABulkPurchaseOnlyWhatFits) {
    Frames({"1,Silver,fr_etc,300,,-1,0", "2,Crimson,fr_etc,500,,-1,0"});
    for (int32_t id = 1000; SaveOwnedItems_Count(kCardPartFrame) < kSaveOwnedMax - 1; ++id)
        ASSERT_TRUE(SaveOwnedItems_Append(kCardPartFrame, id));
    auto list = List();
    EXPECT_EQ(list->BulkIds(), (std::vector<int32_t>{1})) << "one place left";
    EXPECT_EQ(list->BulkCost(), 300);
    ASSERT_TRUE(SaveOwnedItems_Append(kCardPartFrame, 1));
    list = List();
    EXPECT_TRUE(list->BulkIds().empty());
    EXPECT_FALSE(SaveOwnedItems_Append(kCardPartFrame, 2)) << "a full list refuses";
    EXPECT_EQ(SaveOwnedItems_Count(kCardPartFrame), kSaveOwnedMax);
}

TEST_F(CustomizeListsTest, BigPricesAddUpPastThe32BitRange) {
    Frames({"1,A,fr_etc,2147483647,,-1,0", "2,B,fr_etc,2147483647,,-1,0", "3,C,fr_etc,99999999999,,-1,0"});
    const auto list = List();
    EXPECT_EQ(list->BulkCost(), 3 * int64_t(INT32_MAX)) << "a price beyond 32 bits reads as the biggest";
}

TEST_F(CustomizeListsTest, UnlockPlacesOutsideTheGridAreLockedAndOddOwnedIdsIgnored) {
    Frames({"0,Won,fr_rip,0,,3,2", "1,Big group,fr_rip,0,,3,28", "2,Big key,fr_rip,0,,16,2",
            "3,Below,fr_rip,0,,3,-1", "65532,Far id,fr_etc,10,,-1,0", "-4,Negative id,fr_etc,10,,-1,0"});
    ASSERT_TRUE(SaveUnlockGrid_Set(kCardPartFrame, 2, 3));
    EXPECT_FALSE(SaveUnlockGrid_Set(kCardPartFrame, 28, 3));
    EXPECT_FALSE(SaveUnlockGrid_Set(kCardPartFrame, 2, 16));
    ASSERT_TRUE(SaveOwnedItems_Append(kCardPartFrame, 65532));
    ASSERT_TRUE(SaveOwnedItems_Append(kCardPartFrame, -4));
    const auto list = List();
    const struct {
        int32_t id;
        bool usable;
    } cases[] = {{0, true}, {1, false}, {2, false}, {3, false}, {65532, false}, {-4, false}};
    for (const auto& c : cases) EXPECT_EQ(list->IsUsable(Row(c.id)), c.usable) << "id " << c.id;
    EXPECT_TRUE(list->BulkIds().empty()) << "ids the owned marks cannot hold are never sold";
}

}  // namespace

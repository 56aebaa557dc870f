// The talk engine's file-use reports hand their input back unchanged (no
// recorder is ever made), the list helper keeps one copy of each text, and
// a talk file's pack name drops only the file name's extension.
#include "shell/file_use_hooks.h"

#include <gtest/gtest.h>

namespace {

TEST(FileUseTest, ReportsHandTheirInputBack) {
    const char* path = "BattleRes/talk/script/a.txt";
    EXPECT_EQ(FileUse_Report(path), path);
    EXPECT_EQ(FileUse_ReportMusic(path), path);
    EXPECT_EQ(FileUse_ReportPattern(7, path), 7);
    int32_t out = 123;
    int buffer = 0;
    EXPECT_EQ(FileUse_ReportPair("name", &buffer, &out), &buffer);
    EXPECT_EQ(out, 123);
    EXPECT_FALSE(FileUse_RecorderExists());
    FileUse_Release();
    FileUse_Release();
}

TEST(FileUseTest, ListsKeepOneCopyOfEachText) {
    std::vector<std::string> list;
    EXPECT_EQ(FileUse_AddToList(list, "a.txt"), 1);
    EXPECT_EQ(FileUse_AddToList(list, "b.txt"), 1);
    EXPECT_EQ(FileUse_AddToList(list, "a.txt"), 0);
    EXPECT_EQ(FileUse_AddToList(list, "A.txt"), 1) << "byte for byte";
    EXPECT_EQ(list, (std::vector<std::string>{"a.txt", "b.txt", "A.txt"}));
}

TEST(FileUseTest, PackNamesDropOnlyTheFileNamesExtension) {
    const struct {
        const char* path;
        const char* pack;
    } cases[] = {
        {"BattleRes/talk/script/a.txt", "PackFile/talk/BattleRes/talk/script/a.pac"},
        {"BattleRes\\talk\\b.tar.gz", "PackFile/talk/BattleRes/talk/b.tar.pac"},
        {"./talk/../talk/c.txt", "PackFile/talk/talk/c.pac"},
        {"talk.v2/noext", "PackFile/talk/talk.v2/noext.pac"},
    };
    for (const auto& c : cases) EXPECT_EQ(FileUse_PackName(c.path), c.pack) << c.path;
}

}  // namespace

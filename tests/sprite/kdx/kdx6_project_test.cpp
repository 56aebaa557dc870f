// kdx6 projects: file lists by FileNum, relative paths, the writer's text and
// loading data files and the cut file from disk.
#include "sprite/kdx6_project.h"

#include <gtest/gtest.h>

#include "kdx_fixture.h"
#include "sprite/kdx6_data_file.h"
#include "support/temp_folder.h"

namespace {

// Checks kdx6 project texts from parsing through writing to loading. The first test feeds
// hand-written texts to the parser, the second sends a filled project through the writer and back,
// and the third puts real data and cut files in a temporary folder and loads them through the
// project that names them. File names are relative to the project's own path, so the parser takes
// that path along with the text.
TEST(Kdx6Project, FileNumChoosesTheKeys) {
    // FileNum=0 still yields one file, read from the plain File key. FileNum=3 uses two-digit keys
    // and counts three even with File01 absent, while FileNum=100 moves to three digits, File000
    // to File099.
    struct Case {
        const char* text;
        size_t count;
        const char* first;
        const char* last;
    } cases[] = {
        {"[Project]\r\nFile=x\r\n[DataFile]\r\nFileNum=0\r\nFile=a.dat\r\n", 1, "a.dat", "a.dat"},
        {"[System]\r\nProjectName=x\r\n[DataFile]\r\nFileNum=3\r\nFile00=p\r\nFile02=q\r\n", 3, "p", "q"},
        {"[System]\r\nProjectName=x\r\n[DataFile]\r\nFileNum=100\r\nFile000=p\r\nFile099=q\r\n", 100, "p", "q"},
        {"[System]\r\nProjectName=x\r\n[DataFile]\r\nFileNum=1000\r\nFile000=p\r\n[BmpcutFile]\r\nFileNum=1\r\nFile00=c\r\n", 0, "", ""},
    };
    for (const Case& c : cases) {
        const auto project = KDX6_ParseProject(c.text, "chr/a/a.txt");
        ASSERT_TRUE(project) << c.text;
        EXPECT_EQ(project->name, "x");
        ASSERT_EQ(project->dataFiles.size(), c.count) << c.text;
        // A FileNum of 1000 leaves both lists empty, although the cut section asks for just one
        // file. The continue also keeps front() and back() off an empty vector.
        if (c.count == 0) {
            EXPECT_TRUE(project->cutFiles.empty());
            continue;
        }
        EXPECT_EQ(project->dataFiles.front(), c.first);
        EXPECT_EQ(project->dataFiles.back(), c.last);
    }
    EXPECT_FALSE(KDX6_ParseProject("[DataFile]\r\nFile=a.dat\r\n", "a.txt"));
}

TEST(Kdx6Project, PathsAndWriterRoundTrip) {
    Kdx6ProjectInfo project;
    project.path = "chr/a/a.txt";
    project.name = "fighter";
    project.dataFiles = {"../common/x.dat", "a.dat"};
    project.cutFiles = {"a.bmc"};
    // Dropping a.txt leaves chr/a, and the .. then removes a, giving chr/common/x.dat.
    EXPECT_EQ(Kdx6Project_FilePath(project, project.dataFiles[0]), "chr/common/x.dat");
    EXPECT_EQ(Kdx6Project_FilePath(project, project.dataFiles[1]), "chr/a/a.dat");
    const std::string text = KDX6_WriteProject(project);
    const auto read = KDX6_ParseProject(text.c_str(), project.path.c_str());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, project.name);
    EXPECT_EQ(read->dataFiles, project.dataFiles);
    EXPECT_EQ(read->cutFiles, project.cutFiles);
    EXPECT_TRUE(read->paniFiles.empty());
}

TEST(Kdx6Project, LoadsDataAndCutFilesFromDisk) {
    const TempFolder dir("talvorin-kdx-project");
    Kdx6PatternList low, high;
    for (auto [list, sprite] : {std::pair{&low, int16_t(1)}, std::pair{&high, int16_t(2)}}) {
        auto p = std::make_unique<Kdx6Pattern>();
        p->frames.push_back(std::make_unique<Kdx6Frame>());
        p->frames[0]->display.layers[0].sprite = sprite;
        list->patterns[3] = std::move(p);
    }
    dir.Write("low.dat", KDX6_WriteDataFile(low));
    dir.Write("high.dat", KDX6_WriteDataFile(high));
    dir.Write("a.bmc", BmpCut_Write(KdxTest_SampleCutSet()));
    Kdx6ProjectInfo info;
    info.name = "a";
    info.dataFiles = {"low.dat", "missing.dat", "high.dat"};
    info.cutFiles = {"a.bmc"};
    const std::string text = KDX6_WriteProject(info);
    dir.Write("a.txt", std::vector<uint8_t>(text.begin(), text.end()));
    const auto project = KDX6_LoadProject((dir / "a.txt").c_str());
    ASSERT_TRUE(project);
    const auto list = KDX6_LoadData(*project);
    ASSERT_TRUE(list);
    // Both files fill pattern 3, so the later one wins with sprite 2; the absent file between them
    // does not stop the load.
    EXPECT_EQ(Kdx6PatternList_GetFrame(list.get(), 3, 0)->display.layers[0].sprite, 2);
    const auto set = BmpCut_LoadFile(*project);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->imageCount, 3);
}

}  // namespace

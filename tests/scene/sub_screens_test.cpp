// The shared sub-screens' data over game folders of their own: the command
// lists (their definitions, a missing or broken file, the words of another
// language, the view's input) and the movie screen over whole and
// truncated clips.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/dx_file.h"
#include "files/pack_index.h"
#include "gfx/dx_movie.h"
#include "gfx/gfx_fixture.h"
#include "platform/movie/movie_clip_fixture.h"
#include "platform/os/folders.h"
#include "scene/command_view.h"
#include "scene/movie_screen.h"
#include "support/fake_clock.h"
#include "support/temp_folder.h"

namespace {

class CommandViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Os_SetGameFolder(temp.Path().string());
        // The index is global, so one left by an earlier test must not decide where this folder's
        // files are found.
        PackIndex_Clear();
    }
    void TearDown() override { CommandView_Release(); }
    void Write(const char* path, const char* text) { temp.Write(path, std::string(text)); }

    const TempFolder temp{"talvorin-command-lists"};
};

TEST_F(CommandViewTest, AMissingDefinitionFileGivesEveryCharacterAnEmptyList) {
    Write("grpdat/command/cmddef_name.ini", "[Word]\r\nTitle = Moves\r\n");
    CommandView_LoadDefine();
    // Indices outside the table must answer an empty list as well, not read past it.
    for (int32_t chara : {-1, 0, 1, 63, 64}) EXPECT_TRUE(CommandView_Rows(chara).empty()) << chara;
    EXPECT_EQ(g_CommandDefine.title, "") << "nothing is read without the definitions";
}

TEST_F(CommandViewTest, ListsReadTheirHeadingsAndMovesUpToTheFirstMissingRowInTheCurrentWords) {
    // Character 0 has a list, character 1 has no section, and character 2 names a file that isn't
    // there.
    Write("grpdat/command/cmddef.ini", "[00]\r\nfile = a.ini\r\n[02]\r\nfile = missing.ini\r\n");
    Write("grpdat/command/cmddef_name.ini", "[Word]\r\nTitle = Moves\r\nSpecial = Special moves\r\n");
    // Rows are read by number until one is missing: 00, 01 and 02 are taken, the absent 03 ends
    // the list, and 04 is never reached. A group is a key into [Word], so Special shows as
    // "Special moves".
    Write("grpdat/command/a.ini",
          "[00]\r\ngroup = Special\r\n[01]\r\nname = Palm\r\ninput = 236A\r\n[02]\r\ngroup = Unnamed\r\n"
          "[04]\r\nname = After a gap\r\n");
    CommandView_LoadDefine();
    const std::vector<CommandRow>& rows = CommandView_Rows(0);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].heading);
    EXPECT_EQ(rows[0].name, "Special moves");
    EXPECT_FALSE(rows[1].heading);
    EXPECT_EQ(rows[1].name + "|" + rows[1].input, "Palm|236A");
    EXPECT_EQ(rows[2].name, "Unnamed") << "a heading without its word shows its key";
    EXPECT_TRUE(CommandView_Rows(1).empty());
    EXPECT_TRUE(CommandView_Rows(2).empty()) << "a missing list file";

    // Another language's words, read again without the definitions.
    Write("grpdat/command/cmddef_name.ini", "[Word]\r\nTitle = Liste\r\nSpecial = Coups\r\n");
    CommandView_ReloadWords();
    EXPECT_EQ(g_CommandDefine.title, "Liste");
    // Asked for again instead of read through `rows`, so the check doesn't depend on that
    // reference outliving the reload.
    EXPECT_EQ(CommandView_Rows(0)[0].name, "Coups");
}

class MovieScreenTest : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        const std::vector<uint8_t> whole = MovieClip_Make(MovieClip_Spec(0));
        temp.Write("grpdat/Movie/movie000.mkv", whole);
        // Clip 1 is the first half of the bytes of clip 0, and clip 2 is plain text under a
        // movie's name. There is no clip 3.
        temp.Write("grpdat/Movie/movie001.mkv", MovieClip_Cut(whole, 0.5));
        temp.Write("grpdat/Movie/movie002.mkv", std::string("no movie at all"));
        Os_SetGameFolder(temp.Path().string());
        PackIndex_Clear();
    }
    void TearDown() override {
        // The movie's texture belongs to the test device, so it has to go before the base class
        // takes the device down.
        MovieScreen_Close();
        RecordingDeviceTest::TearDown();
    }
    // Plays the open movie for `ms` of the clock, a frame's time at a step,
    // and answers the steps after which it had finished (-1 never).
    int32_t StepsUntilFinished(int32_t ms) {
        MovieScreen_Play();
        for (int32_t step = 0; step * 17 < ms; ++step) {
            clock.AdvanceMs(17);
            // The test drives the clock, so it lets the decoder catch up.
            EXPECT_TRUE(DxMovie_WaitForFrame(10000));
            MovieScreen_Update();
            if (g_MovieScreen.finished) return step;
        }
        return -1;
    }

    FakeClock clock;
    const TempFolder temp{"talvorin-movie-screen"};
};

TEST_F(MovieScreenTest, AMovieEndsFinishedWhereItsDataEndsAndOneThatDoesNotOpenIsFinishedAtOnce) {
    ASSERT_EQ(MovieScreen_Open(0), 1);
    EXPECT_EQ(g_MovieScreen.finished, 0);
    ASSERT_NE(g_MovieScreen.texture, nullptr);
    const int32_t whole = StepsUntilFinished(4000);
    // Two seconds at 17 ms a step are about 117 steps, so 100 leaves room for a slightly early
    // end.
    EXPECT_GT(whole, 100) << "the whole clip runs its two seconds";

    // Opened over the finished clip without a Close, so opening must replace the old movie.
    ASSERT_EQ(MovieScreen_Open(1), 1);
    const int32_t cut = StepsUntilFinished(4000);
    // Checked apart from the comparison below, which -1, the answer for never finishing, would
    // also pass.
    EXPECT_GE(cut, 0) << "the truncated clip finishes";
    EXPECT_LT(cut, whole);
    // Drawing after the end, with the movie still open, must work too.
    MovieScreen_Draw();
    MovieScreen_Close();
    EXPECT_EQ(DxMovie_Get(), nullptr);
    EXPECT_EQ(g_MovieScreen.texture, nullptr);

    // Clip 2 isn't a movie, and 3 and -1 have no file.
    for (int32_t n : {2, 3, -1}) {
        EXPECT_EQ(MovieScreen_Open(n), 0) << n;
        EXPECT_EQ(g_MovieScreen.finished, 1) << n;
        // The usual calls after a failed open must do no harm and leave the screen finished, or a
        // caller waiting for the end would wait forever.
        MovieScreen_Play();
        MovieScreen_Update();
        MovieScreen_Draw();
        EXPECT_EQ(g_MovieScreen.finished, 1) << n;
    }
}

}  // namespace

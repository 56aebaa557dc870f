// The sample game's lesson data as the data pipeline staged it: every set
// builds in both languages without a script error, every text key it uses
// is in the language's key file, and the per-lesson files are found.
#include <gtest/gtest.h>

#include <string>

#include "battle/records/chara_table.h"
#include "files/dx_file.h"
#include "files/pack_index.h"
#include "files/string_list.h"
#include "platform/os/folders.h"
#include "script/scene_vm.h"
#include "tutorial/ex_string_keys.h"
#include "tutorial/lesson_data_set.h"
#include "tutorial/tutorial_manager.h"

namespace {

// What a set must hold. kind picks the folder and the set: 0 and 1 are fighters, -1 is the
// tutorial and -2 to -4 are the single-lesson modes. single is handed on to LoadFiles.
struct SampleSet {
    int32_t kind;
    int32_t lessons;
    bool single;
};
constexpr SampleSet kSampleSets[] = {{-1, 6, false}, {0, 2, false}, {1, 2, false}, {-2, 1, true}, {-3, 1, true}, {-4, 1, true}};

// The parameter is the language's folder, used as a search path, so the whole suite runs once per
// language.
class LessonSampleData : public ::testing::TestWithParam<const char*> {
protected:
    // The order matters: the game folder and the language path must be set before the fighter
    // table and the key file are read through them.
    void SetUp() override {
        PackIndex_Clear();
        Os_SetGameFolder(TALVORIN_STAGED_GAME);
        DxFile_SetSearchPath(1, GetParam());
        ASSERT_TRUE(BtlCharaTbl_LoadAll());
        ExStringKeys_Load();
    }
    // The lesson sets, the script VM and the key list are process-wide; left in place, they would
    // carry one language's texts into the next run.
    void TearDown() override {
        Tutorial_ReleaseAllData();
        SceneVm_Release();
        ExStringKeys_List().Clear();
        DxFile_SetSearchPath(1, "");
    }

    // A look-up that finds no key yields "*", so this tells a missing translation from a text the
    // script never gave.
    static void ExpectKeyed(const std::string& text, const std::string& where) {
        EXPECT_FALSE(text.empty()) << where;
        EXPECT_NE(text, "*") << where << ": a key the language lacks";
    }
};

TEST_P(LessonSampleData, EverySetBuildsWithItsFiles) {
    // With an empty key list the keyed texts below would fail one by one; this names the cause
    // first.
    EXPECT_GT(ExStringKeys_List().GetCount(), 50u);
    for (const SampleSet& sample : kSampleSets) {
        const std::string folder = Tutorial_KindFolder(sample.kind);
        SCOPED_TRACE(folder);
        CTutorialChara& set = *Tutorial_SetForKind(sample.kind);
        set.LoadFiles(kTutorialRoot, folder, sample.single);
        // Build works on what LoadFiles read, and the per-lesson dummy and com files follow once
        // the lessons exist.
        ASSERT_EQ(set.Build(), 1);
        // front() is evaluated only if the expectation fails, which is when the list has an entry.
        EXPECT_TRUE(set.ScriptProblems.empty()) << set.ScriptProblems.front();
        ASSERT_EQ(set.GetLessonCount(), sample.lessons);
        EXPECT_EQ(set.LoadDummyFiles(folder), 1);
        EXPECT_EQ(set.LoadComFiles(folder), 1);
        for (const auto& menu : set.Info->menus) ExpectKeyed(menu->title, "category title");
        for (const auto& filter : set.Info->filters) ExpectKeyed(filter->compmessage, "filter message");
        for (int32_t i = 0; i < set.GetLessonCount(); ++i) {
            const CTutorialInfo_Item& lesson = *set.Info->items[size_t(i)];
            ExpectKeyed(lesson.title, "title of " + std::to_string(i));
            ExpectKeyed(lesson.explanation, "explanation of " + std::to_string(i));
            EXPECT_NE(set.Info->FindCategory(lesson.category), nullptr) << i;
            for (const auto& skill : lesson.skills) {
                // A null step means a type the loader does not know or a skillcount larger than
                // its array.
                ASSERT_NE(skill, nullptr) << i;
                if (skill->type == kSkillMvCheck) ExpectKeyed(skill->text, "step of " + std::to_string(i));
            }
            if (set.Hints[size_t(i)]) ExpectKeyed(set.Hints[size_t(i)]->text, "hint of " + std::to_string(i));
            // Start and end talks are lists with one place per lesson, and null marks a lesson
            // without that talk.
            for (const auto* talks : {&set.StartTalks, &set.EndTalks}) {
                const CTutorialTalk* talk = (*talks)[size_t(i)].get();
                if (!talk) continue;
                for (const auto& item : talk->items) {
                    // Talk items that carry no text give null here and are passed over.
                    const auto* text = dynamic_cast<const CTutorialTalk_TextItem*>(item.get());
                    if (!text) continue;
                    ExpectKeyed(text->Text(), "talk of " + std::to_string(i));
                    if (item->Type() == kTalkItemVoicePlay) {
                        // For a voice item the text is also the name of its sound file, so it must
                        // match a wav as well as be present.
                        EXPECT_TRUE(DxFile_Exists(("./se/tutorial/" + text->Text() + ".wav").c_str())) << text->Text();
                    }
                }
            }
        }
    }
}

TEST_P(LessonSampleData, TutorialMissionAndSingleModeContents) {
    CTutorialChara& tutorial = *Tutorial_SetForKind(-1);
    const std::string folder = Tutorial_KindFolder(-1);
    tutorial.LoadFiles(kTutorialRoot, folder, false);
    ASSERT_EQ(tutorial.Build(), 1);
    tutorial.LoadDummyFiles(folder);
    ASSERT_EQ(tutorial.Info->menus.size(), 2u);
    ASSERT_EQ(tutorial.Info->filters.size(), 2u);
    ASSERT_NE(tutorial.PlayerDummy[0], nullptr) << "the walking demonstration";
    EXPECT_EQ(tutorial.PlayerDummy[0]->tracks[0].count, 160);
    EXPECT_EQ(tutorial.PlayerDummy[0]->tracks[0].words[30], 0x0600) << "walking forward";
    ASSERT_NE(tutorial.StartTalks[0], nullptr);
    EXPECT_EQ(tutorial.StartTalks[0]->items.front()->Type(), kTalkItemVoicePlay);
    // Index 5 is the last of the six tutorial lessons.
    EXPECT_NE(tutorial.EndTalks[5], nullptr);

    for (int32_t chara : {0, 1}) {
        CTutorialChara& missions = *Tutorial_SetForKind(chara);
        const std::string missionFolder = Tutorial_KindFolder(chara);
        missions.LoadFiles(kTutorialRoot, missionFolder, false);
        ASSERT_EQ(missions.Build(), 1);
        missions.LoadComFiles(missionFolder);
        EXPECT_EQ(missions.Info->items[1]->enemytype, 19);
        // The script belongs to the second mission, whose enemytype is 19; the first has none and
        // its place stays null.
        EXPECT_NE(missions.ComScripts[1], nullptr) << missionFolder;
        EXPECT_EQ(missions.ComScripts[0], nullptr);
    }

    for (int32_t kind : {-2, -3, -4}) {
        CTutorialChara& single = *Tutorial_SetForKind(kind);
        single.LoadFiles(kTutorialRoot, Tutorial_KindFolder(kind), true);
        ASSERT_EQ(single.Build(), 1);
        // These sets have one lesson but two success functions, so 1 is the last valid index for
        // the call below.
        ASSERT_EQ(single.SuccessFuncs.size(), 2u) << kind;
        EXPECT_EQ(single.CallSuccessFunc(1), 1) << kind;
    }
}

TEST_P(LessonSampleData, CountPassLoadsTheTutorialAndEveryFighter) {
    // Six tutorial lessons and two for each of the two fighters. The three single-lesson sets stay
    // out, or the sum would be 13.
    EXPECT_EQ(Tutorial_LoadAllForCount(), 6 + 2 + 2);
    // After this pass the sets remain loaded, whereas CountLessons below releases them and keeps
    // just the totals.
    EXPECT_EQ(Tutorial_SetForKind(1)->GetLessonCount(), 2);
}

TEST_P(LessonSampleData, CountLessonsTotalsTheSampleSetsAndReleasesThem) {
    CTutorialManager manager;
    manager.CountLessons();
    EXPECT_EQ(manager.tutorialLessonTotal, 6);
    EXPECT_EQ(manager.missionLessonTotal, 4);
    // Each fighter's two missions stand in the mission groups (categories 4
    // and 5), none in menu categories 1 and 2.
    for (const int32_t chara : {0, 1}) {
        EXPECT_EQ(manager.GetMissionLessonCount(chara, -1), 2) << chara;
        EXPECT_EQ(manager.GetMissionLessonCount(chara, 0), 0) << chara;
        EXPECT_EQ(manager.GetMissionLessonCount(chara, 1), 0) << chara;
    }
    // Numbers without missions, here 2 and 32, count as 0.
    EXPECT_EQ(manager.GetMissionLessonCount(2, -1), 0);
    EXPECT_EQ(manager.GetMissionLessonCount(32, -1), 0);
    EXPECT_EQ(Tutorial_SetForKind(0)->GetLessonCount(), 0) << "released again";
    EXPECT_EQ(Tutorial_SetForKind(-1)->GetLessonCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, LessonSampleData, ::testing::Values("jp/", "en/"));

}  // namespace

/*
 * Runs small inline scripts through CTutorialInfo_LoadFromScript and checks the records that come
 * out, then does the same for the hints that TutorialHint_Read takes from the same script. The
 * scripts assign a global `Table` whose counts size the lists while its arrays fill them, so the
 * cases pair counts with arrays that are shorter, longer or absent. Texts that begin with a slash
 * are looked up in a process-wide key list, which the test that needs it fills and clears itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "files/string_list.h"
#include "lesson_script_fixture.h"
#include "support/log_capture.h"
#include "tutorial/ex_string_keys.h"
#include "tutorial/lesson_hints.h"
#include "tutorial/lesson_info.h"

namespace {

// A non-fatal expectation, since ASSERT_ needs a void function; after a failed load the caller
// goes on with whatever pointer came back.
std::unique_ptr<CTutorialInfo> Load(const LessonScriptVm& script) {
    std::unique_ptr<CTutorialInfo> info;
    EXPECT_EQ(CTutorialInfo_LoadFromScript(script.Vm(), info), 1);
    return info;
}

TEST(LessonInfo, SaveSlotsAreNumberedAndCollisionsNoted) {
    const LessonScriptVm script(
        "Table <- { listcount = 3, list = [ {}, { saveslot = 0 }, {} ] };");
    const auto info = Load(script);
    ASSERT_EQ(info->items.size(), 3u);
    EXPECT_EQ(info->items[0]->saveslot, 0);
    EXPECT_EQ(info->items[1]->saveslot, 0);
    // The third item names no slot and gets 1, not its index 2.
    EXPECT_EQ(info->items[2]->saveslot, 1);
    ASSERT_EQ(info->problems.size(), 1u);
    // A clash is a note and not a failure: the load still returned 1 and both items keep slot 0.
    // The message gives the slot, then the indexes of the two items.
    EXPECT_EQ(info->problems[0], "\n<<<<ERROR>>>> : Same SaveSlot 0 : Array[0][1]");
}

TEST(LessonInfo, DefaultsAndCountsBeyondTheArrays) {
    const LessonScriptVm script(
        "Table <- { listcount = 2, list = [ { enemy = 0, ko = 5, stringID = \"abcdefghijklmnopqrstuvwxyz012345\","
        "  skill = { type = 0 }, viewtype = 3, skilltype = 4,"
        "  failed_mv = [\"a\", null, 3] },"
        "  { skill = [ { type = 0, mvname = \"x\" }, { type = 9 } ], skillcount = 3 } ],"
        "  menucount = 1, filtercount = 2, filter = [ { filter = 2, compmessage = \"a\\\\nb\" } ] };");
    const auto info = Load(script);
    ASSERT_EQ(info->items.size(), 2u);
    const CTutorialInfo_Item& first = *info->items[0];
    EXPECT_EQ(first.enemy, 0);
    EXPECT_TRUE(first.ko);
    EXPECT_EQ(first.stringID, "") << "32 characters are too long";
    EXPECT_TRUE(first.skills.empty()) << "a single table is no skill list";
    EXPECT_EQ(first.viewtype, 0);
    EXPECT_EQ(first.skilltype, 0);
    // Entries that are not strings stay as empty ones, so the list keeps its length and order.
    EXPECT_EQ(first.failed_mv, (std::vector<std::string>{"a", "", ""}));
    const CTutorialInfo_Item& second = *info->items[1];
    EXPECT_EQ(second.enemy, 1) << "enemy absent";
    // skillcount sets the length, and unusable entries become null instead of being dropped, so an
    // index still means the same step.
    ASSERT_EQ(second.skills.size(), 3u);
    EXPECT_NE(second.skills[0], nullptr);
    EXPECT_EQ(second.skills[1], nullptr) << "type 9 names no check";
    EXPECT_EQ(second.skills[2], nullptr) << "past the array";
    EXPECT_EQ(second.GetSkill(7), nullptr);
    EXPECT_TRUE(info->menus.empty()) << "no menu array";
    ASSERT_EQ(info->filters.size(), 2u);
    // The script's string holds a backslash and an n as two characters; the loader makes them one
    // line break.
    EXPECT_EQ(info->filters[0]->compmessage, "a\nb");
    EXPECT_EQ(info->filters[1]->filter, 0);
}

TEST(LessonInfo, CountsFromDataAreHeldToTheirLimits) {
    const LessonScriptVm script(
        "Table <- { listcount = 2000000000, list = [ { skillcount = 100000, skill = [] } ],"
        "  menucount = -5, menu = [ {} ] };");
    const auto info = Load(script);
    EXPECT_EQ(info->items.size(), size_t(kTutorialSaveSlots));
    EXPECT_EQ(info->items[0]->skills.size(), size_t(kTutorialSkillMax));
    // A negative count gives no records, although the array holds one.
    EXPECT_TRUE(info->menus.empty());
}

// A count that promises more than its array holds still makes its records,
// as the list's format says, and the log names the file and the count.
TEST(LessonInfo, ACountPastItsArrayIsNamedInTheLog) {
    const LessonScriptVm script(
        "Table <- { listcount = 1000, list = [ {}, {}, {}, {}, {}, {} ], filtercount = 1, filter = [ {} ] };");
    LogCapture log;
    std::unique_ptr<CTutorialInfo> info;
    ASSERT_EQ(CTutorialInfo_LoadFromScript(script.Vm(), info, "tutorial/hero_info.txt"), 1);
    EXPECT_EQ(info->items.size(), 1000u);
    EXPECT_TRUE(log.Holds("tutorial: tutorial/hero_info.txt: listcount says 1000 but the array holds 6; the 994 past "
                          "it keep their defaults"))
        << log.Text();
    EXPECT_FALSE(log.Holds("filtercount")) << log.Text();
}

TEST(LessonInfo, KeyedTextsAndHints) {
    ExStringKeys_List().Clear();
    ExStringKeys_List().Add("t", "Walk");
    const LessonScriptVm script(
        "Table <- { listcount = 3, list = [ { title = \"/t\", explanation = \"/none\", hint = \"/t\" },"
        "  { title = \"plain\", hint = 5 }, { hint = \"Press forward\" } ],"
        "  menucount = 1, menu = [ { category = 2, title = \"/t\" } ] };");
    const auto info = Load(script);
    EXPECT_EQ(info->items[0]->title, "Walk");
    EXPECT_EQ(info->items[0]->explanation, "*");
    EXPECT_EQ(info->items[1]->title, "plain");
    ASSERT_NE(info->FindCategory(2), nullptr);
    EXPECT_EQ(info->FindCategory(2)->title, "Walk");
    EXPECT_EQ(info->FindCategory(1), nullptr);

    // The caller sizes the list beforehand, one place per lesson; a lesson whose hint is not a
    // string leaves its place null.
    std::vector<std::unique_ptr<CTutorialHint_Element>> hints(3);
    TutorialHint_Read(script.Vm(), hints);
    ASSERT_NE(hints[0], nullptr);
    EXPECT_EQ(hints[0]->text, "/t") << "hints take no key look-up";
    EXPECT_EQ(hints[1], nullptr);
    ASSERT_NE(hints[2], nullptr);
    EXPECT_EQ(hints[2]->text, "Press forward");
    ExStringKeys_List().Clear();
}

TEST(LessonInfo, NoTableGivesAnEmptyList) {
    const LessonScriptVm script("x <- 1;");
    const auto info = Load(script);
    EXPECT_TRUE(info->items.empty());
    std::unique_ptr<CTutorialInfo> none;
    // A script without `Table` still loads with 1; a null VM is what gives 0.
    EXPECT_EQ(CTutorialInfo_LoadFromScript(nullptr, none), 0);
}

}  // namespace

/*
 * Runs Squirrel scripts that build frame animations, then checks them both from C++ and through
 * the bound natives. The setup script leaves the manager and the animations in root slots; AnimeAt
 * fetches the native objects behind them, and later scripts keep working on the same slots, so
 * their order matters.
 */
#include <gtest/gtest.h>

#include "move_table_natives_fixture.h"
#include "sprite/pani_anime.h"

namespace {

class PatternAnimeNativesTest : public MoveTableNativesTest {
protected:
    // The animation behind the root slot `name`.
    CPaniData_Anime* AnimeAt(const char* name) {
        HSQUIRRELVM v = Vm().GetVM();
        sqbind::RootTable(v).GetSlot(name).Push();
        CPaniData_Anime* anime = sqbind::detail::InstanceObject<CPaniData_Anime>(v, -1);
        sq_pop(v, 1);
        return anime;
    }
};

TEST_F(PatternAnimeNativesTest, ScriptsBuildAnimationsInTheirManager) {
    Run("m <- ::tPAni.CAniManager(); d <- ::tPAni.CDat(); a <- m.Add(d, \"walk\"); "
        "foreach (p in [\"p0\", \"p1\", \"p2\"]) a.AddFrame(p, 4.0); a.AddJump(-1); "
        "e <- ::tPAni.CAnime(); e.AddJump(-1); e.SetCDat(5); e.SetPrio(7); e.SetView(1);");
    CPaniData_Anime* walk = AnimeAt("a");
    CPaniData_Anime* loose = AnimeAt("e");
    ASSERT_TRUE(walk && loose);
    ASSERT_EQ(walk->tags.size(), 4u);
    // A jump counts from its own tag: 3 - 1 = 2 here, while the loose animation's 0 - 1 falls
    // before the start and reads as 0.
    EXPECT_EQ(walk->tags[3]->JumpTarget(), 2);
    EXPECT_EQ(loose->tags[0]->JumpTarget(), 0);
    EXPECT_TRUE(loose->IsNull());
    EXPECT_EQ(loose->priority, 7);
    EXPECT_FALSE(walk->IsNull());

    struct Case {
        const char* script;
        int32_t result;
    };
    // The rows share one VM and build on each other: SetMode leaves 3, so AddMode(2) gives the sum
    // 5.
    const Case cases[] = {
        {"result <- ::m.GetCAnime(\"walk\").IsNull();", 0},
        {"result <- ::m.GetCAnime(\"run\").IsNull();", 1},
        {"::m.SetMode(3); result <- ::a.GetMode();", 3},
        {"::a.AddMode(2); result <- ::m.GetCAnime(\"walk\").GetMode();", 5},
        {"result <- ::e.GetView();", 1},
        {"result <- ::m.Update() + ::m.Reset();", 2},
        {"result <- ::d.Load(\"nothing/here.pat\");", 0},
        {"result <- ::tPAniConst._PAniFrame_IpNone * 10 + _PAniFlag_JpLess;", 73},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.script), c.result) << c.script;
    Run("::a = null; ::m.Finalize();");
    EXPECT_EQ(Run("result <- ::m.GetCAnime(\"walk\").IsNull();"), 1);
}

}  // namespace

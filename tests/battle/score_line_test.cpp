// The score line: its three forms with the label, the grouped score in its
// field, the rank shown only for 1 to 20, and no text for a negative score.
#include "battle/hud/score_line.h"

#include <gtest/gtest.h>

#include "scene/sys_string.h"
#include "support/temp_folder.h"

namespace {

TEST(ScoreLine, FormsTheLineWithLabelGroupingAndRank) {
    const TempFolder temp("talvorin-score-line");
    const std::string path = temp.Write("sysstring.ini", "[SysString]\r\nNum = 185\r\n184 = BP\r\n").string();
    ASSERT_EQ(SysString_Load(path.c_str()), 1);
    struct Case {
        int32_t score, delta, rank;
        const char* line;
    } const cases[] = {
        {1234567, 0, 3, "BP  1,234,567  RANK 3"},
        {1234567, 0, 21, "BP  1,234,567"},
        {1234567, 0, 0, "BP  1,234,567"},
        {1500, -250, 3, "BP     1,500(-250)"},
        {999, 1234, 0, "BP      999(+1,234)"},
        {0, 0, 20, "BP        0  RANK 20"},
        {-5, 0, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(BtlScore_FormatLine(c.score, c.delta, c.rank), c.line);
    }
    SysString_Load("/nonexistent/sysstring.ini");
}

TEST(ScoreLine, GroupsEveryRunOfDigits) {
    EXPECT_EQ(BtlText_GroupThousands("1234567"), "1,234,567");
    EXPECT_EQ(BtlText_GroupThousands("-1234"), "-1,234");
    EXPECT_EQ(BtlText_GroupThousands("123 4567"), "123 4,567");
    EXPECT_EQ(BtlText_GroupThousands("RANK 3"), "RANK 3");
}

}  // namespace

// The loader's two black layers: the cover stays fully black until the
// menu phase, then follows the menu's fade; the dimming layer under a menu
// opened over another screen is 70 % of the panel level.
#include <gtest/gtest.h>

#include "tutorial/tutorial_loader.h"

namespace {

TEST(TutorialLoader, TheCoverAndTheDimmingFollowTheMenu) {
    struct Case {
        int32_t state, fade, cover;
    };
    const Case covers[] = {
        {kTutorialLoaderStart, 0, 255},       {kTutorialLoaderFiles, 0, 255},
        {kTutorialLoaderLessonFiles, 0, 255}, {kTutorialLoaderMenu, 10000, 255},
        {kTutorialLoaderMenu, 5000, 127},     {kTutorialLoaderMenu, 0, 0},
    };
    for (const Case& c : covers)
        EXPECT_EQ(TutorialLoader_CoverAlpha(c.state, c.fade), c.cover) << c.state << " " << c.fade;
    EXPECT_EQ(TutorialLoader_DimAlpha(10000), 178);
    EXPECT_EQ(TutorialLoader_DimAlpha(-500), 0);
    EXPECT_EQ(TutorialLoader_DimAlpha(20000), 178) << "at most 255 before the share";
}

}  // namespace

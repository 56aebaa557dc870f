#include "playercard/customize/chara_icons.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "battle/records/chara_table.h"
#include "sprite/pani_anime_build.h"

namespace {
constexpr int32_t kIconFrameTime = 5;
constexpr float kIconSecondsPerFrame = 1.0f / 60.0f;
// A layout asking for more intro frames than this gets this many.
constexpr int32_t kIconIntroMax = 60;

// Frames format(first), format(first + 1), ... of the icon's frame names.
void AddIconFrames(CPaniData_Anime* anime, const std::string& format, int32_t first, int32_t count) {
    PaniAnime_AddNumberedFrames(format.c_str(), anime, first, count, kIconFrameTime);
}
}  // namespace

IconLayoutList CustomizeIcons_ReadLayout(const char* path) {
    IconLayoutList layout;
    IconLayout_Load(&layout, path);
    return layout;
}

void CustomizeIcons_Build(CustomizePatterns& icons, const IconLayoutList& layout) {
    for (size_t n = 0; n < layout.size(); ++n) {
        const IconLayoutEntry& entry = layout[n];
        // The icon's name becomes a frame name format: a name with a
        // conversion of its own gets no animation.
        if (std::strchr(entry.icon, '%')) continue;
        const bool hidden = BtlCharaTbl_GetNameShort(int32_t(n)) == nullptr;
        const std::string name = "CharaIcon_" + std::to_string(n);
        const int32_t intro = std::clamp(entry.patternCount, 0, kIconIntroMax);
        CPaniData_Anime* anime = CustomizeAnim_New(icons, name.c_str(), intro + 16, kCustomizeIconPriority,
                                                   kCustomizeCentreX + entry.x, kCustomizeCentreY + entry.y);
        if (!anime) continue;
        // "<icon>_%03d", or "<icon>_%03dl" for a place without its fighter.
        const std::string format = std::string(entry.icon) + (hidden ? "_%03dl" : "_%03d");
        AddIconFrames(anime, format, 0, intro);
        anime->AddEndTag(1);
        anime->AddLabel("out");
        for (int32_t frame = 3; frame >= 0; --frame) AddIconFrames(anime, format, frame, 1);
        anime->AddEndTag(1);
        anime->AddLabel("in");
        AddIconFrames(anime, format, 0, 5);
        anime->AddEndTag(1);
        anime->startDelay = float(entry.delay) * kIconSecondsPerFrame;
    }
}

// The loading screen in the game binary: the frame that hands the VS screen
// over to the battle is black but for the loading spinner in its lower
// right corner.
#include "menu/game_run_support.h"

namespace {

class LoadingScreenRun : public GameRunTest {};

// The spinner's corner of the screen.
constexpr int kCornerLeft = 1060, kCornerTop = 560, kCornerRight = 1220, kCornerBottom = 690;

bool InCorner(int x, int y) { return x >= kCornerLeft && x < kCornerRight && y >= kCornerTop && y < kCornerBottom; }

struct Picture {
    int lit = 0;       // bright pixels in the corner
    int elsewhere = 0; // pixels not black outside it
};

Picture Look(const ImagePixels& image) {
    Picture picture;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint32_t rgb = image.argb[size_t(y) * size_t(image.width) + size_t(x)] & 0xFFFFFFu;
            if (InCorner(x, y)) picture.lit += (rgb & 0xFF) > 120 && (rgb >> 8 & 0xFF) > 120;
            else picture.elsewhere += rgb != 0;
        }
    return picture;
}

// The demo's way into its battle (a seed fixes its frames): among the
// frames around the hand-over, the one black outside the corner shows the
// spinner in it.
TEST_F(LoadingScreenRun, TheHandOverToTheBattleShowsTheSpinner) {
    std::string frames;
    for (int frame = 560; frame < 640; ++frame) frames += (frames.empty() ? "" : ",") + std::to_string(frame);
    ASSERT_EQ(RunGame("--seed 7 --frames 642 --screenshot-frames " + frames), 0);
    int loadingFrames = 0;
    for (const std::string& name : Screenshots()) {
        const Picture picture = Look(ReadShot(name));
        if (picture.elsewhere != 0) continue;
        ++loadingFrames;
        EXPECT_GT(picture.lit, 40) << name << ": the spinner, not a plain black screen";
    }
    EXPECT_EQ(loadingFrames, 1) << "one hand-over frame";
}

}  // namespace

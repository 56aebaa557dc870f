// The fighter's illustration switcher in the running game. The online
// resources' illustration entries and their pictures are not in the game
// yet, so over the replay list (opened from the main menu with key presses)
// a test frame stands in for them with two entries that show a fighter's
// standing picture of the talks: it enters sliding in from the right and
// leaves fading out to the left. The switcher changes from the first
// fighter to the second, reading the new picture on its loader thread; the
// screenshot online-illust-change.png is taken while the first leaves and
// the second waits, online-illust-enter.png while the second comes in.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "gfx/image_pixels.h"
#include "kept_screenshots.h"
#include "online/ui/net_illust_switcher.h"
#include "replay/list/replay_list_scene.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/replay_list_walk.h"
#include "support/temp_folder.h"

namespace {

constexpr int32_t kMoveFrames = 12;
constexpr int32_t kPictureX = 840, kPictureY = 110, kSlide = 160;

class FaceEntries : public NetIllustEntries {
public:
    struct Entry {
        bool holding = false;
        int32_t pose = kNetIllustHidden;
        int32_t frames = 0;
        ImagePixels read;
        DxTexHandle texture = nullptr;
    };
    ~FaceEntries() override {
        for (int32_t e = 0; e < kNetIllustEntries; ++e) Release(e);
    }

    bool Holding(int32_t e) const override { return entries[size_t(e)].holding; }
    bool Free(int32_t e) const override { return !entries[size_t(e)].holding; }
    int32_t Pose(int32_t e) const override { return entries[size_t(e)].pose; }
    bool ReturnPending(int32_t) const override { return false; }
    void Animate() override {
        for (Entry& entry : entries) {
            if (entry.pose != kNetIllustEntering && entry.pose != kNetIllustLeaving) continue;
            if (++entry.frames < kMoveFrames) continue;
            entry.pose = entry.pose == kNetIllustEntering ? kNetIllustResting : kNetIllustHidden;
        }
    }
    void RequestEnter(int32_t e) override { Start(e, kNetIllustEntering); }
    void RequestLeave(int32_t e) override { Start(e, kNetIllustLeaving); }
    void RequestReturn(int32_t) override {}
    void RequestHold(int32_t) override {}
    void SetPose(int32_t e, int32_t pose) override { entries[size_t(e)].pose = pose; }
    void Release(int32_t e) override {
        if (entries[size_t(e)].texture) DxTex_Release(entries[size_t(e)].texture);
        entries[size_t(e)] = Entry{};
    }
    // On the loader thread: the picture's pixels only.
    void Read(int32_t e, int32_t id) override {
        char name[96];
        std::snprintf(name, sizeof name, "BattleRes/talk/st_face/%04d/st_face_%04d_000", id, id);
        DxImage_Decode(name, &entries[size_t(e)].read);
    }
    void Install(int32_t e) override {
        Entry& entry = entries[size_t(e)];
        entry.texture = entry.read.width > 0 ? DxTex_CreateFromPixels(entry.read) : nullptr;
        entry.holding = true;
        entry.pose = kNetIllustHidden;
    }
    void Draw() const {
        for (const Entry& entry : entries) {
            if (!entry.holding || !entry.texture || entry.pose == kNetIllustHidden) continue;
            const float t = std::min(1.0f, float(entry.frames) / float(kMoveFrames));
            float shown = 1.0f;
            int32_t dx = 0;
            if (entry.pose == kNetIllustEntering) {
                shown = t;
                dx = int32_t(float(kSlide) * (1.0f - t) * (1.0f - t));
            } else if (entry.pose == kNetIllustLeaving) {
                shown = 1.0f - t;
                dx = -int32_t(float(kSlide) * t * t);
            }
            const uint32_t alpha = uint32_t(255.0f * shown) << 24;
            DrawList_AddTexRect(nullptr, entry.texture, kPictureX + dx, kPictureY, entry.read.width, entry.read.height,
                                0, 0, entry.read.width, entry.read.height, alpha | 0xFFFFFFu, 0, 150, 1);
        }
    }

    std::array<Entry, kNetIllustEntries> entries;

private:
    void Start(int32_t e, int32_t pose) {
        entries[size_t(e)].pose = pose;
        entries[size_t(e)].frames = 0;
    }
};

TEST(OnlineIllustFrame, TheOldFighterLeavesOnceTheNewOneIsReadAndTheNewOneComesIn) {
    TempFolder temp{"talvorin-online-illust-frame"};
    bool shot = false;
    const int status = GameRun::Play({{}, temp.Path() / "user", {}}, [&](GameRun& game) {
        ASSERT_TRUE(game.WalkToMainMenu("key J"));
        WalkToReplayList(game);
        ASSERT_TRUE(game.StepUntil(ReplayListTakesInput, 900)) << "scene " << g_SceneState.scene;
        FaceEntries entries;
        NetMenuIllustSwitcher switcher(&entries);
        NetMenuIllust_SetNow(0);
        switcher.LoadNow();
        game.EachFrame([&] {
            switcher.Update();
            entries.Draw();
        });
        for (int32_t i = 0; i < 20; ++i) game.Step();
        ASSERT_EQ(entries.entries[0].pose, kNetIllustResting);

        NetMenuIllust_Request(1, false);
        ASSERT_TRUE(game.StepUntil([&] { return switcher.state == kNetIllustHidingOld; }, 600));
        EXPECT_TRUE(entries.entries[1].holding) << "read on the loader, made a picture here";
        for (int32_t i = 0; i < kMoveFrames / 2 - 1; ++i) game.Step();
        EXPECT_EQ(entries.entries[0].pose, kNetIllustLeaving);
        EXPECT_EQ(entries.entries[1].pose, kNetIllustHidden) << "the new one waits for the old to go";
        game.Screenshot();
        game.Step();
        ASSERT_TRUE(game.StepUntil([&] { return entries.entries[1].pose == kNetIllustEntering; }, 60));
        EXPECT_FALSE(entries.entries[0].holding) << "the old one let go of";
        for (int32_t i = 0; i < kMoveFrames / 2; ++i) game.Step();
        game.Screenshot();
        game.Step();
        game.EachFrame({});
        shot = true;
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(shot);

    const std::vector<ImagePixels> pictures =
        KeepScreenshots(temp.Path() / "user", {"online-illust-change.png", "online-illust-enter.png"});
    ASSERT_EQ(pictures.size(), 2u);
    for (const ImagePixels& picture : pictures) EXPECT_EQ(picture.width, 1280);
}

}  // namespace

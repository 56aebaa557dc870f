// Where talk characters stand and how they enter and leave, and the digit
// records that tags decode into presentation options.
#include "talk_media_fixture.h"

#include "talk/talk_cg_params.h"
#include "talk/talk_chara_placement.h"
#include "talk/talk_message_config.h"
#include "talk/talk_picture_objects.h"

namespace {

using TalkPlacementTest = TalkMediaTest;

// Frames until the object cleared its picture.
int32_t FramesWhileTextured(CTalkCharaCGObject& object) {
    int32_t frames = 0;
    // The limit of 1000 ends the loop even if the picture stays, so a broken exit fails the
    // caller's count instead of hanging the run. The update that clears the picture is counted
    // too.
    while (object.HasTexture() && frames < 1000) {
        object.Update();
        ++frames;
    }
    return frames;
}

// UseConfig is not called here, so the end points fall back to the screen's own edges: x 0 for
// side 0, x 1280 for side 1, and y 720. The 500 passed as the present place has no part in the end
// point.
TEST_F(TalkPlacementTest, WithoutAConfigurationCharactersStandAtTheEdges) {
    EXPECT_EQ(TalkEnterMotion(11, 0, 500).endX, 0);
    EXPECT_EQ(TalkEnterMotion(11, 1, 500).endX, 1280);
    EXPECT_EQ(TalkEnterMotion(21, 1, 500).endX, 1280);
    EXPECT_EQ(TalkConfig_CharaY(), 720);
}

// Each left point and its right counterpart add up to 1280: 320 and 960, 400 and 880, 200 and
// 1080, -400 and 1680. A mirrored code or the other side can be worked out from that, such as 520
// against 760 for the two centres.
TEST_F(TalkPlacementTest, MotionCodesPickTheirPointsForEachSide) {
    UseConfig();
    // Left: in 320, front 400, back 200, out -400; right: in 960, front 880,
    // back 1080, out 1680.
    struct Case {
        const char* what;
        // TalkExitMotionEnd gives just the end point, so the exit rows put the standing x in as
        // the start themselves.
        TalkMotion motion;
        TalkMotion expected;
    };
    // The 7 is the place where the character stands and matches no configured point, so a 7 in a
    // result must come from that argument. Two rows show a whole shift of 720, the way from in to
    // out (320 to -400): enter 3 starts at 200 - 720 = -520, and exit 5 takes 400 to -320.
    const Case cases[] = {
        {"enter 1, side 0", TalkEnterMotion(1, 0, 7), {-400, 320}},
        {"enter 1, side 1: from right out to right in", TalkEnterMotion(1, 1, 7), {1680, 960}},
        {"enter 2 mirrors enter 1", TalkEnterMotion(2, 0, 7), {1680, 960}},
        {"enter 3: out back to back", TalkEnterMotion(3, 0, 7), {-520, 200}},
        {"enter 21: steps back", TalkEnterMotion(21, 1, 7), {960, 1080}},
        {"enter 32 mirrors 31", TalkEnterMotion(32, 0, 7), {1080, 960}},
        {"enter 45 to centre left", TalkEnterMotion(45, 0, 7), {-400, 520}},
        {"enter 45, side 1, to centre right", TalkEnterMotion(45, 1, 7), {1680, 760}},
        {"enter 53 from where it stands", TalkEnterMotion(53, 0, 7), {7, 520}},
        {"enter 0 stays", TalkEnterMotion(0, 0, 7), {7, 7}},
        {"an unknown enter code stays", TalkEnterMotion(99, 1, 7), {7, 7}},
        {"exit 1, side 1", {880, TalkExitMotionEnd(1, 1, 880)}, {880, 1680}},
        {"exit 4 mirrors exit 3", {400, TalkExitMotionEnd(4, 0, 400)}, {400, 1560}},
        {"exit 5 from left front keeps the distance", {400, TalkExitMotionEnd(5, 0, 400)}, {400, -320}},
        {"exit 5 from right front, side 1", {880, TalkExitMotionEnd(5, 1, 880)}, {880, 1600}},
        {"an exit code above 6 stays", {880, TalkExitMotionEnd(7, 1, 880)}, {880, 880}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.motion.startX, c.expected.startX);
        EXPECT_EQ(c.motion.endX, c.expected.endX);
    }
}

TEST_F(TalkPlacementTest, TheMirrorRuleAndMakingRoom) {
    UseConfig();
    struct Mirror {
        int32_t type, x, code;
    };
    // Type 1 mirrors from the middle, x 640, to the right; type 2 mirrors left of it, so 639 and
    // 640 test both sides of the border. Type 4 mirrors even at x 0, and types 3 and 9 give 0. The
    // -1 of type 0 is no flag value: it tells the caller to leave the sprite's flag as it is.
    for (const Mirror& m : {Mirror{0, 900, -1}, Mirror{1, 640, 1}, Mirror{1, 639, 0}, Mirror{2, 639, 1},
                            Mirror{2, 640, 0}, Mirror{4, 0, 1}, Mirror{3, 900, 0}, Mirror{9, 900, 0}}) {
        EXPECT_EQ(TalkMirrorCode(m.type, m.x), m.code) << "type " << m.type << " at " << m.x;
    }

    struct Room {
        const char* what;
        int32_t standing, target;
        // The result holds handled, redirect, then the new x of the standing character and of the
        // newcomer. Redirect is true just where the newcomer's own target changes: 960 becomes
        // 1080 in the first row, while 320 against 200 moves only the standing one, to 400.
        TalkRoomResult expected;
    };
    // Handled does not mean that somebody moved: a character at the back with a newcomer for the
    // centre is handled, yet both keep their places. A standing character in the centre leaves the
    // case unhandled.
    const Room rooms[] = {
        {"right front meets right in: to right back", 880, 960, {true, true, 880, 1080}},
        {"in meets in: front and back", 320, 320, {true, true, 400, 200}},
        {"in meets back: to front", 320, 200, {true, false, 400, 200}},
        {"in meets front: to back", 320, 400, {true, false, 200, 400}},
        {"in meets the centre", 320, 640, {false, false, 320, 640}},
        {"back meets in: to front", 1080, 960, {true, true, 1080, 880}},
        {"back meets the centre", 200, 640, {true, false, 200, 640}},
        {"the centre", 640, 320, {false, false, 640, 320}},
    };
    for (const Room& r : rooms) {
        SCOPED_TRACE(r.what);
        const TalkRoomResult got = TalkMakeRoom(r.standing, r.target);
        EXPECT_EQ(got.handled, r.expected.handled);
        EXPECT_EQ(got.redirect, r.expected.redirect);
        EXPECT_EQ(got.standingX, r.expected.standingX);
        EXPECT_EQ(got.targetX, r.expected.targetX);
    }

    // Front and back lead to the in position of their own half. The centre has none, and the in
    // position itself is refused too, so a caller must check the result before it uses the number.
    int32_t in = 0;
    EXPECT_TRUE(TalkInPositionOf(400, &in));
    EXPECT_EQ(in, 320);
    EXPECT_TRUE(TalkInPositionOf(1080, &in));
    EXPECT_EQ(in, 960);
    EXPECT_FALSE(TalkInPositionOf(640, &in));
    EXPECT_FALSE(TalkInPositionOf(320, &in));
}

TEST_F(TalkPlacementTest, CharactersEnterAndLeaveByTheirRecords) {
    UseConfig();
    WritePicture("BattleRes/talk/st_face/0002/st_face_0002_000", 40, 80);
    CTalkChara chara;
    ASSERT_TRUE(chara.SetFace(2, 0, -1, -1));
    // Preset 0 ("01101"): 30 frames from alpha 0, mirrored on the right half.
    chara.EnterChara(1, TalkCharaEnterParam::FromPreset(1, 0));
    // EnterChara puts the sprite on its start point at once, before any Update: right out, fully
    // transparent. The mirror flag is set here as well, from the end point 960, or the start, both
    // right of 640.
    EXPECT_EQ(chara.sprite.x, 1680);
    EXPECT_EQ(chara.sprite.y, 736);
    EXPECT_EQ(chara.sprite.alpha, 0);
    EXPECT_EQ(chara.sprite.mirror, 1);
    // Exactly 30 updates finish the entry. One frame more in the motion would leave the character
    // busy here.
    for (int32_t frame = 0; frame < 30; ++frame) chara.Update();
    EXPECT_FALSE(chara.IsBusy());
    EXPECT_EQ(chara.sprite.x, 960);
    EXPECT_EQ(chara.sprite.alpha, 255);

    // Preset 1 ("02011") shows at once, keeps the mirror flag.
    chara.EnterChara(0, TalkCharaEnterParam::FromPreset(1, 1));
    // No Update runs between the call and these checks, so fade code 2 must finish inside
    // EnterChara. Its flip type 0 gives mirror code -1, which keeps the 1 from the first entry.
    EXPECT_FALSE(chara.IsBusy());
    EXPECT_EQ(chara.sprite.mirror, 1);
    // Enter code 0 with the keep digit shows it at once in place.
    chara.sprite.alpha = 0;
    // The digits of 11000 read keep 1, fade code 1, flip 0, speaker mark 0, layer order 0. Fade
    // code 1 would take 30 frames as in preset 0, but with keep set the alpha is 255 straight
    // after the call.
    chara.EnterChara(0, TalkCharaEnterParam::FromValue(1, 11000));
    EXPECT_EQ(chara.sprite.x, 960);
    EXPECT_EQ(chara.sprite.alpha, 255);

    chara.ExitChara(1, TalkCharaExitParam::FromPreset(1, 0));
    EXPECT_EQ(FramesWhileTextured(chara), 30) << "the frame that ends the exit clears it";
    EXPECT_EQ(chara.sprite.x, 1680);
}

TEST_F(TalkPlacementTest, DigitRecordsDecodeTheirPresets) {
    struct Enter {
        int32_t kind, keep, fadeCode, flipType, speakerMark, layerOrder;
    };
    // The fields follow the digits from left to right, so "01101" is keep 0, fade 1, flip 1, mark
    // 0, layer 1. Kinds 100, 101 and 110 repeat 0, 1 and 10 with layer order 2. Kind 5 has no
    // preset and leaves the digits zero, though the side is still taken over.
    for (const Enter& e : {Enter{0, 0, 1, 1, 0, 1}, Enter{1, 0, 2, 0, 1, 1}, Enter{2, 1, 1, 1, 1, 1},
                           Enter{10, 0, 2, 1, 0, 1}, Enter{20, 1, 1, 1, 0, 0}, Enter{100, 0, 1, 1, 0, 2},
                           Enter{101, 0, 2, 0, 1, 2}, Enter{110, 0, 2, 1, 0, 2}, Enter{5, 0, 0, 0, 0, 0}}) {
        SCOPED_TRACE(e.kind);
        const TalkCharaEnterParam p = TalkCharaEnterParam::FromPreset(1, e.kind);
        EXPECT_EQ(p.side, 1);
        EXPECT_EQ(p.keep, e.keep);
        EXPECT_EQ(p.fadeCode, e.fadeCode);
        EXPECT_EQ(p.flipType, e.flipType);
        EXPECT_EQ(p.speakerMark, e.speakerMark);
        EXPECT_EQ(p.layerOrder, e.layerOrder);
    }
    // A record of zeros is still usable: it fades in from alpha 0 over 30 frames.
    const TalkCharaEnterParam none = TalkCharaEnterParam::FromPreset(0, 5);
    EXPECT_EQ(none.Frames(), 30);
    EXPECT_EQ(none.Alphas().start, 0);
    EXPECT_EQ(none.MirrorCode(900), -1) << "an enter kind without a preset keeps the mirror flag";

    EXPECT_EQ(TalkCharaExitParam::FromPreset(0, 0).afterExit, 1);
    EXPECT_EQ(TalkCharaExitParam::FromPreset(0, 1).afterExit, 0);
    EXPECT_EQ(TalkCharaExitParam::FromPreset(0, 2).afterExit, 2);
    // The tens digit 2 of 1520 is the flip type. With this value the character takes 180 frames
    // and stays opaque to the end.
    const TalkCharaExitParam exit = TalkCharaExitParam::FromValue(0, 1520);
    EXPECT_EQ(exit.flipType, 2);
    EXPECT_EQ(exit.Frames(), 180);
    EXPECT_EQ(exit.Alphas().end, 255);

    TalkWaitParam wait;
    TalkLongWaitParam longWait;
    struct Wait {
        int32_t value, frames, longFrames;
    };
    // Negative values are codes for fixed lengths, positive ones are the frames themselves. The
    // two records agree on -1 and 45 but not on -2, -3 and 0, so they can't be swapped. Both
    // objects are reused, so Set must replace the earlier value.
    for (const Wait& w : {Wait{-1, 60, 60}, Wait{-2, 120, 180}, Wait{-3, 180, 240}, Wait{0, 0, 120}, Wait{45, 45, 45}}) {
        wait.Set(w.value);
        longWait.Set(w.value);
        EXPECT_EQ(wait.Frames(), w.frames) << w.value;
        EXPECT_EQ(longWait.Frames(), w.longFrames) << w.value;
    }

    EXPECT_EQ(TalkEventHideParam::FromValue(15).Frames(), 180);
    EXPECT_EQ(TalkEventHideParam::FromValue(13).Frames(), 30);
    // The same layer number 7 gives 780 here and 0 in the other lookup, so the choice of function
    // matters for numbers like this one.
    EXPECT_EQ(TalkEventLayerLoose(7), 780);
    EXPECT_EQ(TalkEventLayer(7), 0);
    // Speeds 1 to 4 become fade codes 3 to 6. A speed outside that range falls back to code 2.
    for (int32_t speed : {0, 1, 4, 5}) EXPECT_EQ(TalkSpeedToFadeCode(speed), speed >= 1 && speed <= 4 ? speed + 2 : 2);
    EXPECT_EQ(TalkBgParam::FromPreset(3).fadeCode, 3);
    EXPECT_EQ(TalkBgParam::FromPreset(9).fadeCode, 0);
    EXPECT_EQ(TalkOptionPairParam::FromPreset().second, 1);
    EXPECT_EQ(TalkSingleOptionParam::FromFlag(1).value, 4);
    int32_t number = 472;
    // The split returns the last digit and leaves the rest in the variable, so repeated calls read
    // a record from right to left: 472 gives 2, then 47 is left.
    EXPECT_EQ(TalkDigit_Split(&number), 2);
    EXPECT_EQ(number, 47);
}

TEST_F(TalkPlacementTest, NamePlatesStandByTheirKindAndSide) {
    UseConfig();
    struct Case {
        int32_t side, kind, x, y;
    };
    // A text 200 wide and 30 high over a base y of 10.
    for (const Case& c : {Case{0, 0, 0, 0}, Case{0, 1, 120, 450}, Case{1, 1, 960, 450}, Case{0, 2, 960, 450},
                          Case{1, 2, 120, 450}, Case{0, 3, 540, 450}, Case{1, 8, 120, 450}}) {
        TalkNamePlateParam plate;
        plate.side = c.side;
        const TalkNamePlateParam::Place place = plate.Position(c.kind, 200, 30, 10);
        EXPECT_EQ(place.x, c.x) << "side " << c.side << " kind " << c.kind;
        EXPECT_EQ(place.y, c.y) << "side " << c.side << " kind " << c.kind;
    }
}

}  // namespace

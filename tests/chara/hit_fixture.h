// Fighters standing on frames built in memory for the hit tests: each
// fighter gets a pattern of its own whose single frame carries the boxes and
// attack record the test asks for. Boxes are in pixels relative to the foot.
#pragma once
#include "battle_object_fixture.h"
#include "chara/hits/attack_data.h"
#include "pattern_fixture.h"

class HitTest : public BattleObjectTest {
protected:
    // A fighter of pool slot `index` on `side` at x pixels, facing left when
    // `left`, on a fresh frame with hurt box 1 spanning [-20, 20] x [-100, 0].
    PLAYER_DATA& Fighter(int32_t index, uint8_t side, int32_t x, bool left = false) {
        PLAYER_DATA& f = TestFighter(index, side);
        Kdx6Frame& frame = patterns_.AddFrame(index, 10);
        TestPatterns::AddBox(frame.hurtBoxes, 0, {-20, -100, 20, 0, 0});
        TestPatterns::AddBox(frame.hurtBoxes, 1, {-20, -100, 20, 0, 0});
        f.motionList = patterns_.List();
        f.anim.action = index;
        f.anim.frame = 0;
        f.frameRecord = &frame;
        f.frameData = frame.as.get();
        f.posX = x * 128;
        f.muki = left ? 1 : 0;
        return f;
    }

    // Gives the fighter's frame an attack box and an attack record with the
    // hit conditions and flag byte; one hit left.
    static Kdx6AtRecord& Attack(PLAYER_DATA& f, Kdx6Box box, uint32_t conditions = 0, uint8_t flags = 0) {
        Kdx6Frame& frame = const_cast<Kdx6Frame&>(*f.frameRecord);
        size_t slot = 0;
        while (frame.attackBoxes[slot]) ++slot;
        TestPatterns::AddBox(frame.attackBoxes, slot, box);
        if (!frame.at) frame.at = std::make_unique<Kdx6AtRecord>();
        frame.at->guard = conditions;
        frame.at->kk = flags;
        f.remainingHits = 1;
        return *frame.at;
    }

    static void SetPosture(PLAYER_DATA& f, uint8_t posture) { const_cast<Kdx6AsRecord*>(f.frameData)->ss = posture; }

    TestPatterns patterns_;
};

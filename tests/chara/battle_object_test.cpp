/*
 * Exercises battle objects from construction through set-up, reset and teardown, along with the
 * links between them, attack serials, facing and the input latch. Most tests work on entries of
 * the shared fighter and effect pools, which the fixture puts back before and after each test.
 * Where a test needs to see a call leave the objects, it puts a small hook into
 * g_BtlObjectServices, and the hook reports through the counters at the top. The fixture empties
 * that service table too, so a test installs its own hooks, and does so before the calls it
 * counts.
 */
#include "chara/objects/battle_object.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle_object_fixture.h"
#include "chara/effects/after_images.h"
#include "chara/state/battle_setup.h"
#include "sprite/chara_data_set.h"

namespace {

// The hooks below capture nothing, so they report through these variables. They outlive a single
// test, which is why SetUp has to clear them.
int g_takenBack = 0;
CHARA_DATA* g_lastTakenBack = nullptr;
int g_gaugeResets = 0;
int g_lifeChanges = 0;
int32_t g_lifeAmount = 0;
int g_motionRefreshes = 0;
int g_scriptReleases = 0;
int g_tableReleases = 0;


class BattleObjectLifeTest : public BattleObjectTest {
protected:
    void SetUp() override {
        // The base reset comes first. It empties the service table before it touches the pools, so
        // a hook cannot count the resets made here, and the counters start from zero afterwards.
        BattleObjectTest::SetUp();
        g_takenBack = g_gaugeResets = g_lifeChanges = g_motionRefreshes = g_scriptReleases = g_tableReleases = 0;
        g_lastTakenBack = nullptr;
        g_lifeAmount = 0;
    }
};

std::vector<uint8_t> AfterImageBytes(const AfterImageState& record) {
    // The buffer is made for a full trail, the head plus kAfterImageCapacity images, and then cut
    // to the size the writer returns. Two records therefore compare by length as well as by
    // content.
    std::vector<uint8_t> bytes(kAfterImageSnapshotHead + kAfterImageCapacity * kAfterImageSnapshotImage);
    bytes.resize(Afterimage_SnapshotWrite(record, bytes.data(), bytes.size()));
    return bytes;
}

// Brings a fighter into play as the battle set-up does.
PLAYER_DATA& SetUpFighter(int32_t index, uint8_t side) {
    BtlCharaInitParam param;
    param.playerNo = uint8_t(index);
    param.side = side;
    param.humanPlayer = 1;
    param.life = 10000;
    PLAYER_DATA& fighter = g_BtlPlayerPool[index];
    // ApplyTo is what puts the fighter in use and makes it its own owner. Tests that depend on an
    // owner start here and lose it again at the first Reset.
    param.ApplyTo(fighter);
    return fighter;
}


TEST(BattleObjectConstruction, NewObjectsStartFromTheirDefaults) {
    PL_EFFECT effect;
    EXPECT_EQ(effect.inUse, 0);
    EXPECT_EQ(effect.gauge.maximum, 10000);
    EXPECT_EQ(effect.tintColor, 0xFFFFFFFFu);
    EXPECT_EQ(effect.anim.links[0], -1);
    EXPECT_EQ(effect.anim.links[1], -1);
    EXPECT_EQ(effect.anim.scale, 128);
    EXPECT_EQ(effect.keyState.current, 0u);
    // A cleared key state is not all zero: current is 0, while pressed and released start with
    // their top byte full. The reset test expects the same value for pressed.
    EXPECT_EQ(effect.keyState.pressed, 0xFF000000u);
    EXPECT_EQ(effect.keyStateRaw.released, 0xFF000000u);
    EXPECT_TRUE(effect.move.mvName.empty());
    EXPECT_EQ(effect.GetSelf(), &effect);
    EXPECT_EQ(effect.GetObjectKind(), kObjectKindEffect);

    PLAYER_DATA fighter;
    EXPECT_EQ(fighter.selfLink, &fighter);
    EXPECT_EQ(fighter.afterImage.owner, &fighter);
    EXPECT_EQ(fighter.afterImage.mode, -1);
    // The image list is empty but has its room reserved up front. The check is for at least the
    // capacity, since a vector may reserve more than it was asked for.
    EXPECT_GE(fighter.afterImage.images.capacity(), size_t(kAfterImageCapacity));
    EXPECT_GE(fighter.skillNames.Room(), 32u);
    EXPECT_GE(fighter.skillPatSets.Room(), 32u);
    EXPECT_EQ(fighter.inputHistory.entries.size(), size_t(kInputHistoryLength));
    EXPECT_EQ(fighter.statusRecord, nullptr);
    EXPECT_EQ(fighter.auraEffect, nullptr);
    EXPECT_EQ(fighter.GetObjectKind(), kObjectKindPlayer);
}

TEST_F(BattleObjectLifeTest, FreedEffectHasNoOwnerAndIsNotLive) {
    g_BtlObjectServices.effectTakeBack = [](PL_EFFECT& effect) {
        ++g_takenBack;
        g_lastTakenBack = &effect;
    };
    PLAYER_DATA& fighter = SetUpFighter(0, 0);
    PL_EFFECT& effect = g_BtlEffectPool[5];
    // This reset already runs the take-back hook once, although it prepares the effect for use. It
    // also has to come before the fields below are set, since a reset clears links and the in-use
    // mark.
    effect.Reset(254);
    effect.inUse = 1;
    effect.ownerPlayer = &fighter;
    effect.playerLink = &fighter;
    effect.effectClass = 7;
    EXPECT_EQ(effect.IsLive(), 1);

    effect.Reset(kObjectTypeFreed);
    EXPECT_EQ(effect.objectType, 255);
    // The owner read falls back to the player link, so a null answer shows that both ownerPlayer
    // and playerLink were cleared.
    EXPECT_EQ(effect.GetOwnerPlayer(), nullptr);
    EXPECT_EQ(effect.IsInUse(), 0);
    EXPECT_EQ(effect.IsLive(), 0);
    // The class goes from 7 back to 1, not to 0.
    EXPECT_EQ(effect.effectClass, 1);
    EXPECT_EQ(g_lastTakenBack, &effect);
    // Two calls: one for the reset to type 254 and one for the reset to the freed type.
    EXPECT_EQ(g_takenBack, 2);
    // The abstract record counts every object as live.
    EXPECT_EQ(effect.CHARA_DATA::IsLive(), 1);
}

TEST_F(BattleObjectLifeTest, SetUpTakesAFighterIntoTheBattle) {
    g_BtlObjectServices.gaugeChangeLife = [](BtlPcGauge&, int32_t amount, int32_t direction, int32_t) {
        ++g_lifeChanges;
        // The direction is folded into the sign, so the single value 2500 checked below shows both
        // the amount and that it was added.
        g_lifeAmount = direction == kGaugeAdd ? amount : -amount;
        return amount;
    };
    g_BtlObjectServices.refreshMotion = [](CHARA_DATA&) { ++g_motionRefreshes; };

    PLAYER_DATA& fighter = g_BtlPlayerPool[3];
    BtlCharaInitParam param;
    param.playerNo = 3;
    param.side = 1;
    param.humanPlayer = 0;
    param.charaNo = 4;
    param.colorNo = 2;
    param.life = 9000;
    param.gaugeStart = 2500;
    param.seType = 6;
    param.ApplyTo(fighter);

    EXPECT_EQ(fighter.inUse, 1);
    EXPECT_EQ(fighter.objectType, kObjectTypeFighter);
    EXPECT_EQ(fighter.playerNo, 3);
    EXPECT_EQ(fighter.playerNoCopy, 3);
    EXPECT_EQ(fighter.side, 1);
    EXPECT_EQ(fighter.isCpu, 1);
    EXPECT_EQ(fighter.hp, 9000);
    EXPECT_EQ(fighter.hpMax, 9000);
    EXPECT_EQ(fighter.drawPrio, 128);
    EXPECT_EQ(fighter.ownerPlayer, &fighter);
    EXPECT_EQ(fighter.scaleX, 1.0f);
    EXPECT_EQ(fighter.seType, 6);
    // The starting gauge of 2500 arrives through the service in one call.
    EXPECT_EQ(g_lifeChanges, 1);
    EXPECT_EQ(g_lifeAmount, 2500);
    EXPECT_EQ(g_motionRefreshes, 0);  // no data set, no motion

    // A data set's patterns become the fighter's motion list.
    Kdx6PatternList patterns;
    CCharaDataSet dataSet;
    // The fighter will point at these two locals. The fixture's reset sets both pointers back to
    // null after the test.
    dataSet.data.patterns = &patterns;
    param.dataSet = &dataSet;
    param.ApplyTo(fighter);
    EXPECT_EQ(fighter.dataSet, &dataSet);
    EXPECT_EQ(fighter.motionList, &patterns);
    EXPECT_EQ(g_motionRefreshes, 1);
}

TEST_F(BattleObjectLifeTest, FighterResetClearsRoundStateAndKeepsWhatItOwns) {
    // The fields below are given values that differ from what a reset leaves. A field that the
    // reset skipped would then show up as its old value.
    PLAYER_DATA& fighter = SetUpFighter(0, 0);
    fighter.statusRecord = std::make_unique<CharaStatusData>();
    fighter.auraEffect = std::make_unique<BtlAura>();
    fighter.auraEffect->mode = 3;
    fighter.auraEffect->period = 20;
    fighter.pairA = 5;
    fighter.pairB = 6;
    fighter.comboLimitLevel = 4;
    fighter.playerWords[3] = 9;
    fighter.afterImage.mode = 1;
    fighter.afterImage.interval = 2;
    fighter.afterImage.blend = 2;
    fighter.afterImage.colour = 0xFF00FF00u;
    fighter.afterImage.life = 18;
    fighter.afterImage.counter = 40;
    fighter.afterImage.images.resize(3);
    fighter.gauge.comboLatch = 1;
    fighter.gauge.comboLatchCount = 4;
    fighter.gauge.boundLimit = 3;
    fighter.cmdInfo[1].commands[1][4] = 8;
    fighter.pp[63] = 1;
    fighter.movePickCount = 2;
    fighter.movePicks[1][0] = 'x';
    fighter.keyState.current = 0x06000003;
    fighter.tintColor = 0x12345678;
    fighter.extendedEffectDrawing = 0;
    // The address is only compared with null below; the test never reads through it.
    fighter.moveList = reinterpret_cast<CBtlMoveList*>(0x3000);

    fighter.Reset(kObjectTypeFighter);
    EXPECT_EQ(fighter.inUse, 0);
    EXPECT_EQ(fighter.ownerPlayer, nullptr);
    // pairA was set to 5 and pairB to 6 directly, and the getter that reads them now gives 0 for
    // both.
    EXPECT_EQ(fighter.GetPairValue().a, 0);
    EXPECT_EQ(fighter.GetPairValue().b, 0);
    EXPECT_EQ(fighter.comboLimitLevel, -1);
    EXPECT_EQ(fighter.playerWords[3], -1);
    // The after-image record is a new fighter's, to the byte the battle state
    // keeps: a trail's settings left from an earlier battle would make the
    // next one play back unlike its recording.
    const PLAYER_DATA fresh;
    // Comparing the serialized bytes covers what the snapshot writer stores, so a setting it
    // writes is checked even if no line here names it.
    EXPECT_EQ(AfterImageBytes(fighter.afterImage), AfterImageBytes(fresh.afterImage));
    EXPECT_EQ(fighter.afterImage.mode, -1);
    EXPECT_TRUE(fighter.afterImage.images.empty());
    // Nothing of the gauge's latch or limits outlives the reset, with or
    // without a gauge reset hook.
    EXPECT_EQ(fighter.gauge.comboLatch, 0);
    EXPECT_EQ(fighter.gauge.comboLatchCount, 0);
    EXPECT_EQ(fighter.gauge.boundLimit, 0);
    // The aura object itself is kept and only its contents go back to their defaults: mode from 3
    // to -1, period from 20 to 60.
    EXPECT_EQ(fighter.auraEffect->mode, -1);
    EXPECT_EQ(fighter.auraEffect->period, 60);
    for (const CBtlCmdInfo& info : fighter.cmdInfo) {
        // The first entry of a command row is -1 when cleared and the later ones are 0, so the 8
        // stored at [1][4] has to come back as 0.
        EXPECT_EQ(info.commands[0][0], -1);
        EXPECT_EQ(info.commands[1][0], -1);
        EXPECT_EQ(info.commands[1][4], 0);
    }
    EXPECT_EQ(fighter.pp[63], 0);
    EXPECT_EQ(fighter.movePickCount, 0);
    EXPECT_EQ(fighter.movePicks[1][0], '\0');
    EXPECT_EQ(fighter.seType, -1);
    EXPECT_EQ(fighter.positionBufferFlag, 1);
    // The room for at least 32 names that a new fighter starts with is given up by a reset.
    EXPECT_EQ(fighter.skillNames.Room(), 0u);
    EXPECT_EQ(fighter.keyState.current, 0u);
    EXPECT_EQ(fighter.keyState.pressed, 0xFF000000u);
    EXPECT_EQ(fighter.tintColor, 0xFFFFFFFFu);
    EXPECT_EQ(fighter.extendedEffectDrawing, 1);
    EXPECT_EQ(fighter.rootFlag, 1);
    // A reset leaves the scale at 0. It is the set-up that makes it 1, so a fighter that was only
    // reset still has no size.
    EXPECT_EQ(fighter.scaleX, 0.0f);
    // Owned objects and script lists outlive a reset.
    EXPECT_NE(fighter.statusRecord, nullptr);
    EXPECT_NE(fighter.auraEffect, nullptr);
    EXPECT_NE(fighter.moveList, nullptr);
}

TEST_F(BattleObjectLifeTest, ResetCopiesGaugeParametersOnlyWhileTheObjectHasAnOwner) {
    // The hook wipes the whole gauge, as a round reset may. The status values must be copied after
    // it runs; copied before, they would be lost and the maximum would read 10000 instead of
    // 20000.
    g_BtlObjectServices.gaugeResetRound = [](BtlPcGauge& gauge) {
        ++g_gaugeResets;
        gauge = BtlPcGauge{};
    };
    PLAYER_DATA& fighter = SetUpFighter(1, 1);
    auto status = std::make_unique<CharaStatusData>();
    // Each source field gets its own number, so two values copied into each other's place would
    // fail the check. The first goes to the gauge's maximum, the other six to params in this
    // order.
    status->reserved20000 = 20000;
    status->reserved100 = 100;
    status->Liberate_Minus = 11;
    status->OverLiberate_Minus = 12;
    status->Liberate_SpMinusVal = 13;
    status->Liberate_SpMinusVal_AMO = 14;
    status->Liberate_SpMinusVal_DangerAMO = 15;
    fighter.statusRecord = std::move(status);

    fighter.Reset(kObjectTypeFighter);
    EXPECT_EQ(fighter.gauge.maximum, 20000);
    const int32_t expected[6] = {100, 11, 12, 13, 14, 15};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(fighter.gauge.params[i], expected[i]) << i;

    // The reset cleared the owner, so the next reset has nothing to copy.
    fighter.Reset(kObjectTypeFighter);
    // The fighter still holds its status record here. The copy depends on the owner link, not on
    // the record being present.
    EXPECT_EQ(fighter.gauge.maximum, 10000);
    EXPECT_EQ(fighter.gauge.params[0], 0);
    EXPECT_GE(g_gaugeResets, 2);
}

TEST_F(BattleObjectLifeTest, StatusRecordAndRootFollowTheLinks) {
    PLAYER_DATA& fighter = SetUpFighter(0, 0);
    fighter.statusRecord = std::make_unique<CharaStatusData>();
    PL_EFFECT& effect = g_BtlEffectPool[0];
    PL_EFFECT& child = g_BtlEffectPool[1];

    // Without links the status and owner reads answer null, while GetPlayerOrSelf and GetRoot
    // answer the object itself.
    EXPECT_EQ(effect.GetStatusRecord(), nullptr);
    EXPECT_EQ(effect.GetOwnerPlayer(), nullptr);
    EXPECT_EQ(effect.GetPlayerOrSelf(), &effect);
    EXPECT_EQ(effect.GetRoot(), &effect);

    effect.playerLink = &fighter;
    effect.rootLink = &fighter;
    child.parentLink = &effect;
    child.rootLink = &fighter;
    EXPECT_EQ(effect.GetStatusRecord(), fighter.statusRecord.get());
    EXPECT_EQ(effect.GetOwnerPlayer(), &fighter);
    EXPECT_EQ(effect.GetPlayerOrSelf(), &fighter);
    EXPECT_EQ(child.GetRoot(), &fighter);
    EXPECT_EQ(fighter.GetStatusRecord(), fighter.statusRecord.get());

    // An own owner comes first for the owner read; the status record follows
    // the player link.
    PLAYER_DATA& other = SetUpFighter(1, 1);
    // The owner and the player link now name different fighters, which is the only way to tell
    // which of the two each getter follows.
    effect.ownerPlayer = &other;
    EXPECT_EQ(effect.GetOwnerPlayer(), &other);
    EXPECT_EQ(effect.GetStatusRecord(), fighter.statusRecord.get());
}

TEST_F(BattleObjectLifeTest, ResetCutsTheObjectsLinksAndItsChildrenForgetIt) {
    PLAYER_DATA& fighter = SetUpFighter(0, 0);
    PL_EFFECT& creator = g_BtlEffectPool[10];
    PL_EFFECT& first = g_BtlEffectPool[11];
    PL_EFFECT& second = g_BtlEffectPool[12];
    creator.lastDamageLink = creator.lastCatchLink = creator.lastHitLink = &fighter;
    creator.captureLink = creator.playerLink = creator.parentLink = creator.rootLink = &fighter;
    // The list has a gap: three slots, two of them filled, and myObjectCount is 2. A loop that
    // stopped at the count would see slots 0 and 1 and leave second, in slot 2, pointing at its
    // creator. The reset has to cover the whole list and pass over the null.
    creator.myObjects = {&first, nullptr, &second};
    creator.myObjectCount = 2;
    first.parentLink = second.parentLink = &creator;

    creator.Reset(kObjectTypeFreed);
    EXPECT_EQ(creator.lastDamageLink, nullptr);
    EXPECT_EQ(creator.lastCatchLink, nullptr);
    EXPECT_EQ(creator.lastHitLink, nullptr);
    EXPECT_EQ(creator.captureLink, nullptr);
    EXPECT_EQ(creator.playerLink, nullptr);
    EXPECT_EQ(creator.parentLink, nullptr);
    // The root link was the fighter. Once it is cut, the object is its own root again.
    EXPECT_EQ(creator.GetRoot(), &creator);
    EXPECT_EQ(creator.rootFlag, 1);
    EXPECT_EQ(creator.myObjectCount, 0);
    EXPECT_TRUE(creator.myObjects.empty());
    EXPECT_EQ(first.parentLink, nullptr);
    EXPECT_EQ(second.parentLink, nullptr);
}

TEST_F(BattleObjectLifeTest, PairValuesBelongToFightersOnly) {
    PLAYER_DATA& fighter = g_BtlPlayerPool[0];
    fighter.SetPairValue({3, -4});
    EXPECT_EQ(fighter.GetPairValue().a, 3);
    EXPECT_EQ(fighter.GetPairValue().b, -4);
    fighter.ClearPairValue();
    EXPECT_EQ(fighter.GetPairValue().a, 0);

    PL_EFFECT& effect = g_BtlEffectPool[0];
    // Setting a pair on an effect is accepted but stores nothing, and the getter keeps answering 0
    // for both halves.
    effect.SetPairValue({3, -4});
    EXPECT_EQ(effect.GetPairValue().a, 0);
    EXPECT_EQ(effect.GetPairValue().b, 0);
}

TEST_F(BattleObjectLifeTest, EffectHitQueriesGoToHitResolution) {
    HitAttributeRequest request{1, 0};
    PL_EFFECT& effect = g_BtlEffectPool[0];
    // With no hook installed an effect's query answers 0, and so does a fighter's.
    EXPECT_EQ(effect.QueryHitAttribute(request), 0);
    EXPECT_EQ(g_BtlPlayerPool[0].QueryHitAttribute(request), 0);

    // The hook changes both arguments. The checks after it show that the query hands over the
    // caller's own request and effect rather than copies, and that an effect can go out of use
    // during its own query.
    g_BtlObjectServices.effectQueryHitAttribute = [](PL_EFFECT& e, HitAttributeRequest& r) {
        r.marked = 1;
        e.inUse = 0;
        return int32_t(0);
    };
    effect.inUse = 1;
    EXPECT_EQ(effect.QueryHitAttribute(request), 0);
    EXPECT_EQ(request.marked, 1);
    EXPECT_EQ(effect.inUse, 0);
}

TEST_F(BattleObjectLifeTest, TeardownFreesOwnedObjectsAndHandsBackTheScripts) {
    g_BtlObjectServices.releasePlayerScripts = [](PLAYER_DATA&) { ++g_scriptReleases; };
    g_BtlObjectServices.releaseMoveNameTable = [](MoveNameTable*) { ++g_tableReleases; };
    int token = 0;
    {
        PLAYER_DATA fighter;
        fighter.statusRecord = std::make_unique<CharaStatusData>();
        fighter.auraEffect = std::make_unique<BtlAura>();
        // The address of token only makes the pointer non-null; the hook counts the release
        // without reading the table.
        fighter.moveNameTable = reinterpret_cast<MoveNameTable*>(&token);
        fighter.ReleaseOwned();
        EXPECT_EQ(fighter.statusRecord, nullptr);
        EXPECT_EQ(fighter.auraEffect, nullptr);
        EXPECT_EQ(fighter.moveNameTable, nullptr);
        EXPECT_EQ(g_tableReleases, 1);
        EXPECT_EQ(g_scriptReleases, 1);
        // A fresh record is given to the fighter after the release, so the destructor at the end
        // of this block again has something to free.
        fighter.statusRecord = std::make_unique<CharaStatusData>();
    }
    // The destructor tears down again; the table was already gone.
    EXPECT_EQ(g_scriptReleases, 2);
    // The table pointer was set to null by the first release, so the second teardown does not hand
    // it back twice. The script hook has no such condition and counts both.
    EXPECT_EQ(g_tableReleases, 1);
}

TEST_F(BattleObjectLifeTest, AttackSerialsSkipZeroWhenTheCounterWraps) {
    CHARA_DATA& object = g_BtlPlayerPool[0];
    EXPECT_EQ(g_BtlAttackSerialCounter, 1);
    // The object takes the counter's present value, and the length 12 goes into the timer, the
    // length and the byte field alike.
    Chara_SetAttackSerial(object, 12);
    EXPECT_EQ(object.attackSerial, 1);
    EXPECT_EQ(object.attackSerialTimer, 12);
    EXPECT_EQ(object.attackSerialLen, 12);
    EXPECT_EQ(object.attackSerialByte, 12);

    // The last 16-bit value is still handed out. The step after it would be 65536, which wraps to
    // 0; 0 is skipped, so the next object gets 1 and the counter stands at 2.
    g_BtlAttackSerialCounter = 65535;
    Chara_SetAttackSerial(object, 5);
    EXPECT_EQ(object.attackSerial, 65535);
    Chara_SetAttackSerial(object, 5);
    EXPECT_EQ(object.attackSerial, 1);

    // A zero length takes no serial.
    Chara_SetAttackSerial(object, 0);
    EXPECT_EQ(object.attackSerial, 1);
    // A zero length ends the timer but leaves the old serial in place, and the counter stays at 2.
    EXPECT_EQ(object.attackSerialTimer, 0);
    EXPECT_EQ(g_BtlAttackSerialCounter, 2);
}

TEST_F(BattleObjectLifeTest, FacingChangesMirrorTheKeysAndSetTheTurnDelay) {
    CHARA_DATA& object = g_BtlPlayerPool[0];
    // The top byte holds the direction as on a number pad. Mirroring swaps 6 with 4 and 3 with 1,
    // and the button bits below stay as they are: 0x06000001 becomes 0x04000001.
    object.keyState.current = 0x06000001;  // forward, one button
    object.keyStateRaw.current = 0x03000000;

    EXPECT_EQ(Chara_SetMuki(object, 1, 1), 1);
    EXPECT_EQ(object.muki, 1);
    EXPECT_EQ(object.mukiNext, 1);
    // A fresh turn, the last argument 1, starts the delay from 0. The later call passes 0 and gets
    // 200.
    EXPECT_EQ(object.turnDelay, 0);
    EXPECT_EQ(object.keyState.current, 0x04000001u);
    EXPECT_EQ(object.keyStateRaw.current, 0x01000000u);

    // The current facing again changes nothing.
    object.turnDelay = 17;
    EXPECT_EQ(Chara_SetMuki(object, 1, 1), 0);
    EXPECT_EQ(object.turnDelay, 17);
    EXPECT_EQ(object.keyState.current, 0x04000001u);

    // A negative request turns to the other side; without a fresh turn the
    // delay is already over.
    EXPECT_EQ(Chara_SetMuki(object, -1, 0), 1);
    // Side 1 was current, so -1 gives 0. The direction goes from 4 back to 6 with it.
    EXPECT_EQ(object.muki, 0);
    EXPECT_EQ(object.turnDelay, 200);
    EXPECT_EQ(object.keyState.current, 0x06000001u);
}

TEST_F(BattleObjectLifeTest, InputLatchPassesPressesOnlyWhileSetOrLockedOpen) {
    CHARA_DATA& object = g_BtlPlayerPool[0];
    struct Step {
        int32_t lock;
        int32_t pressed;
        int32_t result;
        uint8_t latchAfter;
    };
    // The latch carries over from row to row, so the order matters. After each step it is the
    // inverse of pressed. The result is pressed when the latch was set or the lock is 2, and the
    // inverse otherwise: in the last row the latch is clear and nothing is pressed, which would
    // give 1 without the lock but gives 0 with it.
    const Step steps[] = {
        {0, 1, 0, 0},  // latch clear: the inverse
        {0, 0, 1, 1},
        {0, 1, 1, 0},  // latch set: passed through
        {2, 1, 1, 0},  // lock 2 passes presses through
        {2, 0, 0, 1},
    };
    for (const Step& step : steps) {
        g_BtlControlLock = step.lock;
        EXPECT_EQ(Chara_InputLatchStep(object, step.pressed), step.result);
        EXPECT_EQ(object.firstHitLatch, step.latchAfter);
    }
}

}  // namespace

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "battle_object_fixture.h"
#include "chara/objects/object_snapshot.h"
#include "chara/objects/player_snapshot.h"
#include "script/skill_command_list.h"

namespace {

using Bytes = std::vector<uint8_t>;

class Random {
public:
    explicit Random(uint32_t seed) : engine_(seed) {}

    int32_t Int(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(engine_); }
    uint32_t Word() { return uint32_t(engine_()); }
    bool Chance() { return Int(0, 1) == 1; }
    // Any value of the field's type, and often 0 so that the short forms of
    // the records are taken too.
    template <typename T>
    void Fill(T& value) {
        value = Int(0, 3) == 0 ? T(0) : T(Word());
    }
    template <typename T, size_t N>
    void Fill(T (&values)[N]) {
        for (T& value : values) Fill(value);
    }
    std::string Text() { return std::string(size_t(Int(0, 12)), char('a' + Int(0, 25))); }
    CHARA_DATA* Link() {
        if (Int(0, 2) == 0) return nullptr;
        return BtlObj_FromHandle(BtlObjHandle(Int(1, int32_t(kBtlObjHandleLast))));
    }
    PLAYER_DATA* Fighter() {
        return Chance() ? nullptr : static_cast<PLAYER_DATA*>(BtlObj_FromHandle(BtlObjHandle(Int(1, 13))));
    }

private:
    std::mt19937 engine_;
};

template <typename Slot>
void FillSlot(Random& r, Slot& slot) {
    r.Fill(slot.value);
    r.Fill(slot.param);
    r.Fill(slot.option);
    r.Fill(slot.time);
}

void FillVector(Random& r, ObjVector& v) {
    for (int32_t* word : {&v.x, &v.xAdd, &v.y, &v.yAdd, &v.lastX, &v.lastY}) r.Fill(*word);
}

void FillRequest(Random& r, MvChangeRequest& m) {
    m.mvName = r.Text();
    for (int32_t* word : {&m.cmdNumber, &m.cmdParam, &m.priority, &m.finalizeState, &m.finalizeCode, &m.deleteFlag,
                          &m.changeWord, &m.sparkDisableAttack, &m.sparkDisableMove, &m.mvAction})
        r.Fill(*word);
    r.Fill(m.moveCodeEx);
}

// Every field the object block holds, listed here apart from the snapshot
// code so that a field it forgets shows.
void FillObject(Random& r, CHARA_DATA& o) {
    for (uint8_t* byte :
         {&o.playerNo, &o.charaNo, &o.isCpu, &o.playerNoCopy, &o.colorNo, &o.setupByte, &o.drawType, &o.hasAttackBox,
          &o.hasHurtBox, &o.posByte, &o.pinchFlag, &o.hpByte, &o.commandDelayMode, &o.commandDelay, &o.delayByte,
          &o.moveAllowed, &o.blastNg1, &o.guardStatus, &o.hitByte3, &o.guardSp, &o.guardSpSuccess, &o.vguardTime,
          &o.pendingHitStop, &o.outOfPlay, &o.wallCount, &o.captureCount, &o.hitLimitCancel, &o.firstHitLatch,
          &o.convertCount, &o.hitByte14, &o.attackSerialTimer, &o.attackSerialLen, &o.attackSerialByte, &o.counterHit,
          &o.stateByte, &o.recoverTiming, &o.hoseiMin, &o.hoseiBaseMin, &o.jointFlag, &o.rootFlag, &o.side,
          &o.sideByte, &o.tugLimit, &o.hitStopFlag, &o.muki, &o.mukiNext, &o.mukiLast, &o.turnDelay, &o.landedFlag,
          &o.landRecoverFlag, &o.guardPlusFlag, &o.animStepCount, &o.updateCallCount, &o.captureState,
          &o.hitStatusByte, &o.layerMask, &o.flashType, &o.tintType})
        r.Fill(*byte);
    for (int32_t* word :
         {&o.controlType, &o.posX, &o.posY, &o.posZ, &o.originX, &o.originY, &o.hp, &o.hpMax, &o.hpRecover,
          &o.cameraShiftX, &o.cameraShiftY, &o.lastPushX, &o.drawOrder, &o.skillLv, &o.teamId, &o.rotCenterX,
          &o.rotCenterY, &o.angle, &o.frameCounter, &o.hitCheckMvFlag, &o.tutoMvFlag, &o.recoverMvFlags,
          &o.otherPalette, &o.paletteSlot, &o.pairWord, &o.extendedEffectDrawing, &o.objectType, &o.effectClass,
          &o.moveX, &o.moveY, &o.contactCount, &o.hitPosX, &o.hitPosY, &o.myObjectCount, &o.atkCatchFlags,
          &o.atkCatchSuccess, &o.spUseReserved})
        r.Fill(*word);
    for (uint32_t* word : {&o.hitStatus, &o.hitStatusLatest, &o.objectFlags, &o.procFlags, &o.existFlags,
                           &o.statusMask, &o.flashColor, &o.tintColor})
        r.Fill(*word);
    for (uint16_t* half : {&o.tobiEndFlag, &o.hitStatusTimer, &o.drawPrioKind, &o.hitStop, &o.attackSerial,
                           &o.dashCheck, &o.dashCheck2, &o.stateTimer, &o.stateTimer2, &o.stopTimeId, &o.reuseSerial})
        r.Fill(*half);
    for (int16_t* half : {&o.speedLimitX, &o.drawPrio, &o.hitStopByte, &o.ukemiTime, &o.ukemiTime2, &o.flashTime,
                          &o.flashTime2, &o.flashInTime, &o.tintTime, &o.tintTime2, &o.tintInTime})
        r.Fill(*half);
    r.Fill(o.statusBytes);
    r.Fill(o.mutekiTimers);
    r.Fill(o.stateBytes2);
    r.Fill(o.recoverBytes);
    r.Fill(o.hitBytes);
    r.Fill(o.lp);
    r.Fill(o.lpEx);
    r.Fill(o.startCorrect);
    r.Fill(o.airBytes);
    r.Fill(o.stateWords);
    r.Fill(o.attrBytes);
    o.scaleX = float(r.Int(-4000, 4000)) / 1000.0f;
    o.scaleY = float(r.Int(-4000, 4000)) / 7.0f;
    for (CHARA_DATA** link : {&o.lastDamageLink, &o.lastCatchLink, &o.lastHitLink, &o.captureLink, &o.playerLink,
                              &o.parentLink, &o.rootLink})
        *link = r.Link();
    o.ownerPlayer = r.Fighter();
    for (ReactionRecord* reaction : {&o.boundPending, &o.boundNext})
        for (int32_t* word : {&reaction->active, &reaction->framesLeft, &reaction->stepFrames, &reaction->framesInStep,
                              &reaction->framesInReaction, &reaction->kind, &reaction->vectorSet, &reaction->step,
                              &reaction->motion, &reaction->guardReaction, &reaction->endMark, &reaction->flip,
                              &reaction->hitFlags})
            r.Fill(*word);
    for (ObjVector* vector : {&o.speed, &o.pushVector, &o.accelVector, &o.extraVector, &o.extraAccel})
        FillVector(r, *vector);
    for (TimedFlagSlot* slot :
         {&o.moveableFlag, &o.moveableFlagB, &o.asPosStatusFlag, &o.captureHitFlag, &o.noHoseiFlag, &o.noHoseiHitFlag,
          &o.noUkemiTimeLimitFlag, &o.hpSourceDamMode, &o.virtualGuardFlag, &o.aliveFlag, &o.counterHitFlag,
          &o.partnerFlag, &o.forceUkemiTimeLimitFlag, &o.superArmorFlag, &o.kasanariValue, &o.drawAlpha,
          &o.invAtkFlag, &o.invDefFlag})
        FillSlot(r, *slot);
    for (TimedValueSlot* slot : {&o.hitCheckFlag[0], &o.hitCheckFlag[1], &o.sousaiFlag, &o.vsValue, &o.vsAtkValue,
                                 &o.vsDefValue, &o.asFlag, &o.atkGuardFlag, &o.chipDamStatus})
        FillSlot(r, *slot);
    FillSlot(r, o.asStatusFlag);
    FillSlot(r, o.atkCatch);
    for (ContactEntry& contact : o.contacts) {
        contact.object = r.Link();
        for (int32_t* word : {&contact.value, &contact.rect.left, &contact.rect.top, &contact.rect.right,
                              &contact.rect.bottom})
            r.Fill(*word);
    }
    FillRequest(r, o.move);
    FillRequest(r, o.nextMove);
    o.changeMove.mvName = r.Text();
    r.Fill(o.changeMove.moveCodeEx);
    for (int32_t* word : {&o.changeMove.cmdNumber, &o.changeMove.cmdParam, &o.changeMove.sparkDisableAttack,
                          &o.changeMove.sparkDisableMove, &o.changeMove.mvAction})
        r.Fill(*word);
    CharaAnimState& a = o.anim;
    for (int32_t* word : {&a.action, &a.frame, &a.links[0], &a.links[1], &a.frameTime, &a.holdTime, &a.serial,
                          &a.scale, &a.accumulator, &a.loopCounter})
        r.Fill(*word);
    BtlPcGauge& g = o.gauge;
    r.Fill(g.params);
    for (int32_t* word : {&g.maximum, &g.comboLimit, &g.boundLimit, &g.boundLimitTime, &g.boundLimitLatch,
                          &g.comboLatch, &g.comboLatchCount})
        r.Fill(*word);
    o.myObjects.resize(size_t(r.Int(0, 5)));
    for (CHARA_DATA*& entry : o.myObjects) entry = r.Link();
    for (KeyStateRecord* key : {&o.keyState, &o.keyStateRaw})
        for (uint32_t* word : {&key->current, &key->previous, &key->pressed, &key->released}) r.Fill(*word);
    for (ObjWave* wave : {&o.waveX, &o.waveY}) {
        wave->active = r.Chance() ? 1 : 0;
        for (int32_t* word : {&wave->amplitude, &wave->phase, &wave->period, &wave->lastDelta}) r.Fill(*word);
    }
    for (uint8_t* byte : {&o.hitValue, &o.commandLock, &o.damage.knockedDown, &o.remainingHits,
                          &o.remainingHitsStart, &o.meterCharges, &o.hitThisFrame, &o.guardMode})
        r.Fill(*byte);
    r.Fill(o.jumpParams);
    r.Fill(o.boundCorrectCount);
    r.Fill(o.armedSerial);
    r.Fill(o.hitCount);
    r.Fill(o.catchResult);
    r.Fill(o.reactionSecond);
    r.Fill(o.guardLock);
    o.linkedTarget = r.Link();
    for (TimedFlagSlot* slot : {&o.damage.hitScaling, &o.pushWeight}) FillSlot(r, *slot);
    for (TimedValueSlot* slot : {&o.attributeMask, &o.catchMask, &o.hitConditionOverride}) FillSlot(r, *slot);
}

void FillPlayer(Random& r, PLAYER_DATA& p) {
    FillObject(r, p);
    p.inUse = 1;
    for (int32_t* word : {&p.playerWord, &p.airSkill, &p.airSkillWord, &p.positionBufferFlag, &p.turnRequest,
                          &p.seType, &p.detectState, &p.detectState2, &p.reverseCorrect, &p.reverseCorrectTimer,
                          &p.astralSurgeMode, &p.pairA, &p.pairB, &p.roundStartType, &p.koFlag, &p.comboLimitLevel})
        r.Fill(*word);
    r.Fill(p.playerFlags);
    r.Fill(p.vecHitFlags);
    r.Fill(p.pp);
    r.Fill(p.playerWords);
    r.Fill(p.playerWords2);
    r.Fill(p.koWords);
    r.Fill(p.comboLimitBits);
    r.Fill(p.resultFlags);
    OwnerDamageState& d = p.damageOwner;
    for (int32_t* word : {&d.hitScalingPercent, &d.hitScalingWord, &d.latchKind, &d.latchValue, &d.latched})
        r.Fill(*word);
    r.Fill(d.holdCounters);
    r.Fill(p.movePickCount);
    for (auto& pick : p.movePicks) r.Fill(pick);
    p.movePickByte = r.Chance() ? 1 : 0;
    p.burstLock = r.Chance() ? 1 : 0;
    AfterImageState& images = p.afterImage;
    r.Fill(images.counter);
    r.Fill(images.mode);
    images.blend = uint16_t(r.Int(0, 255));
    r.Fill(images.colour);
    r.Fill(images.life);
    r.Fill(images.interval);
    images.images.resize(size_t(r.Int(0, 4)));
    for (AfterImageImage& image : images.images) {
        r.Fill(image.x);
        r.Fill(image.y);
        for (uint8_t* byte : {&image.facing, &image.blend, &image.palette}) r.Fill(*byte);
        for (int16_t* word : {&image.remaining, &image.mode, &image.life}) r.Fill(*word);
        r.Fill(image.colour);
        for (int16_t& word : image.anim) r.Fill(word);
    }
    if (r.Chance()) {
        p.auraEffect = std::make_unique<BtlAura>();
        BtlAura& aura = *p.auraEffect;
        for (int32_t* word : {&aura.mode, &aura.blend, &aura.maxCount, &aura.period, &aura.priority, &aura.front,
                              &aura.count, &aura.particleCount})
            r.Fill(*word);
        aura.baseScale = float(r.Int(0, 300)) / 100.0f;
        aura.scale = float(r.Int(0, 300)) / 100.0f;
        aura.phase = float(r.Int(0, 100)) / 100.0f;
        r.Fill(aura.colour);
        for (float* colour : {aura.startColour, aura.endColour, aura.charaColour})
            for (int32_t i = 0; i < 4; ++i) colour[i] = float(r.Int(0, 255)) / 255.0f;
    } else {
        p.auraEffect.reset();
    }
    p.skillNames.Clear();
    for (int32_t i = r.Int(0, 3); i > 0; --i) p.skillNames.Add(r.Text() + char('0' + i));
    p.skillPatSets.Clear();
    for (int32_t i = r.Int(0, 3); i > 0; --i) p.skillPatSets.Add({r.Word(), i});
    InputHistory& history = p.inputHistory;
    history.cursor = r.Int(0, kInputHistoryLength - 1);
    history.length = r.Int(0, kInputHistoryLength);
    for (InputHistoryEntry& entry : history.entries) {
        for (uint32_t* word : {&entry.state, &entry.pressed, &entry.released}) r.Fill(*word);
        r.Fill(entry.duration);
        r.Fill(entry.holdCounters);
    }
    for (CBtlCmdInfo& info : p.cmdInfo) {
        r.Fill(info.frame);
        r.Fill(info.commands[0]);
        r.Fill(info.commands[1]);
    }
    BtlMvFunc::MvStatus& s = p.moveStatus;
    for (int16_t* half : {&s.CharaNo, &s.CallCount, &s.FrameCallCount, &s.isUpdate, &s.isFrameUpdate, &s.DataPattern,
                          &s.DataFrame, &s.isLanding, &s.DataDelayVal, &s.DataDelay, &s.flags, &s.FrameID, &s.Param0,
                          &s.Param1, &s.Param2, &s.Param3})
        r.Fill(*half);
    r.Fill(s.MvCount);
    r.Fill(s.MvCountFrame);
    BtlMvFunc::MvHitStatus& h = p.mvStatusBF;
    for (int16_t* half : {&h.Type, &h.PosState, &h.isDown, &h.Count, &h.isFirstUpdate, &h.isCatchFlag, &h.isMoveable})
        r.Fill(*half);
    if (p.commandData) {
        p.commandData->directionCheckMode = r.Int(0, 2);
        r.Fill(p.commandData->directionCheckWord);
        r.Fill(p.commandData->spUseBuffer);
    }
}

constexpr int32_t kFighters = 3;  // slots 0 and 2 in use, 1 free
constexpr int32_t kEffects = 4;

// A random battle: fighters in slots 0 and 2 (the first with a skill command
// list), slot 1 free, four effect objects, a random attack serial counter.
void FillBattle(Random& r, CBtlSkillCommandList& commands) {
    g_BtlPlayerPool[0].commandData = &commands;
    for (int32_t i = 0; i < kFighters; ++i) {
        if (i == 1) {
            g_BtlPlayerPool[i].inUse = 0;
            continue;
        }
        FillPlayer(r, g_BtlPlayerPool[i]);
    }
    for (int32_t i = 0; i < kEffects; ++i) FillObject(r, g_BtlEffectPool[i]);
    r.Fill(g_BtlAttackSerialCounter);
}

// The fighter pool's block followed by the effect objects' blocks.
Bytes SaveBattle() {
    Bytes out(1 << 16);
    size_t used = BtlPlayerPool_Save(out.data(), out.size());
    EXPECT_NE(used, 0u);
    for (int32_t i = 0; i < kEffects; ++i) {
        const size_t n = CharaData_SaveBase(g_BtlEffectPool[i], out.data() + used, out.size() - used);
        EXPECT_NE(n, 0u);
        used += n;
    }
    out.resize(used);
    return out;
}

// Loads from a buffer of exactly the given bytes, so that a read past them
// is caught.
size_t LoadBattle(const Bytes& in) {
    const auto exact = std::make_unique<uint8_t[]>(in.size());
    if (!in.empty()) std::memcpy(exact.get(), in.data(), in.size());
    size_t used = BtlPlayerPool_Load(exact.get(), in.size());
    if (used == 0) return 0;
    for (int32_t i = 0; i < kEffects; ++i) {
        const size_t n = CharaData_LoadBase(g_BtlEffectPool[i], exact.get() + used, in.size() - used);
        if (n == 0) return 0;
        used += n;
    }
    return used;
}

class ObjectSnapshotTest : public BattleObjectTest {
protected:
    void TearDown() override {
        for (PLAYER_DATA& fighter : g_BtlPlayerPool) fighter.commandData = nullptr;
        BattleObjectTest::TearDown();
    }
    CBtlSkillCommandList commands_;
};

TEST_F(ObjectSnapshotTest, AFreeFighterSlotIsOneByteAndLoadingItOnlyClearsInUse) {
    PLAYER_DATA& fighter = g_BtlPlayerPool[4];
    uint8_t out[8] = {0xAA};
    EXPECT_EQ(CharaData_SerializeState(fighter, out, sizeof out), 1u);
    EXPECT_EQ(out[0], 0);

    TestFighter(4, 1).hp = 5000;
    EXPECT_EQ(CharaData_DeserializeState(fighter, out, 1), 1u);
    EXPECT_EQ(fighter.inUse, 0);
    EXPECT_EQ(fighter.hp, 5000);
}

size_t BlockSize(const CHARA_DATA& object) {
    uint8_t out[4096];
    return CharaData_SaveBase(object, out, sizeof out);
}

TEST_F(ObjectSnapshotTest, IdleRecordsTakeOneByteAndReadBackCleared) {
    PL_EFFECT& effect = g_BtlEffectPool[0];
    const size_t idle = BlockSize(effect);
    struct Case {
        const char* what;
        void (*set)(CHARA_DATA&);
        size_t extraBytes;
        bool (*cleared)(const CHARA_DATA&);
    };
    const Case cases[] = {
        {"a running flag slot", [](CHARA_DATA& o) { o.moveableFlag = {7, 8, 9, 10}; }, 10,
         [](const CHARA_DATA& o) { return o.moveableFlag.value == 0 && o.moveableFlag.param == 0 && o.moveableFlag.option == 0; }},
        {"a running value slot", [](CHARA_DATA& o) { o.sousaiFlag = {-7, 8, 9, 1}; }, 13,
         [](const CHARA_DATA& o) { return o.sousaiFlag.value == 0 && o.sousaiFlag.param == 0; }},
        {"a running status slot", [](CHARA_DATA& o) { o.asStatusFlag = {0x102, 8, 9, -1}; }, 11,
         [](const CHARA_DATA& o) { return o.asStatusFlag.value == 0 && o.asStatusFlag.option == 0; }},
        {"a moving vector", [](CHARA_DATA& o) { o.speed.yAdd = 1; }, 24,
         [](const CHARA_DATA& o) { return o.speed.lastX == 0 && o.speed.lastY == 0; }},
        {"an active oscillator", [](CHARA_DATA& o) { o.waveY.active = 1; }, 16,
         [](const CHARA_DATA& o) { return o.waveY.amplitude == 0 && o.waveY.period == 0; }},
    };
    for (const Case& c : cases) {
        effect.Reset(kObjectTypeFreed);
        c.set(effect);
        EXPECT_EQ(BlockSize(effect), idle + c.extraBytes) << c.what;
    }

    // Idle records: a slot with time 0 but other words set, a vector with
    // only its last two words set, an oscillator that is off.
    effect.Reset(kObjectTypeFreed);
    uint8_t idleBlock[4096];
    ASSERT_EQ(CharaData_SaveBase(effect, idleBlock, sizeof idleBlock), idle);
    for (const Case& c : cases) {
        c.set(effect);
        effect.moveableFlag.time = effect.sousaiFlag.time = effect.asStatusFlag.time = 0;
        effect.speed = {0, 0, 0, 0, 5, 6};
        effect.waveY = {0, 3, 4, 5, 6};
        EXPECT_EQ(BlockSize(effect), idle) << c.what;
        c.set(effect);
        effect.speed.lastX = effect.speed.lastY = 9;
        effect.waveY.amplitude = effect.waveY.period = 9;
        ASSERT_EQ(CharaData_LoadBase(effect, idleBlock, idle), idle);
        EXPECT_TRUE(c.cleared(effect)) << c.what;
    }
}

TEST_F(ObjectSnapshotTest, TheFixedPartHoldsItsFieldsAtTheirPlaces) {
    PLAYER_DATA& fighter = TestFighter(3, 1);
    fighter.playerNo = 0x11;
    fighter.hp = 0x01020304;
    fighter.attackSerial = 0xA1B2;
    g_BtlAttackSerialCounter = 0xC3D4;
    fighter.lastDamageLink = &g_BtlEffectPool[0];
    fighter.scaleX = 1.0f;
    fighter.captureState = 0x5A;
    fighter.boundPending.active = 0x0A0B0C0D;
    uint8_t out[4096];
    ASSERT_NE(CharaData_SaveBase(fighter, out, sizeof out), 0u);
    struct Field {
        size_t at;
        std::vector<uint8_t> bytes;
    };
    const Field fields[] = {
        {0, {0x11}},
        {36, {1, 2, 3, 4}},
        {107, {0xA1, 0xB2, 0xC3, 0xD4}},
        {249, {0, 0, 0, 14}},                // the first effect object's handle
        {301, {0x3F, 0x80, 0, 0}},           // 1.0
        {328, {0, 0, 0, 4}},                 // the fighter owns itself: slot 3
        {428, {0x5A, 0x0A, 0x0B, 0x0C, 0x0D}},  // the last fixed byte, then the variable part
    };
    for (const Field& field : fields)
        EXPECT_EQ(Bytes(out + field.at, out + field.at + field.bytes.size()), field.bytes) << "at " << field.at;
    EXPECT_EQ(kCharaBaseFixedBytes, 429u);
}

TEST_F(ObjectSnapshotTest, SaveChangeEverythingLoadSaveIsByteIdentical) {
    Random r(20261214);
    for (int32_t round = 0; round < 1000; ++round) {
        FillBattle(r, commands_);
        const uint16_t serial = g_BtlAttackSerialCounter;
        const float scaleX = g_BtlPlayerPool[0].scaleX;
        const float scaleY = g_BtlEffectPool[3].scaleY;
        const Bytes first = SaveBattle();

        FillBattle(r, commands_);
        ASSERT_EQ(LoadBattle(first), first.size()) << "round " << round;
        ASSERT_EQ(SaveBattle(), first) << "round " << round;
        EXPECT_EQ(g_BtlAttackSerialCounter, serial);
        EXPECT_EQ(std::bit_cast<uint32_t>(g_BtlPlayerPool[0].scaleX), std::bit_cast<uint32_t>(scaleX));
        EXPECT_EQ(std::bit_cast<uint32_t>(g_BtlEffectPool[3].scaleY), std::bit_cast<uint32_t>(scaleY));
    }
}

// What moves, hits and the scripts change between frames comes back with a
// load, on fighters and effect objects alike (an effect object carries its
// hit resolution state itself).
TEST_F(ObjectSnapshotTest, ALoadGivesBackWhatMovesAndHitsChanged) {
    struct Field {
        const char* what;
        int32_t (*get)(const PLAYER_DATA& fighter, const PL_EFFECT& effect);
        void (*set)(PLAYER_DATA& fighter, PL_EFFECT& effect, int32_t value);
    };
    const Field fields[] = {
        {"hit value", [](const PLAYER_DATA& f, const PL_EFFECT&) { return int32_t(f.hitValue); },
         [](PLAYER_DATA& f, PL_EFFECT&, int32_t v) { f.hitValue = uint8_t(v); }},
        {"jump parameter", [](const PLAYER_DATA& f, const PL_EFFECT&) { return int32_t(f.jumpParams[9]); },
         [](PLAYER_DATA& f, PL_EFFECT&, int32_t v) { f.jumpParams[9] = int8_t(v); }},
        {"bound corrections", [](const PLAYER_DATA&, const PL_EFFECT& e) { return int32_t(e.boundCorrectCount); },
         [](PLAYER_DATA&, PL_EFFECT& e, int32_t v) { e.boundCorrectCount = int16_t(v); }},
        {"command lock", [](const PLAYER_DATA& f, const PL_EFFECT&) { return int32_t(f.commandLock); },
         [](PLAYER_DATA& f, PL_EFFECT&, int32_t v) { f.commandLock = uint8_t(v); }},
        {"knocked down", [](const PLAYER_DATA& f, const PL_EFFECT&) { return int32_t(f.damage.knockedDown); },
         [](PLAYER_DATA& f, PL_EFFECT&, int32_t v) { f.damage.knockedDown = uint8_t(v); }},
        {"hit scaling time", [](const PLAYER_DATA&, const PL_EFFECT& e) { return e.damage.hitScaling.time; },
         [](PLAYER_DATA&, PL_EFFECT& e, int32_t v) { e.damage.hitScaling.time = v; }},
        {"owner's scaling", [](const PLAYER_DATA& f, const PL_EFFECT&) { return f.damageOwner.hitScalingPercent; },
         [](PLAYER_DATA& f, PL_EFFECT&, int32_t v) { f.damageOwner.hitScalingPercent = v; }},
        {"owner's latch", [](const PLAYER_DATA& f, const PL_EFFECT&) { return f.damageOwner.holdCounters[1]; },
         [](PLAYER_DATA& f, PL_EFFECT&, int32_t v) { f.damageOwner.holdCounters[1] = v; }},
        {"move picks", [](const PLAYER_DATA& f, const PL_EFFECT&) { return f.movePickCount * 256 + f.movePicks[1][3]; },
         [](PLAYER_DATA& f, PL_EFFECT&, int32_t v) {
             f.movePickCount = v / 256;
             f.movePicks[1][3] = char(v % 256);
         }},
        {"effect's remaining hits", [](const PLAYER_DATA&, const PL_EFFECT& e) { return int32_t(e.remainingHits); },
         [](PLAYER_DATA&, PL_EFFECT& e, int32_t v) { e.remainingHits = uint8_t(v); }},
        {"effect's armed serial", [](const PLAYER_DATA&, const PL_EFFECT& e) { return int32_t(e.armedSerial); },
         [](PLAYER_DATA&, PL_EFFECT& e, int32_t v) { e.armedSerial = uint16_t(v); }},
        {"effect's target", [](const PLAYER_DATA&, const PL_EFFECT& e) { return int32_t(BtlObj_GetHandle(e.linkedTarget)); },
         [](PLAYER_DATA&, PL_EFFECT& e, int32_t v) { e.linkedTarget = BtlObj_FromHandle(BtlObjHandle(v)); }},
        {"effect's catch mask", [](const PLAYER_DATA&, const PL_EFFECT& e) { return e.catchMask.time; },
         [](PLAYER_DATA&, PL_EFFECT& e, int32_t v) { e.catchMask.time = v; }},
    };
    PLAYER_DATA& fighter = TestFighter(0, 0);
    PL_EFFECT& effect = TestEffect(0, fighter);
    int32_t value = 1;
    for (const Field& field : fields) field.set(fighter, effect, ++value);
    uint8_t fighterBlock[1 << 14];
    uint8_t effectBlock[4096];
    const size_t fighterBytes = CharaData_SerializeState(fighter, fighterBlock, sizeof fighterBlock);
    const size_t effectBytes = CharaData_SaveBase(effect, effectBlock, sizeof effectBlock);
    ASSERT_NE(fighterBytes, 0u);
    ASSERT_NE(effectBytes, 0u);

    for (const Field& field : fields) field.set(fighter, effect, 300);
    ASSERT_EQ(CharaData_DeserializeState(fighter, fighterBlock, fighterBytes), fighterBytes);
    ASSERT_EQ(CharaData_LoadBase(effect, effectBlock, effectBytes), effectBytes);
    value = 1;
    for (const Field& field : fields) EXPECT_EQ(field.get(fighter, effect), ++value) << field.what;
}

TEST_F(ObjectSnapshotTest, EveryCutOfARealSnapshotIsRefusedWithoutReadingPastIt) {
    Random r(7);
    FillBattle(r, commands_);
    const Bytes whole = SaveBattle();
    for (size_t length = 0; length < whole.size(); ++length) {
        const Bytes cut(whole.begin(), whole.begin() + ptrdiff_t(length));
        ASSERT_EQ(LoadBattle(cut), 0u) << "cut at " << length;
    }
    EXPECT_EQ(LoadBattle(whole), whole.size());
}

// The runs of fields written behind one bounds test fall back to a test a
// field where their bound does not fit: a writer short of room for the
// block writes nothing past the room it has.
TEST_F(ObjectSnapshotTest, EveryRoomShortOfABlockIsRefusedWithoutWritingPastIt) {
    Random r(11);
    FillBattle(r, commands_);
    for (const CHARA_DATA* object : {static_cast<const CHARA_DATA*>(&g_BtlPlayerPool[0]),
                                     static_cast<const CHARA_DATA*>(&g_BtlEffectPool[0])}) {
        Bytes spare(1 << 14);
        const size_t length = CharaData_SaveBase(*object, spare.data(), spare.size());
        ASSERT_NE(length, 0u);
        for (size_t room = 0; room < length; ++room) {
            const auto exact = std::make_unique<uint8_t[]>(room);
            ASSERT_EQ(CharaData_SaveBase(*object, exact.get(), room), 0u) << "room " << room;
        }
    }
}

TEST_F(ObjectSnapshotTest, AnObjectBlockWithAValueNoWriterProducesIsRefused) {
    PL_EFFECT& effect = g_BtlEffectPool[0];
    effect.inUse = 1;
    Bytes good(4096);
    good.resize(CharaData_SaveBase(effect, good.data(), good.size()));
    ASSERT_FALSE(good.empty());
    const size_t firstVector = kCharaBaseFixedBytes + 2 * 52 + 8;
    struct Case {
        const char* what;
        size_t at;
        uint32_t word;
    };
    const Case cases[] = {
        {"a link past the pools", 249, kBtlObjHandleLast + 1},
        {"an owner player that is an effect object", 328, kBtlObjHandleFirstEffect},
        {"a data set named by an effect object", 332, kBtlObjHandleFirstEffect},
        {"a held-record word of 2", 320, 2},
        {"a presence byte of 2", firstVector, 0x02000000},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        for (int32_t i = 0; i < 4; ++i) bad[c.at + size_t(i)] = uint8_t(c.word >> (24 - 8 * i));
        EXPECT_EQ(CharaData_LoadBase(effect, bad.data(), bad.size()), 0u) << c.what;
    }
    EXPECT_EQ(CharaData_LoadBase(effect, good.data(), good.size()), good.size());
}

TEST_F(ObjectSnapshotTest, AFighterBlockThatDoesNotFitTheFighterIsRefused) {
    struct Case {
        const char* what;
        void (*spoil)(PLAYER_DATA& fighter, CBtlSkillCommandList& commands);
    };
    const Case cases[] = {
        {"a history cursor outside the ring",
         [](PLAYER_DATA& p, CBtlSkillCommandList&) { p.inputHistory.cursor = kInputHistoryLength; }},
        {"a history length past the ring",
         [](PLAYER_DATA& p, CBtlSkillCommandList&) { p.inputHistory.length = kInputHistoryLength + 1; }},
        {"a history ring of another size",
         [](PLAYER_DATA& p, CBtlSkillCommandList&) { p.inputHistory.entries.resize(3); }},
        {"a skill command list the loading fighter does not hold",
         [](PLAYER_DATA& p, CBtlSkillCommandList& commands) { p.commandData = &commands; }},
    };
    for (const Case& c : cases) {
        PLAYER_DATA& fighter = TestFighter(0, 0);
        c.spoil(fighter, commands_);
        Bytes bad(1 << 16);
        bad.resize(CharaData_SerializeState(fighter, bad.data(), bad.size()));
        ASSERT_FALSE(bad.empty()) << c.what;
        fighter.commandData = nullptr;
        fighter.inputHistory = InputHistory{};
        EXPECT_EQ(CharaData_DeserializeState(fighter, bad.data(), bad.size()), 0u) << c.what;
    }
}

}  // namespace

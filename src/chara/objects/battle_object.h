// Battle objects: everything that moves, draws or collides in a battle.
//
// CHARA_DATA is the abstract record; PLAYER_DATA is a fighter driven by a pad
// or the CPU opponent, PL_EFFECT an effect object a fighter's script creates.
// All of them live in fixed pools for the whole run of the program
// (object_pools.h); a battle only takes objects from the pools and resets
// them, and links between objects are plain references into the pools.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "chara/objects/damage_state.h"
#include "chara/objects/frame_attributes.h"
#include "chara/objects/hud_types.h"
#include "chara/objects/key_state.h"
#include "chara/objects/object_records.h"
#include "chara/objects/player_records.h"
#include "chara/objects/script_records.h"
#include "chara/objects/skill_buffers.h"
#include "chara/objects/sprite_types.h"

class PLAYER_DATA;
class CBtlPcString;  // a character's string table, owned by the character engine
struct BtlLinePrim;  // a line primitive drawn along an object's path
struct BtlTalk;      // the in-battle talk record of the pause and training tools
struct BtlTrainingRecord;

// Object kinds answered by GetObjectKind.
enum BtlObjectKind : int32_t {
    kObjectKindBase = 0,
    kObjectKindPlayer = 1,
    kObjectKindEffect = 2,
};

// Values of objectType: 0 a fighter, effect type numbers otherwise; from 240
// on an effect object is a sub-character that acts for its player.
enum BtlObjectType : int32_t {
    kObjectTypeFighter = 0,
    kObjectTypeSubCharaFirst = 240,
    kObjectTypeFreed = 255,
};

// Bits of objectFlags read here.
enum BtlObjectFlag : uint32_t {
    kObjFlag_PassHitStop = 0x80000,  // a sub-character passes hit stop to its player
};

// Bits of PLAYER_DATA::playerFlags.
enum BtlPlayerFlag : uint32_t {
    kPlayerFlag_HitCheckOption = 0x2,
    kPlayerFlag_TagPartner = 0x4,
};

// Bits of the partnerFlag slot's value.
enum BtlPartnerFlag : uint8_t {
    kPartnerFlag_ShareHitStop = 0x2,
};

// Values of moveAllowed.
enum BtlMoveAllowed : uint8_t {
    kMoveAllowedNo = 0,       // in hit stop
    kMoveAllowedYes = 1,
    kMoveAllowedShake = 255,  // a hit-stop frame that only shakes
};

// Words of `stateWords`.
enum CharaStateWord : int32_t {
    kStateWordFrameUpdates = 0,  // Chara_FrameUpdate runs since the move started
    kStateWordLiveFrames = 1,    // unfrozen live frames since the move started
    kStateWordHits = 2,          // hits the move landed
    kStateWordMoveId = 3,        // the move's unique id
    kStateWordSeenMoveId = 4,    // the unique id CheckMvUniqueID remembered
};

// The pair that virtual slots 5 to 7 read and write.
struct PairValue {
    int32_t a = 0;
    int32_t b = 0;
};

// A hit query of hit resolution: an active word, and the mark an object sets
// when it answers.
struct HitAttributeRequest {
    int32_t active = 0;
    int32_t marked = 0;
};

class CHARA_DATA {
public:
    CHARA_DATA();
    CHARA_DATA(const CHARA_DATA&) = delete;
    CHARA_DATA& operator=(const CHARA_DATA&) = delete;

    // Virtual operations, in slot order.
    virtual int32_t IsInUse() const = 0;
    virtual int32_t IsLive() const { return 1; }
    virtual CHARA_DATA* GetSelf() { return nullptr; }
    virtual int32_t GetObjectKind() const { return kObjectKindBase; }
    virtual int32_t QueryHitAttribute(HitAttributeRequest&) { return 0; }
    virtual PairValue GetPairValue() const { return {}; }
    virtual void SetPairValue(const PairValue&) {}
    virtual void ClearPairValue() {}
    // Resets the object; `kind` becomes its objectType. Fighters are reset
    // with 0, and Reset(255) frees an object.
    virtual void Reset(int32_t kind);
    // The status record of the owner player: the owner of the player link if
    // set, else the object's own owner; none without an owner.
    virtual CharaStatusData* GetStatusRecord();
    virtual ~CHARA_DATA();
    // The root of the creation chain: rootLink, else the object itself.
    virtual CHARA_DATA* GetRoot() { return rootLink ? rootLink : this; }

    // ownerPlayer if set, else the ownerPlayer of the object behind
    // playerLink, else none.
    PLAYER_DATA* GetOwnerPlayer() const;
    // playerLink if set, else the object itself: most counters that scripts
    // raise on an effect land on its player this way.
    CHARA_DATA* GetPlayerOrSelf() { return playerLink ? playerLink : this; }

    bool IsSubChara() const { return objectType >= kObjectTypeSubCharaFirst; }

    // Queries of the object's current frame and move (battle_inline.cpp).
    // The move kind is the posture: the asPosStatusFlag slot's value while it
    // runs, else the current frame's (0 without a frame).
    int32_t GetMoveKind() const;
    bool IsStanding() const { return GetMoveKind() == kPostureStand; }
    bool IsAirborne() const { return GetMoveKind() == kPostureAir; }
    bool IsCrouching() const { return GetMoveKind() == kPostureCrouch; }
    // The cancel flag: the first running slot of moveableFlag and
    // moveableFlagB, else the current frame's; 0 without a frame.
    uint8_t GetActiveSlotFlag() const;
    // The sum of the status record's five life words (at least 0), 10000
    // without a status record.
    int32_t GetLifeMax();
    // The index of the motion named `name`: the hinted index first, then a
    // scan from 0; -1 for a null or empty name, no motion list or no match.
    int32_t FindMotionIndex(const char* name, int32_t hint) const;
    bool IsMoveName(const char* name) const;
    // A box in the object's local pixels turned into world units in place,
    // mirrored when it faces left, with its edges put in order.
    void ToWorldBox(ContactRect& box) const;
    // Whether `other` is an attacking effect of another side that flies fast
    // sideways (the collision code's early warning).
    bool IsApproachingAttack(const CHARA_DATA& other) const;
    // The first of the next 60 frames at which `box`, carried along by the
    // object's speed and acceleration, overlaps `target`; 0 when it never
    // does, -1 for a box that is not placed.
    int32_t FramesUntilContact(const ContactRect& box, const ContactRect& target) const;

    // Identity and drawing.
    uint8_t playerNo = 0;
    uint8_t charaNo = 0;
    uint8_t isCpu = 0;
    uint8_t playerNoCopy = 0;
    int32_t objectType = 0;
    int32_t effectClass = 0;
    uint8_t colorNo = 0;
    int32_t controlType = 0;
    uint8_t setupByte = 0;
    uint8_t drawType = 0;
    CharaAnimState anim;
    const CharaMotionList* motionList = nullptr;
    uint8_t hasAttackBox = 0;
    uint8_t hasHurtBox = 0;

    // Position, in 1/128 pixel; the visible position is origin plus position.
    int32_t posX = 0;
    int32_t posY = 0;
    int32_t posZ = 0;
    int32_t originX = 0;
    int32_t originY = 0;
    uint8_t captureState = 0;
    uint8_t posByte = 0;
    uint32_t objectFlags = 0;
    uint32_t procFlags = 0;
    uint32_t existFlags = 0;
    uint16_t tobiEndFlag = 0;

    // Life and gauges.
    int32_t hp = 0;
    int32_t hpMax = 0;
    int32_t hpRecover = 0;
    uint8_t pinchFlag = 0;
    uint8_t hpByte = 0;
    BtlPcGauge gauge;
    int32_t cameraShiftX = 0;
    int32_t cameraShiftY = 0;

    // Motion vectors.
    ObjVector speed;
    ObjVector pushVector;
    int32_t lastPushX = 0;
    int32_t moveX = 0;
    int32_t moveY = 0;
    ObjVector accelVector;
    ObjVector extraVector;
    ObjVector extraAccel;
    ObjWave waveX;
    ObjWave waveY;
    int16_t speedLimitX = 0;

    // Hit state.
    uint32_t hitStatus = 0;
    uint32_t hitStatusLatest = 0;
    uint16_t hitStatusTimer = 0;
    int16_t drawPrio = 0;
    uint16_t drawPrioKind = 0;
    int32_t drawOrder = 0;
    uint8_t commandDelayMode = 0;
    uint8_t commandDelay = 0;
    uint8_t delayByte = 0;
    uint16_t hitStop = 0;
    int16_t hitStopByte = 0;
    uint8_t moveAllowed = 0;
    uint8_t blastNg1 = 0;
    uint8_t guardStatus = 0;
    uint8_t hitByte3 = 0;
    uint8_t guardSp = 0;
    uint8_t guardSpSuccess = 0;
    uint8_t vguardTime = 0;
    uint8_t pendingHitStop = 0;
    uint8_t outOfPlay = 0;
    uint8_t wallCount = 0;
    uint8_t captureCount = 0;
    uint8_t hitLimitCancel = 0;
    uint8_t firstHitLatch = 0;
    uint8_t convertCount = 0;
    uint8_t hitByte14 = 0;
    uint8_t attackSerialTimer = 0;
    uint8_t attackSerialLen = 0;
    uint8_t attackSerialByte = 0;
    uint16_t attackSerial = 0;
    int32_t skillLv = 0;
    uint8_t counterHit = 0;
    uint8_t statusBytes[3] = {};
    uint8_t mutekiTimers[4] = {};  // strike, throw, strike X, throw X
    uint16_t dashCheck = 0;
    uint16_t dashCheck2 = 0;
    uint8_t stateByte = 0;
    uint16_t stateTimer = 0;
    uint16_t stateTimer2 = 0;
    uint8_t hitStatusByte = 0;
    uint8_t stateBytes2[4] = {};
    int16_t ukemiTime = 0;
    int16_t ukemiTime2 = 0;
    uint8_t recoverTiming = 0;
    uint8_t recoverBytes[5] = {};
    uint8_t hoseiMin = 0;
    uint8_t hoseiBaseMin = 0;
    ReactionRecord boundPending;
    ReactionRecord boundNext;
    uint8_t hitBytes[11] = {};
    int32_t lp[10] = {};
    int32_t lpEx[10] = {};
    int16_t startCorrect[5] = {};
    uint32_t flashColor = 0;
    int16_t flashTime = 0;
    int16_t flashTime2 = 0;
    int16_t flashInTime = 0;
    uint8_t flashType = 0;
    uint32_t tintColor = 0xFFFFFFFFu;
    int16_t tintTime = 0;
    int16_t tintTime2 = 0;
    int16_t tintInTime = 0;
    uint8_t tintType = 0;
    int32_t contactCount = 0;
    ContactEntry contacts[8];
    int32_t contactWords[3] = {};

    // Links into the pools (null when unset).
    CHARA_DATA* lastDamageLink = nullptr;
    CHARA_DATA* lastCatchLink = nullptr;
    CHARA_DATA* lastHitLink = nullptr;
    int32_t hitPosX = 0;
    int32_t hitPosY = 0;
    CHARA_DATA* captureLink = nullptr;
    uint8_t jointFlag = 0;
    CHARA_DATA* playerLink = nullptr;
    CHARA_DATA* parentLink = nullptr;
    int32_t myObjectCount = 0;
    std::vector<CHARA_DATA*> myObjects;  // objects this one created; entries may be empty
    CHARA_DATA* rootLink = nullptr;
    uint8_t rootFlag = 0;
    uint16_t stopTimeId = 0;

    // Input.
    KeyStateRecord keyState;     // as the character sees it (turned with the facing)
    KeyStateRecord keyStateRaw;  // before turning
    uint8_t side = 0;
    uint8_t sideByte = 0;
    int32_t teamId = 0;

    // Timed status slots.
    TimedFlagSlot moveableFlag;
    TimedFlagSlot moveableFlagB;
    TimedStatusSlot asStatusFlag;
    TimedFlagSlot asPosStatusFlag;
    TimedValueSlot asFlag;
    TimedValueSlot atkGuardFlag;
    TimedValueSlot hitCheckFlag[2];
    TimedFlagSlot captureHitFlag;
    TimedFlagSlot noHoseiFlag;
    TimedFlagSlot noHoseiHitFlag;
    TimedFlagSlot noUkemiTimeLimitFlag;
    TimedFlagSlot hpSourceDamMode;
    TimedFlagSlot virtualGuardFlag;
    TimedFlagSlot aliveFlag;
    TimedFlagSlot counterHitFlag;
    TimedFlagSlot partnerFlag;
    TimedFlagSlot forceUkemiTimeLimitFlag;
    uint8_t tugLimit = 0;
    uint8_t hitStopFlag = 0;
    TimedFlagSlot superArmorFlag;
    TimedValueSlot chipDamStatus;
    TimedFlagSlot kasanariValue;
    TimedFlagSlot drawAlpha;
    uint32_t statusMask = 0;
    TimedValueSlot vsValue;
    TimedValueSlot vsAtkValue;
    TimedValueSlot vsDefValue;
    TimedFlagSlot invAtkFlag;
    TimedFlagSlot invDefFlag;
    TimedValueSlot sousaiFlag;
    TimedStatusSlot atkCatch;
    int32_t atkCatchFlags = 0;
    int32_t atkCatchSuccess = 0;

    // Transform and facing.
    uint8_t layerMask = 0;
    int32_t rotCenterX = 0;
    int32_t rotCenterY = 0;
    int32_t angle = 0;  // 1/10000 of a turn
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    uint8_t muki = 0;  // 0 right, 1 left
    uint8_t mukiNext = 0;
    uint8_t mukiLast = 0;
    uint8_t turnDelay = 0;
    uint8_t landedFlag = 0;
    uint8_t landRecoverFlag = 0;
    uint8_t guardPlusFlag = 0;
    BtlLinePrim* linePrim = nullptr;  // owned
    const Kdx6ActionRecord* actionRecord = nullptr;
    const Kdx6FrameRecord* frameRecord = nullptr;
    const Kdx6FrameData* frameData = nullptr;
    PLAYER_DATA* ownerPlayer = nullptr;
    const CCharaDataSet* dataSet = nullptr;
    int32_t frameCounter = 0;
    uint8_t airBytes[20] = {};
    uint8_t animStepCount = 0;
    uint8_t updateCallCount = 0;
    int32_t stateWords[6] = {};
    MvChangeRequest move;
    MvChangeRequest nextMove;
    MvChangeRecord changeMove;
    uint8_t attrBytes[6] = {};
    int32_t hitCheckMvFlag = 0;
    int32_t tutoMvFlag = 0;
    int32_t recoverMvFlags = 0;
    int32_t otherPalette = 0;
    int32_t paletteSlot = 0;
    int32_t pairWord = 0;
    int32_t spUseReserved = 0;  // the special-use amount a move change reserves (its change word)
    int32_t extendedEffectDrawing = 1;

    // Counters the move-table natives keep: the hit value (0..100), the
    // jump-parameter bytes of a fighter, the bound-correction counter, and
    // the owner player's command lock (no command string matches while it is
    // set). Battle state: the object snapshot carries them.
    uint8_t hitValue = 0;
    int8_t jumpParams[10] = {};
    int16_t boundCorrectCount = 0;
    uint8_t commandLock = 0;
    // The follow-up a frame command picked: the motion the current one goes
    // on to where its animation would end the move; -1 none. A move change
    // drops it.
    int32_t followUpMotion = -1;
    // The bound effect running on the object (0 none) and its ticks left.
    uint8_t boundEffIndex = 0;
    uint8_t boundEffTicks = 0;

    // Hit resolution (hit_detection.h): the attack serial last armed, the
    // attack's remaining hits and the value they started from, the meter charges its start gives, the hits it
    // landed, whether it landed a single-target hit this frame, the catch bits
    // a catching target answered, the object a single-target attack tries
    // first, the timed attribute and catch masks that catches compare, the
    // timed override of the attack's hit conditions, the push weight of the
    // push-apart, the second word of the reaction state, and the guard mode
    // (2: guards whatever is held) and guard lock that the training dummy
    // and the scripts set (guard_decisions.h). The hit records
    // themselves are `contacts`. Battle state: the hit-state block
    // (hit_state_snapshot.h) carries them for the fighters.
    uint16_t armedSerial = 0;
    uint8_t remainingHits = 0;
    uint8_t remainingHitsStart = 0;
    uint8_t meterCharges = 0;
    int16_t hitCount = 0;
    uint8_t hitThisFrame = 0;
    uint32_t catchResult = 0;
    CHARA_DATA* linkedTarget = nullptr;
    TimedValueSlot attributeMask;
    TimedValueSlot catchMask;
    TimedValueSlot hitConditionOverride;
    TimedFlagSlot pushWeight;
    int32_t reactionSecond = 0;
    uint8_t guardMode = 0;
    uint16_t guardLock = 0;

    // Life regeneration (life_bookkeeping.h): frames before life grows back
    // towards the recoverable life. Battle state: the hit-state block.
    int32_t lifeRegenDelay = 0;

    // References that scripts keep (object_refs.h): counts the object's
    // resets, so that a reference made before the object was freed or taken
    // again names nothing. Battle state: the object snapshot carries it.
    uint16_t reuseSerial = 0;

    // Effects and frame events (effect_manager.h, frame_events.h): the
    // unique byte of an effect that finishes the older live effects of its
    // move when it starts (the effect lists' snapshot carries it), and the
    // event-pending byte, set when the object enters a frame and cleared once
    // the frame's events ran.
    uint8_t unique = 0;
    uint8_t eventPending = 0;

    // Grabs, frame commands and child objects (grab_release.h,
    // frame_commands.h, child_objects.h): the count that grows while a
    // fighter sits in a grab that looks stuck (released past 600); ten
    // resource counters that counter codes spend (kept on the root object);
    // the count code an effect gives back to its root's counters when it
    // goes (tens the counter, units the amount), and whether it already did.
    // Battle state.
    int32_t grabTimeout = 0;
    uint8_t resourceCounters[10] = {};
    int32_t countCode = 0;
    uint8_t countReturned = 0;

    // The damage formula's inputs on the object (chara/objects/damage_state.h).
    // Cleared with the hit state.
    ObjDamageState damage;

private:
    void ClearMotionState();
    void ClearHitState();
    void ClearLinks();
    void ClearTimedStatus();
    void ClearTransform();
    void ResetGauge();
};

class PLAYER_DATA final : public CHARA_DATA {
public:
    PLAYER_DATA();
    ~PLAYER_DATA() override;

    int32_t IsInUse() const override { return inUse; }
    int32_t IsLive() const override { return inUse != 0; }
    CHARA_DATA* GetSelf() override { return this; }
    int32_t GetObjectKind() const override { return kObjectKindPlayer; }
    PairValue GetPairValue() const override { return {pairA, pairB}; }
    void SetPairValue(const PairValue& pair) override {
        pairA = pair.a;
        pairB = pair.b;
    }
    void ClearPairValue() override { SetPairValue({0, 0}); }
    // Clears the fighter's own round state, then runs the base reset.
    void Reset(int32_t kind) override;
    CharaStatusData* GetStatusRecord() override { return statusRecord.get(); }

    // Frees the objects the fighter owns and hands its command and move
    // lists back to the character loader.
    void ReleaseOwned();
    // Frees the per-character gauge object; a move or the entrance makes it
    // again.
    void DropGaugeObject();

    uint8_t inUse = 0;
    uint32_t playerFlags = 0;
    int32_t playerWord = 0;
    uint8_t comboLimitBits[128] = {};  // bit n for combo limit n
    int32_t comboLimitLevel = 0;       // -1 when none
    std::unique_ptr<CharaStatusData> statusRecord;
    CBtlSkillCommandList* commandData = nullptr;
    CBtlMoveList* moveList = nullptr;
    MoveNameTable* moveNameTable = nullptr;  // owned
    uint32_t vecHitFlags = 0;
    PLAYER_DATA* selfLink = nullptr;
    int32_t playerWords[5] = {};
    int32_t pairA = 0;
    int32_t pairB = 0;
    AfterImageState afterImage;
    std::unique_ptr<BtlAura> auraEffect;
    CBtlPcSkillBuffer_Str skillNames;
    CBtlPcSkillBuffer_PatSet skillPatSets;
    CBtlPCGauge_StockTimer* gaugeObject = nullptr;  // owned
    int32_t playerWords2[2] = {};
    uint8_t burstLock = 0;
    BtlTalk* messageList = nullptr;            // owned
    std::unique_ptr<CBtlPcString> messageCodeList;
    uint8_t resultFlags = 0;
    int32_t roundStartType = 0;
    int32_t koFlag = 0;
    int32_t koWords[3] = {};
    InputHistory inputHistory;
    CBtlCmdInfo cmdInfo[2];
    int32_t airSkill = 0;
    int32_t airSkillWord = 0;
    BtlTrainingRecord* tmRecord = nullptr;
    int32_t positionBufferFlag = 0;
    int32_t turnRequest = 0;
    int32_t pp[64] = {};
    int32_t movePickCount = 0;
    char movePicks[2][64] = {};
    uint8_t movePickByte = 0;
    int32_t seType = 0;
    int32_t detectState = 0;
    int32_t detectState2 = 0;
    int32_t reverseCorrect = 0;
    int32_t reverseCorrectTimer = 0;
    int32_t astralSurgeMode = 0;
    // A team member's switch (chara/state/team_switch.h): frames set by the
    // last switch, and 1 once the member left the field for its partner.
    int32_t memberTimer = 0;
    uint8_t memberLeft = 0;
    BtlMvFunc::MvStatus moveStatus;     // of the move the fighter left last
    BtlMvFunc::MvHitStatus mvStatusBF;  // its hit status then
    // The damage formula's state on the owner fighter
    // (chara/objects/damage_state.h). Cleared with the fighter's round state.
    OwnerDamageState damageOwner;
};

class PL_EFFECT final : public CHARA_DATA {
public:
    int32_t IsInUse() const override { return inUse; }
    int32_t IsLive() const override { return inUse != 0; }
    CHARA_DATA* GetSelf() override { return this; }
    int32_t GetObjectKind() const override { return kObjectKindEffect; }
    // Hit resolution answers for effect objects; none answers 0.
    int32_t QueryHitAttribute(HitAttributeRequest& request) override;
    // Clears the in-use byte, runs the base reset, takes effect class 1 and
    // goes back to the effect manager.
    void Reset(int32_t kind) override;

    uint8_t inUse = 0;
};

// The attack serial counter: numbers attacks so that one attack hits an
// object once. Starts at 1 and never hands out 0.
extern uint16_t g_BtlAttackSerialCounter;
// The battle's control lock level; at 2 input latches pass presses through.
extern int32_t g_BtlControlLock;

// Stores `frames` as the object's attack serial time; when it is above 0 the
// object also takes the next attack serial.
void Chara_SetAttackSerial(CHARA_DATA& object, int32_t frames);

// Turns the object to `request` (0 right, 1 left; negative: the other way).
// A change mirrors both key-state records and restarts turnDelay at 0 for a
// fresh turn, else at 200. Returns 1 when the facing changed.
int32_t Chara_SetMuki(CHARA_DATA& object, int32_t request, int32_t freshTurn);
// Even player numbers start on the left facing right, odd ones on the right
// facing left, at the character's start distance from the centre.
void Chara_MoveToStartPosition(CHARA_DATA& object);

// Where an object is seen: its origin plus its position (wrapping, as the
// 32-bit words do).
inline int32_t EffVisibleX(const CHARA_DATA& o) { return int32_t(uint32_t(o.originX) + uint32_t(o.posX)); }
inline int32_t EffVisibleY(const CHARA_DATA& o) { return int32_t(uint32_t(o.originY) + uint32_t(o.posY)); }

// Keeps the object where it is seen, measured from `base` from now on: its
// origin becomes base's visible position.
void BtlObj_RebaseOnto(CHARA_DATA& object, const CHARA_DATA& base);

// One step of the object's input latch: `pressed` while the control lock is
// 2 or the latch is set, else its inverse; the latch then takes the inverse.
int32_t Chara_InputLatchStep(CHARA_DATA& object, int32_t pressed);

// Gives the object hit stop (negative counts as 0; with keepLonger the value
// only grows). A sub-character that passes hit stop to a parent on its side
// gives it to the parent and clears its own.
void Chara_SetHitStop(CHARA_DATA& object, int32_t frames, int32_t keepLonger);

// Hit stop gathered while the hits of a frame are resolved (low 8 bits).
// A passing sub-character hands it to its parent; a tag partner sharing hit
// stop also gives it to its side's active fighter.
void Chara_SetPendingHitStop(CHARA_DATA& object, int32_t frames);

/*
 * Turns script calls into reads and writes of the current object, its player, the owning player
 * record, the side values and the combo view. A bound function takes plain integers or reads table
 * slots, then runs a lambda on the object that MoveNative_Read or MoveNative_Write hands it. The
 * read form serves natives that answer a number, even where the lambda also changes state. The
 * object, player and side values go through bounds-checked helpers, while side values and combo
 * views are fetched through MoveTable_Services hooks on every call rather than kept here.
 */
#include "chara/natives/script_value_natives.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>

#include "chara/hits/combo_record.h"
#include "chara/input/fighter_commands.h"
#include "chara/natives/move_native_support.h"
#include "chara/natives/move_table_services.h"
#include "chara/objects/stock_timer_gauge.h"
#include "script/chara_status_data.h"
#include "script/slot_readers.h"
#include "shell/hook_call.h"
#include "sqbind/sqbind.h"

namespace {

constexpr int32_t kObjectValues = 10;   // per row: lp, then lpEx
// 128 bytes of eight bits, so valid limit bits run from 0 to 1023.
constexpr int32_t kValueComboLimitBits = 128 * 8;
constexpr int32_t kAirCounters = 20;
constexpr int32_t kValueAirJumpCount = 17;
constexpr int32_t kValueAirJumpAllowed = 19;
// The jump count at 17 and the jump permission at 19 lie above this bound, so ClearAllAirCounts
// does not touch them.
constexpr int32_t kAirCountersCleared = 16;  // bytes 16 to 19 are kept
constexpr int32_t kJumpParams = 10;
constexpr int32_t kHitValueMax = 100;
constexpr int32_t kCorrectionDefault = 100;
// "BoundCorrect_Calc" and "ComboPoint_Calc": this amount resets instead of
// adding.
constexpr int32_t kResetAmount = -10000;
constexpr int32_t kPcGaugeStockTimer = 2;
constexpr int32_t kValuePositionAir = 1;

// Jump-parameter operations.
enum JumpParamOp : int32_t {
    kJumpParamSet = 0,
    kJumpParamGet = 1,
    kJumpParamAdd = 2,
    kJumpParamClear = 3,
};

// Natives that take a table answer 0 for another argument type, before they look at the current
// object.
bool ValueIsTable(const sqbind::Object& value) { return value.GetType() == OT_TABLE; }

// Element `index` of a store, none outside it.
int32_t* StoreAt(std::span<int32_t> store, int64_t index) {
    // The index is 64 bits wide so that a row-and-column index computed from two script integers
    // arrives here unwrapped and fails the range test instead of landing on a wrong element.
    return index >= 0 && index < int64_t(store.size()) ? &store[size_t(index)] : nullptr;
}

int32_t ReadAt(std::span<int32_t> store, int64_t index) {
    const int32_t* value = StoreAt(store, index);
    return value ? *value : 0;
}

void WriteAt(std::span<int32_t> store, int64_t index, int32_t value) {
    if (int32_t* slot = StoreAt(store, index)) *slot = value;
}

// Adds and answers the new value; 0 and no change outside the store.
int32_t AddAt(std::span<int32_t> store, int64_t index, int32_t amount) {
    // The sum is made in unsigned arithmetic because signed overflow is undefined: 2147483647 plus
    // 1 wraps to -2147483648.
    int32_t* slot = StoreAt(store, index);
    if (!slot) return 0;
    *slot = int32_t(uint32_t(*slot) + uint32_t(amount));
    return *slot;
}

// Object values: lp then lpEx, one run of 20.
int32_t* ObjectValue(CHARA_DATA& object, int64_t index) {
    if (index < 0 || index >= 2 * kObjectValues) return nullptr;
    // Index 9 is lp[9] and index 10 is lpEx[0], so GetLP(12) and GetLPEx(1, 2) read the same
    // number.
    return index < kObjectValues ? &object.lp[index] : &object.lpEx[index - kObjectValues];
}

// Widened before multiplying so that a huge row cannot overflow. Only the combined index is
// checked later: row 0 with index 13 gives 13 and reaches lpEx[3], just as row 1 with index 3
// does.
int64_t RowIndex(int32_t row, int32_t index) { return int64_t(row) * kObjectValues + index; }

int32_t GetLPAt(int64_t index) {
    return MoveNative_Read([index](CHARA_DATA& o) {
        const int32_t* value = ObjectValue(o, index);
        return value ? *value : 0;
    });
}

void SetLPAt(int64_t index, int32_t value) {
    MoveNative_Write([index, value](CHARA_DATA& o) {
        if (int32_t* slot = ObjectValue(o, index)) *slot = value;
    });
}

int32_t AddLPAt(int64_t index, int32_t amount) {
    return MoveNative_Read([index, amount](CHARA_DATA& o) {
        int32_t* slot = ObjectValue(o, index);
        // The single value is passed as a one-element store so that object values share AddAt's
        // wrapping sum and its answer.
        return slot ? AddAt({slot, 1}, 0, amount) : 0;
    });
}

int32_t GetLP(int32_t i) { return GetLPAt(i); }
void SetLP(int32_t i, int32_t v) { SetLPAt(i, v); }
int32_t AddLP(int32_t i, int32_t v) { return AddLPAt(i, v); }
int32_t GetLPEx(int32_t a, int32_t i) { return GetLPAt(RowIndex(a, i)); }
void SetLPEx(int32_t a, int32_t i, int32_t v) { SetLPAt(RowIndex(a, i), v); }
int32_t AddLPEx(int32_t a, int32_t i, int32_t v) { return AddLPAt(RowIndex(a, i), v); }

// The player values of the object's player's own owner (the setters) or of
// its owner with the player link's as a fallback (the readers).
std::span<int32_t> PlayerValues(PLAYER_DATA* owner) {
    // A missing owner becomes an empty store, so reads give 0 and writes are dropped without a
    // null test in the callers.
    return owner ? std::span<int32_t>(owner->pp) : std::span<int32_t>();
}
PLAYER_DATA* DirectOwner(CHARA_DATA& object) { return object.GetPlayerOrSelf()->ownerPlayer; }
PLAYER_DATA* LinkedOwner(CHARA_DATA& object) { return object.GetPlayerOrSelf()->GetOwnerPlayer(); }

int32_t GetPP(int32_t i) {
    return MoveNative_Read([i](CHARA_DATA& o) { return ReadAt(PlayerValues(LinkedOwner(o)), i); });
}
void SetPP(int32_t i, int32_t v) {
    MoveNative_Write([i, v](CHARA_DATA& o) { WriteAt(PlayerValues(DirectOwner(o)), i, v); });
}
// Uses the direct owner for both the sum and the answer, so without one it changes nothing and
// answers 0, even where GetPP finds a record through the player link.
int32_t AddPP(int32_t i, int32_t v) {
    return MoveNative_Read([i, v](CHARA_DATA& o) { return AddAt(PlayerValues(DirectOwner(o)), i, v); });
}

std::span<int32_t> SideValues(CHARA_DATA& object) {
    // The side is taken from the player, so an effect shares its fighter's values. The empty span
    // given as fallback makes any index out of range.
    return Hook_Ask(MoveTable_Services().sideValues, std::span<int32_t>(), int32_t(object.GetPlayerOrSelf()->side));
}
int32_t GetSP(int32_t i) {
    return MoveNative_Read([i](CHARA_DATA& o) { return ReadAt(SideValues(o), i); });
}
void SetSP(int32_t i, int32_t v) {
    MoveNative_Write([i, v](CHARA_DATA& o) { WriteAt(SideValues(o), i, v); });
}
int32_t AddSP(int32_t i, int32_t v) {
    return MoveNative_Read([i, v](CHARA_DATA& o) { return AddAt(SideValues(o), i, v); });
}

int32_t VGuard_CheckKeep() {
    return MoveNative_Read([](CHARA_DATA& o) { return Hook_Ask(MoveTable_Services().vguardCheckKeep, 0, o); });
}

// A negative time only reads the timer. Other times are stored as a byte, and the answer is the
// stored value: 300 is kept and answered as 44.
int32_t VGuard_Time(int32_t time) {
    return MoveNative_Read([time](CHARA_DATA& o) {
        if (time < 0) return int32_t(o.vguardTime);
        o.vguardTime = uint8_t(time);
        return time & 0xFF;
    });
}

bool ComboBitInRange(int32_t bit) { return bit >= 0 && bit < kValueComboLimitBits; }

void SetComboLimit(int32_t bit) {
    MoveNative_Write([bit](CHARA_DATA& o) {
        PLAYER_DATA* owner = DirectOwner(o);
        if (!owner || !ComboBitInRange(bit)) return;
        // Bit 13 lies in byte 1 under mask 0x20. Setting a bit leaves the earlier ones in place,
        // while comboLimitLevel remembers just the latest bit set.
        owner->comboLimitBits[bit / 8] |= uint8_t(1u << (bit % 8));
        owner->comboLimitLevel = bit;
    });
}

void ClearComboLimit(int32_t bit) {
    MoveNative_Write([bit](CHARA_DATA& o) {
        PLAYER_DATA* owner = DirectOwner(o);
        if (!owner) return;
        // A negative bit is the request to clear the whole set, and the level goes back to -1 with
        // it.
        if (bit < 0) {
            std::fill(std::begin(owner->comboLimitBits), std::end(owner->comboLimitBits), uint8_t(0));
            owner->comboLimitLevel = -1;
            return;
        }
        if (ComboBitInRange(bit)) owner->comboLimitBits[bit / 8] &= uint8_t(~(1u << (bit % 8)));
        // The level is dropped only when its own bit is cleared; it does not fall back to another
        // bit that is still set. After setting 3 and then 7, clearing 7 leaves bit 3 set and the
        // level at -1.
        if (bit == owner->comboLimitLevel) owner->comboLimitLevel = -1;
    });
}

bool ValueInReaction(const CHARA_DATA& object) { return object.boundPending.kind != kReactionNone; }

int32_t SetWallCount(int32_t count) {
    return MoveNative_Read([count](CHARA_DATA& o) {
        CHARA_DATA& player = *o.GetPlayerOrSelf();
        // Zero resets the count at any time, a positive count is accepted only while the player is
        // in a reaction, and a negative one just reads. The count is kept on the player, so a call
        // from an effect reaches the fighter's counter.
        if (count == 0 || (count > 0 && ValueInReaction(player))) player.wallCount = uint8_t(count);
        return int32_t(player.wallCount);
    });
}

// Counts only while airborne; a negative sum stops at 0.
int32_t AddAirCountAt(CHARA_DATA& object, int32_t index, int32_t amount) {
    if (index < 0 || index >= kAirCounters) return 0;
    uint8_t& counter = object.airBytes[index];
    // An amount of 0 is the way to read a counter, and on the ground any amount behaves like that.
    if (amount == 0 || Chara_PositionState(object) != kValuePositionAir) return counter;
    // The sum is clamped to the byte's range rather than wrapped: 250 plus 10 gives 255, and 3
    // minus 5 gives 0.
    const int64_t sum = int64_t(counter) + amount;
    counter = uint8_t(std::clamp<int64_t>(sum, 0, 255));
    return counter;
}

int32_t AddAirCount(int32_t index, int32_t amount) {
    return MoveNative_Read([index, amount](CHARA_DATA& o) { return AddAirCountAt(o, index, amount); });
}

int32_t AddAirJumpCount(int32_t amount) {
    return MoveNative_Read([amount](CHARA_DATA& o) { return AddAirCountAt(o, kValueAirJumpCount, amount); });
}

void SetAirJumpOK(int32_t value) {
    MoveNative_Write([value](CHARA_DATA& o) { o.airBytes[kValueAirJumpAllowed] = uint8_t(value); });
}

void ClearAllAirCounts() {
    MoveNative_Write([](CHARA_DATA& o) { std::fill_n(o.airBytes, kAirCountersCleared, uint8_t(0)); });
}

// A byte that became negative is reset to 0 afterwards; the answer stays.
int32_t TobiParam_Func(sqbind::Object table) {
    if (!ValueIsTable(table)) return 0;
    const int32_t slot = Sqrat_GetIntSlot(table, "slot", -1);
    const int32_t value = Sqrat_GetIntSlot(table, "val", 0);
    const int32_t type = Sqrat_GetIntSlot(table, "type", 0);
    return MoveNative_Read([=](CHARA_DATA& o) {
        // The slot is checked before the operation type, so a bad slot answers -1 even for a read.
        // Changes and unknown types answer 1.
        if (slot < 0 || slot >= kJumpParams) return -1;
        int8_t& param = o.GetPlayerOrSelf()->jumpParams[slot];
        int32_t result = 1;
        if (type == kJumpParamSet) param = int8_t(value);
        if (type == kJumpParamGet) result = param;
        // The sum is cut to a signed byte before the sign test below: 120 plus 10 becomes -126 and
        // ends as 0.
        if (type == kJumpParamAdd) param = int8_t(param + value);
        if (type == kJumpParamClear) param = 0;
        if (param < 0) param = 0;
        return result;
    });
}

// There is one flag for the whole object. A read ignores the slot, and a set or clear merely
// requires a valid slot without using it to choose what is written.
int32_t TobiParamEndFlag_Func(sqbind::Object table) {
    if (!ValueIsTable(table)) return 0;
    const int32_t slot = Sqrat_GetIntSlot(table, "slot", -1);
    const int32_t value = Sqrat_GetIntSlot(table, "val", 0);
    const int32_t type = Sqrat_GetIntSlot(table, "type", 0);
    return MoveNative_Read([=](CHARA_DATA& o) {
        if (type == kJumpParamGet) return int32_t(o.tobiEndFlag);
        if (type != kJumpParamSet && type != kJumpParamClear) return 1;
        if (slot < 0 || slot >= kJumpParams) return -1;
        // The value is cut to a signed byte and then sign-extended into the 16-bit flag, so -1 is
        // stored as 0xFFFF and a later read answers 65535.
        o.tobiEndFlag = type == kJumpParamSet ? uint16_t(int16_t(int8_t(value))) : 0;
        return 1;
    });
}

// Adds to the hit value and answers the result, kept within 0 to 100: 90 plus 25 gives 100. An
// amount of 0 therefore reads it. The sum is 64 bits wide so that an extreme script amount cannot
// overflow.
int32_t CalcHitValue(int32_t amount) {
    return MoveNative_Read(
        [amount](CHARA_DATA& o) {
            o.hitValue = uint8_t(std::clamp<int64_t>(int64_t(o.hitValue) + amount, 0, kHitValueMax));
            return int32_t(o.hitValue);
        },
        -1);
}

int32_t PcGauge_Set(sqbind::Object table) {
    if (!ValueIsTable(table)) return 0;
    const int32_t type = Sqrat_GetIntSlot(table, "type", 0);
    return MoveNative_Read([type](CHARA_DATA& o) {
        PLAYER_DATA* owner = o.GetOwnerPlayer();
        if (!owner) return 0;
        // The old gauge is dropped before a new one is asked for and whatever the type, so a type
        // other than the stock timer amounts to removing the gauge. The answer is 1 even if the
        // service supplies no object.
        owner->DropGaugeObject();
        if (type == kPcGaugeStockTimer)
            owner->gaugeObject = Hook_Ask(MoveTable_Services().createStockTimerGauge,
                                          static_cast<CBtlPCGauge_StockTimer*>(nullptr), o);
        return 1;
    });
}

// Adjusts the counter and then fits it to the object's state: outside a reaction it is forced to
// 0, and inside one it is at least 1. With a count of 3 in a reaction, "num" 2 gives 5, while the
// reset amount gives 1, not 0.
int32_t BoundCorrect_Calc(sqbind::Object table) {
    if (!ValueIsTable(table)) return 0;
    const int32_t amount = Sqrat_GetIntSlot(table, "num", 0);
    return MoveNative_Read([amount](CHARA_DATA& o) {
        int16_t& counter = o.boundCorrectCount;
        counter = amount == kResetAmount ? int16_t(0) : int16_t(counter + amount);
        if (!ValueInReaction(o)) {
            counter = 0;
            return 0;
        }
        if (counter <= 0) counter = 1;
        return int32_t(counter);
    });
}

// Looks the view up by the object's own side, where SideValues goes through the player. The result
// may be null, so callers test it before use.
BtlComboView* ComboViewOf(const CHARA_DATA& object) {
    return Hook_Ask(MoveTable_Services().comboView, static_cast<BtlComboView*>(nullptr), int32_t(object.side));
}

// Covers the null view as well, so a true answer also permits dereferencing it.
bool IsActive(const BtlComboView* view) { return view && view->active; }

int32_t ComboPoint_Calc(sqbind::Object table) {
    if (!ValueIsTable(table)) return 0;
    const int32_t amount = Sqrat_GetIntSlot(table, "num", 0);
    return MoveNative_Read([amount](CHARA_DATA& o) {
        BtlComboView* view = ComboViewOf(o);
        // Without an active combo the sum starts from 100 instead of the number left in the view.
        const int64_t start = IsActive(view) ? view->point : kCorrectionDefault;
        // The result stays within 1 to 100, so the reset amount yields 1. An active combo at 80
        // with "num" -30 goes to 50.
        const int64_t point = std::clamp<int64_t>(amount == kResetAmount ? 0 : start + amount, 1, 100);
        // An inactive view is written too, though the script is then answered 100: "num" -30
        // stores 70 there.
        if (view) view->point = int32_t(point);
        return IsActive(view) ? int32_t(point) : kCorrectionDefault;
    });
}

// The band of life the player is in: quarters of the character's life
// segments. Status data whose segments add up to less than 4 has no
// quarters; it stays in band 0.
int32_t GetVsValue_HP(int32_t kind) {
    return MoveNative_Read([kind](CHARA_DATA& o) {
        const CharaStatusData* status = o.GetStatusRecord();
        if (!status) return 0;
        // Summed in 64 bits so that large segment values cannot overflow.
        int64_t sum = status->reservedZero;
        for (int32_t part : status->HpDivValue) sum += part;
        const int64_t quarter = sum / 4;
        // The player's hp is divided by a quarter of the summed segments. With a sum of 10000 a
        // quarter is 2500: hp 6000 falls in band 2, and full life, which divides to 4, is clamped
        // to band 3. Testing the quarter first also avoids a division by zero.
        const int64_t band = quarter > 0 ? std::clamp<int64_t>(o.GetPlayerOrSelf()->hp / quarter, 0, 3) : 0;
        // Kind 0 picks the attack table; any other kind picks the defence table.
        return kind == 0 ? status->VS_AtkVal_HP[band] : status->VS_DefVal_HP[band];
    });
}

// The byte is a template argument, so the two minimum-correction setters share one body. Values
// are clamped, not wrapped: 300 is stored as 255.
template <uint8_t CHARA_DATA::*Field>
int32_t SetCorrection(int32_t value) {
    return MoveNative_Read([value](CHARA_DATA& o) {
        o.GetPlayerOrSelf()->*Field = uint8_t(std::clamp(value, 0, 255));
        return 1;
    });
}

template <uint8_t CHARA_DATA::*Field>
int32_t GetCorrection() {
    return MoveNative_Read(
        [](CHARA_DATA& o) {
            const uint8_t value = o.GetPlayerOrSelf()->*Field;
            // A zero byte stands for no value set and reads as 100, so a script that stores 0 gets
            // 100 back.
            return value == 0 ? kCorrectionDefault : int32_t(value);
        },
        kCorrectionDefault);
}

// Setter and getter both go through the linked owner, unlike SetPP, so they meet in the same
// record. Negative modes are stored as 0, and the answer is 1 whether or not an owner was found.
int32_t SetAstralSurgeMode(int32_t value) {
    return MoveNative_Read([value](CHARA_DATA& o) {
        if (PLAYER_DATA* owner = LinkedOwner(o)) owner->astralSurgeMode = std::max(value, 0);
        return 1;
    });
}

int32_t GetAstralSurgeMode() {
    return MoveNative_Read([](CHARA_DATA& o) {
        const PLAYER_DATA* owner = LinkedOwner(o);
        return owner ? owner->astralSurgeMode : 0;
    });
}

int32_t SetTugLimit(int32_t value) {
    return MoveNative_Read([value](CHARA_DATA& o) {
        // Only the low byte is kept, so 256 is stored as 0.
        o.tugLimit = uint8_t(value);
        return 1;
    });
}

// Every ComboRate_HitCount-th hit of a combo scales the combo rate by the
// base times the character's correction.
void AddComboRate() {
    MoveNative_Write([](CHARA_DATA& o) {
        const CharaStatusData* status = o.GetStatusRecord();
        BtlComboView* view = ComboViewOf(o);
        if (!status || !IsActive(view)) return;
        // The hit is counted before the comparison, and the scaling runs on the call that brings
        // the counter to exactly ComboRate_HitCount. The counter is not set back here.
        if (++view->hitCounter != status->ComboRate_HitCount) return;
        // A rate of 0 or less is taken as the starting 100; otherwise the product below would stay
        // at or under zero.
        if (view->rate <= 0) view->rate = kCorrectionDefault;
        // With a base of 90 and a correction of 80 the product is 72, which takes a rate of 100 to
        // 72 and a rate of 50 to 36. A zero product leaves the rate alone, and a scaled rate does
        // not fall below 1.
        const int64_t product = int64_t(view->rateBase) * status->ComboRate_CorrectVal / 100;
        if (product == 0) return;
        view->lastProduct = int32_t(product);
        view->rate = int32_t(std::max<int64_t>(product * view->rate / 100, 1));
    });
}

// Sets the base that AddComboRate multiplies at its next scaling step; the current rate is not
// recalculated.
void SetComboRateValue(int32_t value) {
    MoveNative_Write([value](CHARA_DATA& o) {
        BtlComboView* view = ComboViewOf(o);
        if (IsActive(view)) view->rateBase = value;
    });
}

int32_t GetComboInfo(int32_t kind) {
    return MoveNative_Read([kind](CHARA_DATA& o) {
        const BtlComboView* view = ComboViewOf(o);
        const bool active = IsActive(view);
        // Kinds 0 to 2 read the view's own numbers and are 0 without an active combo, while the
        // rate and the point read as a neutral 100. An unknown kind answers -1.
        if (kind >= 0 && kind < 3) return active ? view->info[kind] : 0;
        if (kind == 3) return active ? view->rate : kCorrectionDefault;
        if (kind == 4) return active ? view->point : kCorrectionDefault;
        return -1;
    });
}

void AddComboCount(int32_t count) {
    MoveNative_Write([count](CHARA_DATA& o) { Hook_Call(MoveTable_Services().addComboCount, int32_t(o.side), count); });
}

}  // namespace

// Adds the natives to the caller's table. The strings are the names scripts call, so changing one
// breaks the scripts that use it, while the C++ functions behind them can be renamed freely. The
// four correction entries are instances of two templates, told apart by the member they name.
void ScriptValueNatives_Bind(sqbind::Table& table) {
    using C = CHARA_DATA;
    table.Func("VGuard_CheckKeep", VGuard_CheckKeep)
        .Func("VGuard_Time", VGuard_Time)
        .Func("GetSP", GetSP)
        .Func("SetSP", SetSP)
        .Func("AddSP", AddSP)
        .Func("GetPP", GetPP)
        .Func("SetPP", SetPP)
        .Func("AddPP", AddPP)
        .Func("GetLP", GetLP)
        .Func("SetLP", SetLP)
        .Func("AddLP", AddLP)
        .Func("GetLPEx", GetLPEx)
        .Func("SetLPEx", SetLPEx)
        .Func("AddLPEx", AddLPEx)
        .Func("SetComboLimit", SetComboLimit)
        .Func("ClearComboLimit", ClearComboLimit)
        .Func("SetWallCount", SetWallCount)
        .Func("AddAirCount", AddAirCount)
        .Func("SetAirJumpOK", SetAirJumpOK)
        .Func("AddAirJumpCount", AddAirJumpCount)
        .Func("ClearAllAirCounts", ClearAllAirCounts)
        .Func("TobiParam_Func", TobiParam_Func)
        .Func("TobiParamEndFlag_Func", TobiParamEndFlag_Func)
        .Func("CalcHitValue", CalcHitValue)
        .Func("PcGauge_Set", PcGauge_Set)
        .Func("BoundCorrect_Calc", BoundCorrect_Calc)
        .Func("ComboPoint_Calc", ComboPoint_Calc)
        .Func("GetVsValue_HP", GetVsValue_HP)
        .Func("SetHoseiMinValue", SetCorrection<&C::hoseiMin>)
        .Func("GetHoseiMinValue", GetCorrection<&C::hoseiMin>)
        .Func("SetHoseiBaseMinValue", SetCorrection<&C::hoseiBaseMin>)
        .Func("GetHoseiBaseMinValue", GetCorrection<&C::hoseiBaseMin>)
        .Func("SetAstralSurgeMode", SetAstralSurgeMode)
        .Func("GetAstralSurgeMode", GetAstralSurgeMode)
        .Func("SetTugLimit", SetTugLimit)
        .Func("AddComboRate", AddComboRate)
        .Func("SetComboRateValue", SetComboRateValue)
        .Func("GetComboInfo", GetComboInfo)
        .Func("AddComboCount", AddComboCount);
}

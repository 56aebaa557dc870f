/*
 * Answers what move scripts ask about a fighter's input and writes the few settings tied to it.
 * Stick, button and start queries go through ReadInput, which needs an unfrozen object, and look
 * at the current key state, at an entry of the owner's input history or at the start service.
 * Commands are checked in two ways: by name or number in the fighter's command list, or as strings
 * compiled on the spot and matched against the history from its newest entry. FirstMatch lets both
 * take a single value or an array. The setters and the command checks work on a frozen object as
 * well.
 */
#include "chara/natives/input_natives.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "chara/input/fighter_commands.h"
#include "chara/natives/move_native_support.h"
#include "chara/natives/move_table_services.h"
#include "chara/objects/key_state.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "input/command_directions.h"
#include "input/input_history.h"
#include "script/command_matcher.h"
#include "script/command_notation.h"
#include "script/skill_command_list.h"
#include "script/slot_readers.h"
#include "shell/hook_call.h"
#include "sqbind/sqbind.h"

namespace {

// Answers of the button comparisons.
enum ButtonMatch : int32_t {
    kButtonsNone = 0,
    kButtonsSome = 1,
    kButtonsAllAndMore = 100,
    kButtonsExactly = 255,
};

// Options of a command string, as the matcher reads a skill's flags.
constexpr uint32_t kOptionLastDelay = 0x4;
constexpr uint32_t kOptionStickHoldEx = 0x400;
constexpr uint32_t kOptionButtonHoldEx = 0x800;

// Which facing a command string is read with.
enum CommandFacing : int32_t {
    kFacingByGround = 0,
    kFacingNow = 1,
    kFacingWanted = 2,
};

constexpr int32_t kNoStick = -1;
constexpr int32_t kRapidBeatKinds = 2;
constexpr int32_t kControlTypes = 4;
// Indexed by the script's kind, then by the player's control type: control type 2 gives 2 for kind
// 0 and 1 for kind 1.
constexpr int32_t kRapidBeat[kRapidBeatKinds][kControlTypes] = {{0, 1, 2, 0}, {0, 1, 1, 1}};

uint32_t HeldButtons(const CHARA_DATA& object) { return object.keyState.current & kHistoryButtonMask; }

// With set 0x3, held 0x3 answers 255, 0x7 answers 100, 0x1 answers 1 and 0x4 answers 0. An empty
// set answers 255 when nothing is held and 100 otherwise, so the equality test has to come first.
int32_t CompareButtons(uint32_t held, uint32_t set) {
    if (held == set) return kButtonsExactly;
    if ((held & set) == set) return kButtonsAllAndMore;
    return (held & set) ? kButtonsSome : kButtonsNone;
}

// Entry `back` of the owner's history, counted from the newest; none for a
// negative count or one at or beyond what was recorded.
const InputHistoryEntry* HistoryEntry(const CHARA_DATA& object, int32_t back) {
    const PLAYER_DATA* owner = object.ownerPlayer;
    if (!owner || back < 0 || back >= owner->inputHistory.length) return nullptr;
    const InputHistory& history = owner->inputHistory;
    return &history.entries[size_t(InputHistory_Older(history.cursor, back))];
}

// History entries keep directions as bits above the buttons, while KeyState_Direction answers a
// direction number; the two need different tests.
uint32_t DirectionBits(const InputHistoryEntry& entry) { return entry.state >> kHistoryDirShift; }

// A frozen or absent object answers 0 without running `read`, so even a test for a neutral stick
// fails then.
template <typename Read>
int32_t ReadInput(Read&& read) {
    CHARA_DATA* object = BtlScript_CurrentUnfrozen();
    return object ? read(*object) : 0;
}

int32_t CheckStickHold(int32_t mask) {
    return ReadInput([mask](CHARA_DATA& o) {
        const uint8_t direction = KeyState_Direction(o.keyState.current);
        // Mask 0 asks for a neutral stick. Otherwise bit n stands for direction n, so 0x50 accepts
        // directions 4 and 6.
        if (mask == 0) return direction == 0 ? 1 : 0;
        // The range test comes first because shifting a 32-bit value by 32 or more is undefined.
        return direction < 32 && (uint32_t(mask) & (1u << direction)) ? 1 : 0;
    });
}

// `back` counts history entries, 0 being the newest. The mask is compared with the entry's
// direction bits directly, and mask 0 accepts only an entry whose sole bit is the neutral one.
int32_t CheckStickHoldFrameKeyBuffer(int32_t mask, int32_t back) {
    return ReadInput([mask, back](CHARA_DATA& o) {
        const InputHistoryEntry* entry = HistoryEntry(o, back);
        if (!entry) return 0;
        const uint32_t bits = DirectionBits(*entry);
        if (mask == 0) return bits == kDirBitNeutral ? 1 : 0;
        return (uint32_t(mask) & bits) ? 1 : 0;
    });
}

int32_t CheckButtonHold(int32_t set) {
    return ReadInput([set](CHARA_DATA& o) { return CompareButtons(HeldButtons(o), uint32_t(set)); });
}

int32_t CheckButtonHoldFrame(int32_t set, int32_t back) {
    return ReadInput([set, back](CHARA_DATA& o) {
        const InputHistoryEntry* entry = HistoryEntry(o, back);
        // An entry outside the history answers 0, the same as no button in common.
        return entry ? CompareButtons(entry->state & kHistoryButtonMask, uint32_t(set)) : 0;
    });
}

int32_t GetStickHold() {
    return ReadInput([](CHARA_DATA& o) { return int32_t(KeyState_Direction(o.keyState.current)); });
}

int32_t GetButtonHold() {
    return ReadInput([](CHARA_DATA& o) { return int32_t(HeldButtons(o)); });
}

int32_t IsStartTrigger() {
    return ReadInput([](CHARA_DATA& o) {
        // Player number 0 asks for the first start button and any other number for the second.
        return Hook_Ask(MoveTable_Services().startPressed, 0, o.playerNo == 0 ? 0 : 1) ? 1 : 0;
    });
}

constexpr uint8_t kDelayLong = 1;
constexpr uint8_t kDelayShort = 2;

void SetCommandDelay(uint8_t mode, int32_t frames) {
    MoveNative_Write([mode, frames](CHARA_DATA& o) {
        // Zero frames switch the mode off as well. The long and short delay share these two
        // fields, so the later call replaces the earlier one.
        o.commandDelayMode = frames != 0 ? mode : 0;
        // Kept in eight bits, so only 0 to 255 frames are stored unchanged.
        o.commandDelay = uint8_t(frames);
    });
}

void SetCommandLongDelay(int32_t frames) { SetCommandDelay(kDelayLong, frames); }
void SetCommandShortDelay(int32_t frames) { SetCommandDelay(kDelayShort, frames); }

// Runs `match` on each candidate: the elements of an array (answering the
// 1-based position of the first match, 0 for none) or the value itself (1
// or 0).
template <typename Match>
int32_t FirstMatch(const sqbind::Object& value, Match&& match) {
    // For an array ["a", "b"] where only "b" matches the answer is 2. The walk ends at the first
    // match, so later elements are not tested.
    if (value.GetType() != OT_ARRAY) return match(value) ? 1 : 0;
    SQ_ObjectArray elements(value);
    sqbind::Object element;
    for (int32_t i = 0; i < elements.Length(); ++i)
        if (elements.GetAt(element, i) && match(element)) return i + 1;
    return 0;
}

int32_t CheckCommand(sqbind::Object value) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    PLAYER_DATA* owner = object ? object->ownerPlayer : nullptr;
    CBtlSkillCommandList* list = owner ? owner->commandData : nullptr;
    if (!list) return 0;
    // A named local, so it lives until the function returns and covers the checks below; a
    // temporary would be gone before them.
    CBtlStatusStack_Auto player(*list, {BtlObj_GetHandle(owner), 0});
    return FirstMatch(value, [list](const sqbind::Object& candidate) {
        // The list answers an index, so 0 is a match too. Values that are neither string nor
        // integer never match.
        if (candidate.GetType() == OT_STRING) return list->CheckSkillByName(candidate.ToString()) >= 0;
        if (candidate.GetType() == OT_INTEGER) return list->CheckSkillByNum(int32_t(candidate.ToInt())) >= 0;
        return false;
    });
}

// The facing commands are read with: while standing or crouching the one
// the fighter wants, else its own; facing right without pattern data.
uint8_t FacingForCommands(const PLAYER_DATA& owner, int32_t rule) {
    switch (rule) {
    case kFacingByGround:
        if (!owner.dataSet) return 0;
        // The two facings differ only while a turn is pending; in the air the fighter's own facing
        // stays in force.
        return Chara_IsOnGround(owner) && owner.muki != owner.mukiLast ? owner.mukiLast : owner.muki;
    case kFacingNow:
        return owner.muki;
    case kFacingWanted:
        return owner.mukiLast;
    default:
        return 0;
    }
}

bool MatchesCommandString(const PLAYER_DATA& owner, const char* text, uint32_t options, uint8_t facing) {
    if (owner.commandLock) return false;
    CmdCommand command;
    // A text that does not compile counts as not matched.
    if (!CommandNotation_Compile(text, command)) return false;
    CmdMatchContext context;
    context.flags = options;
    context.mirror = facing;
    context.explicitWindow = 1;
    // Passes the masked bit itself, so the window is 4 with "lastdelay" and 0 without it.
    context.firstWindow = int32_t(options & kOptionLastDelay);
    context.firstBudget = kSkillInputWindowNone;
    // A fresh cursor for each string, so one candidate's match does not shift where the next one
    // starts.
    CmdCursor cursor = CmdCursor::AtNewest(owner.inputHistory);
    return CmdMatcher().MatchSteps(command.steps, cursor, context) != 0;
}

int32_t CheckCommandString(sqbind::Object value) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    const PLAYER_DATA* owner = object ? object->ownerPlayer : nullptr;
    if (!owner) return 0;
    uint32_t options = 0;
    int32_t facingRule = kFacingByGround;
    sqbind::Object command = value;
    if (value.GetType() == OT_TABLE) {
        if (Sqrat_GetIntSlot(value, "lastdelay", 0)) options |= kOptionLastDelay;
        if (Sqrat_GetIntSlot(value, "stickholdex", 0)) options |= kOptionStickHoldEx;
        if (Sqrat_GetIntSlot(value, "buttonholdex", 0)) options |= kOptionButtonHoldEx;
        facingRule = Sqrat_GetIntSlot(value, "commandcheckmuki", kFacingByGround);
        // Without a "command" slot the table itself stays the candidate, which is no string, so
        // the answer is 0.
        if (sqbind::Object slot = value.GetSlot("command"); !slot.IsNull()) command = slot;
    }
    // Worked out once, so all candidates of an array are read with the same facing.
    const uint8_t facing = FacingForCommands(*owner, facingRule);
    return FirstMatch(command, [&](const sqbind::Object& candidate) {
        return candidate.GetType() == OT_STRING && MatchesCommandString(*owner, candidate.ToString(), options, facing);
    });
}

// Only the first character counts and its range is not checked here; callers pass the result
// through IsDigit. An empty string gives -1.
int32_t DigitOf(const sqbind::Object& value) {
    if (value.GetType() != OT_STRING) return kNoStick;
    const char first = value.ToString()[0];
    return first ? first - '0' : kNoStick;
}

// The digits a script lists: one per array element, or one for a string.
std::vector<int32_t> StickDigits(const sqbind::Object& value) {
    std::vector<int32_t> digits;
    if (value.GetType() == OT_STRING) digits.push_back(DigitOf(value));
    if (value.GetType() != OT_ARRAY) return digits;
    SQ_ObjectArray elements(value);
    sqbind::Object element;
    for (int32_t i = 0; i < elements.Length(); ++i)
        digits.push_back(elements.GetAt(element, i) ? DigitOf(element) : kNoStick);
    return digits;
}

// Has to hold before a digit is cast to uint8_t for the direction helpers, since a negative one
// would wrap to a large number.
bool IsDigit(int32_t digit) { return digit >= 0 && digit < kCommandDirectionCount; }

// The position in the list of the digit held most recently; -1 when no
// listed direction is in the history.
int32_t CheckLastStick(sqbind::Object value) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    const PLAYER_DATA* owner = object ? object->ownerPlayer : nullptr;
    if (!owner) return kNoStick;
    std::vector<int32_t> digits = StickDigits(value.GetType() == OT_TABLE ? value.GetSlot("stick") : value);
    // The list is mirrored instead of the history, and in place, so positions still refer to what
    // the script passed.
    if (FacingForCommands(*owner, kFacingByGround) == 1)
        for (int32_t& digit : digits) digit = IsDigit(digit) ? Direction_Mirror(uint8_t(digit)) : kNoStick;
    const InputHistory& history = owner->inputHistory;
    int32_t index = history.cursor;
    // The count ends the walk after one round; in a full ring the index would otherwise come back
    // to the newest entry and go on.
    for (int32_t walked = 0; walked < kInputHistoryLength; ++walked, index = InputHistory_Older(index)) {
        const InputHistoryEntry& entry = history.entries[size_t(index)];
        // An entry with no duration holds no input, and the search ends there.
        if (entry.duration == 0) break;
        // Within one entry the earliest listed digit wins. The position answered is 0-based,
        // unlike that of FirstMatch.
        for (size_t i = 0; i < digits.size(); ++i)
            if (IsDigit(digits[i]) && (CommandDirection_Bits(uint8_t(digits[i])) & DirectionBits(entry)))
                return int32_t(i);
    }
    return kNoStick;
}

// Later command strings and CheckLastStick can no longer see input made before this. The answer is
// 1 even without an object.
int32_t ClearCommand() {
    MoveNative_Write([](CHARA_DATA& o) {
        if (PLAYER_DATA* owner = o.GetOwnerPlayer()) InputHistory_Clear(owner->inputHistory);
    });
    return 1;
}

// The skill a name or number names; none for anything else or no such skill.
BtlSkillRecord* SkillNamed(CBtlSkillCommandList& list, const sqbind::Object& value) {
    // Starts at the count, which the last test rejects, so a value of another type finds nothing.
    int32_t index = list.Count();
    if (value.GetType() == OT_STRING) index = list.FindByName(value.ToString());
    if (value.GetType() == OT_INTEGER) index = list.FindByNum(int32_t(value.ToInt()));
    return index < list.Count() ? &list.At(index) : nullptr;
}

CBtlSkillCommandList* CurrentCommandList() {
    CHARA_DATA* object = BtlScript_CurrentObject();
    PLAYER_DATA* owner = object ? object->ownerPlayer : nullptr;
    return owner ? owner->commandData : nullptr;
}

int32_t SetCommandFailTime(sqbind::Object table) {
    CBtlSkillCommandList* list = CurrentCommandList();
    if (!list || table.GetType() != OT_TABLE) return 0;
    const int32_t time = Sqrat_GetIntSlot(table, "time", 0);
    // FirstMatch serves as a plain loop here: the callback answers false so that each listed
    // command gets the time. Unknown commands are skipped.
    FirstMatch(table.GetSlot("command"), [list, time](const sqbind::Object& command) {
        if (BtlSkillRecord* skill = SkillNamed(*list, command)) skill->failTime = time;
        return false;
    });
    return 1;
}

int32_t CheckCommandFailTime(sqbind::Object table) {
    CBtlSkillCommandList* list = CurrentCommandList();
    if (!list || table.GetType() != OT_TABLE) return 0;
    // Takes one name or number; an array finds no skill and so answers 0.
    const BtlSkillRecord* skill = SkillNamed(*list, table.GetSlot("command"));
    return skill && skill->failTime > 0 ? 1 : 0;
}

int32_t GetControlType() {
    return MoveNative_Read([](CHARA_DATA& o) { return o.GetPlayerOrSelf()->controlType; });
}

int32_t GetRapidBeatType(int32_t kind) {
    return MoveNative_Read([kind](CHARA_DATA& o) {
        const CHARA_DATA& player = *o.GetPlayerOrSelf();
        const int32_t control = player.controlType;
        // CPU players and the lesson modes get 0 whatever the control type.
        if (player.isCpu == 1 || g_BtlModeInfo.IsLessonKind()) return 0;
        // Both indexes are checked because the kind comes straight from the script.
        if (control < 0 || control >= kControlTypes || kind < 0 || kind >= kRapidBeatKinds) return 0;
        return kRapidBeat[kind][control];
    });
}

}  // namespace

void InputNatives_Bind(sqbind::Table& table) {
    table.Func("CheckStickHold", CheckStickHold)
        .Func("CheckStickHoldFrameKeyBuffer", CheckStickHoldFrameKeyBuffer)
        .Func("CheckButtonHold", CheckButtonHold)
        .Func("CheckButtonHoldFrame", CheckButtonHoldFrame)
        .Func("GetStickHold", GetStickHold)
        .Func("GetButtonHold", GetButtonHold)
        .Func("IsStartTrigger", IsStartTrigger)
        .Func("SetCommandLongDelay", SetCommandLongDelay)
        .Func("SetCommandShortDelay", SetCommandShortDelay)
        .Func("CheckCommand", CheckCommand)
        .Func("CheckCommandString", CheckCommandString)
        .Func("CheckLastStick", CheckLastStick)
        .Func("ClearCommand", ClearCommand)
        .Func("SetCommandFailTime", SetCommandFailTime)
        .Func("CheckCommandFailTime", CheckCommandFailTime)
        .Func("GetControlType", GetControlType)
        .Func("GetRapidBeatType", GetRapidBeatType);
}

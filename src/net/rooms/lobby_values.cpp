/*
 * Fills the numbered integer attributes a lobby is made with and translates room search conditions
 * into the session search's form. The two builders set their values by attribute number through
 * one helper, which turns the number into an array index.
 */
#include "net/rooms/lobby_values.h"

namespace {

constexpr int32_t kRoomRuleWordOutOfRange = 5;
constexpr int32_t kPairedModeValue = 6;
constexpr int32_t kPairedModeKind = 5;

// number has to be 7 or more: 7 goes to index 0 and 13 to index 6, while a smaller one would wrap
// to a huge index. The 1 marks the value as set.
void PutLobbyValue(LobbyIntValues& values, int32_t number, int32_t value) {
    values[size_t(number - kLobbyFirstIntNumber)] = SessionIntAttribute{1, value};
}

// The session search's operator for a room condition's.
int32_t SessionOp(LobbyCondOp op) {
    switch (op) {
        case kLobbyEqual: return 1;
        case kLobbyNotEqual: return 2;
        case kLobbyGreaterOrEqual: return 5;
        case kLobbyLessOrEqual: return 6;
    }
    // Reached only by a value outside the cases above, which is then searched as equal.
    return 1;
}

}  // namespace

LobbyIntValues NetLobby_CreationValues(bool ranked, int32_t k, bool beta, const NetLobbyMatchValues& values,
                                       int32_t modeWord, int32_t modeKind, int32_t extraWord) {
    LobbyIntValues out{};
    PutLobbyValue(out, 7, NetLobby_VersionKey(ranked ? 1 : 4, k, beta));
    PutLobbyValue(out, 8, values.match);
    PutLobbyValue(out, 9, values.search);
    PutLobbyValue(out, 10, values.low);
    PutLobbyValue(out, 11, values.high);
    const bool paired = (modeWord == 0 || modeWord == 1) && modeKind == kPairedModeKind;
    PutLobbyValue(out, 12, paired ? kPairedModeValue : 0);
    PutLobbyValue(out, 13, extraWord);
    return out;
}

LobbyIntValues NetLobby_RoomValues(int32_t roomMode, int32_t k, bool beta, const NetRoomSetting& setting) {
    LobbyIntValues out{};
    PutLobbyValue(out, 7, NetLobby_VersionKey(roomMode == 1 ? 3 : 2, k, beta));
    // Rule words 2, 0, 4, 7 are stored as 2, 5, 4, 5.
    const int32_t rules[] = {setting.rule0, setting.rule1, setting.rule2, setting.rule3};
    for (int32_t i = 0; i < 4; ++i)
        PutLobbyValue(out, 8 + i, rules[i] >= 1 && rules[i] <= 4 ? rules[i] : kRoomRuleWordOutOfRange);
    return out;
}

bool NetLobby_SetSearchConditions(const std::vector<LobbyCondition>& conditions, SessionSearchRequest* request) {
    // Emptied before the count is checked, so a refused list leaves no earlier conditions behind.
    request->ResetConditions();
    if (conditions.size() > size_t(kSessionSearchConditions)) return false;
    for (size_t i = 0; i < conditions.size(); ++i) {
        const LobbyCondition& c = conditions[i];
        SessionSearchCondition out;
        out.op = SessionOp(c.op);
        out.attribute = c.number;
        out.type = c.type;
        out.intValue = int32_t(c.value);
        // copy adds no terminating zero and a longer text is cut; the last byte keeps what out was
        // made with.
        c.text.copy(out.text, sizeof out.text - 1);
        request->SetCondition(int(i), out);
    }
    return true;
}

/*
 * Builds the setting of a new room, either from the menu's rows or from fixed tournament values.
 * Both ways fill the same list of rule words and hand it to one assembler, which adds the owner,
 * this machine's member slot and the context's values.
 */
#include "online/rooms/room_setting_build.h"

#include "services/service_helpers.h"

namespace {

// The kind of the owner reference a new room carries.
constexpr uint32_t kPmOwnerPlatform = 1;
// The setting's first option of every new room.
constexpr int32_t kPmNewRoomOption = 5;

// A row that is missing or out of range reads as 0.
int32_t PmRow(const std::vector<int32_t>& rows, int32_t row) {
    return row >= 0 && size_t(row) < rows.size() ? rows[size_t(row)] : 0;
}

NetRoomSetting PmAssemble(const NetRoomRuleWords& words, const char* name, const char* comment,
                        const NetRoomBuildContext& context) {
    std::array<int16_t, kRoomSlots> ids;
    // Slot 0 is this machine's; -1 marks the others as having no member.
    ids.fill(-1);
    ids[0] = context.localMemberId;
    std::array<NetMemberSlotParam, kRoomSlots> slots{};
    slots[0] = context.localSlot;
    slots[0].set = 1;
    NetRoomSetting setting;
    setting.Set(words, name, NpAccountIdRecord_FromId(context.localUser, kPmOwnerPlatform), comment,
                NetMatchStats_HighRatioFlag(context.counterA, context.counterB), kPmNewRoomOption, context.s2, ids,
                slots, context.s3, context.serverTime);
    return setting;
}

}  // namespace

bool NetMatchStats_HighRatioFlag(uint64_t counterA, uint64_t counterB) {
    if (counterA == 0) return false;
    // The division drops the remainder first: a counterB of 109 asks for 20 and 155 asks for 30.
    // Below 100 the bar stays at 20.
    if (counterB >= 100) return counterA >= 2 * (counterB / 10);
    return counterA >= 20;
}

// Turns the order round: 1 becomes 4 and 4 becomes 1, with 0 for anything else.
int32_t NetRoomBuild_GradeCode(int32_t value) { return value >= 1 && value <= 4 ? 5 - value : 0; }

int32_t NetRoomBuild_TypeCode(int32_t value) { return value >= 0 && value <= 2 ? value + 1 : 2; }

int32_t NetRoomBuild_RankCode(int32_t value) { return value == 1 ? 2 : value == 2 ? 3 : 1; }

NetRoomSetting NetRoomSetting_BuildFromMenu(const std::vector<int32_t>& rows, const char* name,
                                            const char* comment, const NetRoomBuildContext& context) {
    // The words go by position, not by row number, so their order must match NetRoomRuleWords. A
    // missing row still passes through its code: 0 becomes grade 0, rank 1 and type 1.
    const NetRoomRuleWords words = {
        PmRow(rows, 3),  PmRow(rows, 4),  0,
        PmRow(rows, 6),  PmRow(rows, 7),  context.s1,
        context.s4,    NetRoomBuild_GradeCode(PmRow(rows, 5)), PmRow(rows, 9),
        PmRow(rows, 14), PmRow(rows, 15), PmRow(rows, 8),
        PmRow(rows, 11), NetRoomBuild_RankCode(PmRow(rows, 12)), PmRow(rows, 13),
        NetRoomBuild_TypeCode(PmRow(rows, 10)), 0, 1,
        context.entryValue,
    };
    return PmAssemble(words, name, comment, context);
}

NetRoomSetting NetRoomSetting_BuildTournament(const NetRoomBuildContext& context) {
    const NetRoomRuleWords words = {0, 0, 0, 0, 9, context.s1, context.s4, 0, 0, 1, 0, 2, 1, 2, 2, 1, 0, 1, 0};
    return PmAssemble(words, kNetTournamentRoomName, "", context);
}

#include "flow/flow_talk_services.h"

#include <string>

#include "battle/records/chara_table.h"
#include "battle/records/mode_info.h"
#include "boot/boot_services.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "flow/arcade_course.h"
#include "talk/talk_entry.h"
#include "talk/talk_services.h"

namespace {
int32_t TalkSide() { return g_BtlModeInfo.side != 0 ? 1 : 0; }
const BTL_PLAYER_RECORD& TalkSideRecord() { return g_BtlPlayerRecords[TalkSide()]; }
}  // namespace

void Flow_InstallTalkServices() {
    TalkServices services;
    services.talkPrefix = GameMode_GetTalkPrefix;
    services.category = GameMode_GetCurrentCategory;
    services.playKind = [] { return g_BtlModeInfo.playKind; };
    services.storyMode = [] { return GameMode_IsCsStory(g_BtlModeInfo); };
    services.side = TalkSide;
    services.character = [] { return TalkSideRecord().chara; };
    services.characterName = [] {
        const char* name = BtlCharaTbl_GetNameShort(TalkSideRecord().chara);
        return std::string(name ? name : "");
    };
    services.stagePosition = [] { return TalkSideRecord().stageIndex; };
    // A route that is not valid, or an index past it, has no talk value.
    services.stageTalkValue = [] {
        const BtlStageEntry* entry = BtlCourse_GetCurrentEntry();
        return entry ? entry->number : -1;
    };
    services.routeVariant = [] { return ArcadeRouteVariant; };
    Talk_SetServices(services);
    BootServices boot = g_BootServices;
    boot.data.releaseTalk = Talk_Release;
    Boot_SetServices(boot);
}

#include "online/res/component_steps.h"

#include "net/net_online_data.h"
#include "net/rooms/versus_tally.h"
#include "online/res/avatar_draw_priority.h"
#include "online/res/board_loader.h"
#include "online/res/chara_picture.h"
#include "online/res/chara_picture_entries.h"
#include "online/res/dot_face.h"
#include "online/res/menu_bg_slot.h"
#include "online/res/resource_record.h"
#include "online/ui/net_illust_switcher.h"
#include "online/ui/net_menu_bg_switcher.h"

namespace {

enum NetComponentStep : int32_t {
    kStepListedItemCards = 19,
    kStepStageBackground = 22,
    kStepStageBackgroundRefreshed = 23,
    kStepDotFaces = 26,
    kStepChatSounds = 28,
    kStepDrawPriorities = 29,
    kStepPicture = 31,
};

// The fighter's picture: the file read here; on the game thread the slots
// reset and the fighter installed into the first free one, shown.
void LoadPictureStep(CNetworkMenuResourceData& record) {
    const int32_t chara = NetMenuIllust_Ids().wanted;
    if (chara == -1) return record.OnGameThread(NetMenuPictures_Reset);
    record.OnGameThread([chara, bytes = NetCharaPicture_ReadFile(chara)]() mutable {
        NetMenuPictures_Reset();
        const int32_t slot = NetCharaPicture_FirstFree();
        NetCharaPicture_Prepare(slot, chara, std::move(bytes));
        NetCharaPicture_Install(slot);
        if (NetCharaPictureSlot* shown = NetCharaPicture_Get(slot)) shown->visible = true;
    });
}

}  // namespace

void NetMenuRes_LoadComponentStep(CNetworkMenuResourceData& record, int32_t code) {
    switch (code) {
    // The store's listed cards are the game thread's (the screens draw and
    // queue them every frame): they are prepared again at the load's end.
    // A store never opened has no lists yet, only unset entries.
    case kStepListedItemCards:
        return record.OnGameThread([] {
            if (g_NetItemBoards.Phase() != 0) g_NetItemBoards.ReloadListed();
        });
    // The stage shown is the game thread's, set before the load and left
    // alone while it runs: its file is read here, shown at the load's end.
    case kStepStageBackground:
        record.OnGameThread(NetMenuBgSlot_ReleaseAll);
        return NetMenuBgSlot_LoadFirstFree(record, g_NetMenuBgRequest.shownStage);
    // The refreshed selection may pick a stage at random, which only the
    // game thread does: the whole step is the game thread's.
    case kStepStageBackgroundRefreshed:
        return record.OnGameThread([] {
            NetLocalSelection_Update(g_NetOnlineLocal.selection, false);
            NetStageBg_LoadNow();
        });
    case kStepDotFaces: return NetDotFace_LoadAll(record);
    case kStepChatSounds: return NetChatSoundSets_LoadAll(record.chatSoundSets);
    case kStepDrawPriorities: return NetAvatarDrawPriority_Load();
    case kStepPicture: return LoadPictureStep(record);
    default: return;
    }
}

void NetMenuRes_ReleaseComponentStep(CNetworkMenuResourceData& record, int32_t code) {
    switch (code) {
    case kStepListedItemCards: return record.OnGameThread([] { g_NetItemBoards.ReleaseListed(); });
    case kStepStageBackground: return record.OnGameThread(NetMenuBgSlot_ReleaseAll);
    case kStepDotFaces: return NetDotFace_ReleaseAll(record);
    case kStepChatSounds: return NetChatSoundSets_ClearAll(record.chatSoundSets);
    // The table is read again, not let go of: the room screens keep their
    // layers.
    case kStepDrawPriorities: return NetAvatarDrawPriority_Load();
    case kStepPicture: return record.OnGameThread(NetMenuPictures_Reset);
    // Step 23's background stays until a release at levels 0-2.
    default: return;
    }
}

void NetMenuRes_ReleaseComponents(CNetworkMenuResourceData& record, int32_t level) {
    if (level < kNetReleaseAll || level > kNetReleaseLarge2) return;
    NetDotFace_ReleaseAll(record);
    NetBattleActivity_Clear(record.battleActivity);
    NetChatSoundSets_ClearAll(record.chatSoundSets);
    // The illustration switcher's loader ends before the pictures go. The
    // listed item cards go only with everything else: a battle's or a
    // replay's release keeps them for the menus' return.
    record.OnGameThread([level] {
        NetMenuPictures_Reset();
        NetMenuBgSlot_ReleaseAll();
        if (level == kNetReleaseAll) g_NetItemBoards.ReleaseListed();
    });
}

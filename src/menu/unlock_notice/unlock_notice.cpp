/*
 * Finds the character to announce, loads its message and reveals one more piece on each Draw call.
 * Setup clears the progress and fills the holder's lines, the first Draw after it builds the sheet
 * from them, and later calls only advance the count. g_UnlockNoticePending carries the progress
 * between these steps. Release drops the lines, after which Draw answers true at once until
 * another message is loaded.
 */
#include "menu/unlock_notice/unlock_notice.h"

#include <cstdio>

#include "battle/records/chara_table.h"
#include "boot/boot_services.h"
#include "boot/mode_start.h"
#include "boot/scene_game_end.h"
#include "gfx/image_file.h"
#include "script/battle_script_vm.h"
#include "sqbind/sqbind.h"
#include "script/squirrel_host.h"
#include "talk/talk_message_config.h"

CSceneOpenSecChar_St g_OpenSecCharStatus;
UnlockNoticePending g_UnlockNoticePending;
CScene_OpenSecChar g_SceneOpenSecChar;

namespace {
constexpr int32_t kNoticeRevealCount = 2;

// The slot index doubles as the secret number searched for in the character table; -1 passes
// through that search as -1.
int32_t NoticeFirstPendingSlot() {
    for (int32_t i = 0; i < kUnlockItemCount; ++i)
        if (g_UnlockNotices.notices[i]) return i;
    return -1;
}

CSceneOpenSecChar_St* NoticeStatus() { return &g_OpenSecCharStatus; }

void NoticeBuildTexture(CScene_OpenSecChar& scene) {
    const UnlockNoticeHolder& h = scene.holder;
    CSecCharMessageTexture& t = scene.texture;
    t.Release();
    if (!t.CreateDefault()) return;
    t.SetLayoutAndColour(h.x, h.y, 0, 0, h.lineHeight, h.textColour, h.outlineColour);
    if (!t.texture.AllocLines(nullptr)) return;
    t.SetMainFont(h.face.c_str(), 0, h.mainHeight, true);
    t.SetRubyFont(h.face.c_str(), h.subHeight);
    t.SetEmphasisFont(h.face.c_str(), h.emphasisOffsetY, h.emphasisHeight);
    t.texture.layer = kUnlockNoticeLayer;
    t.AddLines(t.fonts, h.lines);
}
}  // namespace

int32_t UnlockNotice_FindSecretChara(int32_t secret) {
    if (secret < 0) return -1;
    const auto& entries = g_BtlCharaTable.entries;
    for (size_t n = 0; n < entries.size() && n < size_t(kUnlockNoticeSearchLimit); ++n) {
        // The first entry that is not live ends the search, so nothing behind it is found.
        if (!entries[n].live) break;
        if (entries[n].secretFlags == secret) return int32_t(n);
    }
    return -1;
}

int32_t UnlockNotice_LoadMessage() {
    UnlockNoticePending& p = g_UnlockNoticePending;
    // This also clears the revealed count, so each message starts again from its first piece.
    for (int32_t& value : p.reveal) value = 0;
    p.messageLoaded = 0;
    if (!p.useStoredChara) p.storedChara = UnlockNotice_FindSecretChara(NoticeFirstPendingSlot());
    g_OpenSecCharStatus.OpenChar = p.storedChara;
    char path[96];
    // Character 7 gives "./BattleRes/win_mes/script/chr007/winmes.txt".
    std::snprintf(path, sizeof path, kWinMesScriptPath, p.storedChara);
    CScene_OpenSecChar& scene = g_SceneOpenSecChar;
    p.messageLoaded = UnlockNotice_ReadWinMes(scene.holder, path) ? 1 : 0;
    const int32_t cgHeight = TalkConfig_Value(kTalkConfigWinDemo, kTalkWinDemoCgFontH);
    scene.texture.imageFont.Load(cgHeight, cgHeight);
    // The previous notice's image is released before its handle is overwritten, or it would be
    // lost.
    DxTex_Release(scene.texture.lineImage);
    scene.texture.lineImage = DxTex_LoadFromFile(kLineImagePath);
    // The sheet still belongs to the message before this one; clearing the flag makes the next
    // Draw rebuild it.
    p.textureBuilt = 0;
    return 1;
}

void UnlockNotice_RegisterScript(CSquirrel& vm) {
    HSQUIRRELVM v = vm.GetVM();
    sqbind::Class<CSceneOpenSecChar_St> status(v);
    status.Var("OpenChar", &CSceneOpenSecChar_St::OpenChar);
    sqbind::Table table(v);
    table.Bind("CStatus", status);
    table.Func("GetStatus", NoticeStatus);
    sqbind::RootTable(v).Bind("tSceneOpenSecChar", table);
}

void UnlockNotice_Setup() { UnlockNotice_LoadMessage(); }

bool UnlockNotice_Draw() {
    CScene_OpenSecChar& scene = g_SceneOpenSecChar;
    UnlockNoticePending& p = g_UnlockNoticePending;
    if (scene.holder.lines.empty()) return true;
    if (!p.textureBuilt) {
        NoticeBuildTexture(scene);
        // Set whether or not the build got through, so it is tried once per loaded message and not
        // on every frame.
        p.textureBuilt = 1;
    }
    int32_t& count = p.reveal[kNoticeRevealCount];
    ++count;
    scene.texture.Render(count);
    const int32_t whole = scene.texture.texture.CountRevealSteps();
    // A decide press counts only once the whole message shows. With 50 reveal steps, presses
    // before count 50 do nothing, and without a press the notice ends at count 290.
    if (count < whole) return false;
    return count >= whole + kUnlockNoticeHoldFrames || SceneProc_IsAnyDecidePressed();
}

void UnlockNotice_Release() {
    CScene_OpenSecChar& scene = g_SceneOpenSecChar;
    scene.script.Release();
    scene.holder.lines.clear();
    scene.texture.Reset();
    g_UnlockNoticePending.textureBuilt = 0;
}

void UnlockNotice_Register() {
    // Starts from a copy of the current services, so only the three notice entries change.
    BootServices boot = g_BootServices;
    boot.menu.unlockNoticeSetup = UnlockNotice_Setup;
    boot.menu.unlockNoticeDraw = UnlockNotice_Draw;
    boot.menu.unlockNoticeRelease = UnlockNotice_Release;
    Boot_SetServices(boot);
    BtlScriptVm_SetFamily(BtlScriptFamily_SceneOpenSecChar, UnlockNotice_RegisterScript);
}

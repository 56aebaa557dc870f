/*
 * Reads the characters' command lists from ini files into g_CommandDefine and shows one of them as
 * a scrolling screen. Loading goes in two steps: the define file names a list file for each
 * character, then the word file and those lists are turned into rows. The second step can be
 * repeated alone to refresh the texts. A view is set up by Start or StartOverBattle, then Update
 * moves it by the pad and Draw shows the rows from the same scroll position, until cancel sets
 * done and both return early.
 */
#include "scene/command_view.h"

#include <algorithm>
#include <cstdio>

#include "files/ini_file.h"
#include "gfx/draw_list.h"
#include "input/numpad_direction.h"
#include "input/pad_state.h"
#include "platform/os/log.h"
#include "scene/menu_sound.h"
#include "scene/sub_screen_state.h"
#include "scene/sys_window.h"

CommandDefine g_CommandDefine;
CommandViewValues g_CommandViewValues;

namespace {
constexpr const char* kWordSection = "Word";
constexpr int32_t kListRowsShown = 14;
constexpr int32_t kListRowHeight = 34;
constexpr int32_t kListWidth = 900, kListHeight = 560;
constexpr int32_t kListTop = (kScreenHeight - kListHeight) / 2;
constexpr uint32_t kListWhite = 0xFFFFFFFFu;
constexpr uint32_t kListHeadingColour = 0xFFF0C040u;
constexpr uint32_t kListShadeColour = 0xC0000000u;

std::string IniText(CIniFile& ini, const char* section, const char* key) {
    const char* value = ini.GetValue(section, key);
    // A missing key gives an empty string, which the callers use as their sign for absent. The
    // length comes from IniFile_ValueLength, not from a terminator.
    return value ? std::string(value, size_t(IniFile_ValueLength(value))) : std::string();
}

std::vector<CommandRow> ReadCommandList(const std::string& file, CIniFile& words) {
    std::vector<CommandRow> rows;
    CIniFile list;
    if (!list.Load((kCommandListFolder + file).c_str())) {
        Log_Line("command list: no %s%s; its character's list is empty", kCommandListFolder, file.c_str());
        return rows;
    }
    for (int32_t n = 0; n < kCommandRowMax; ++n) {
        char section[8];
        std::snprintf(section, sizeof section, "%02d", n);
        // Sections must be numbered from 00 without a gap: if 02 is missing, 03 and later are not
        // read.
        if (!list.HasSection(section)) break;
        CommandRow row;
        const std::string group = IniText(list, section, "group");
        // A group key makes the row a heading, and its own name key is then ignored.
        row.heading = !group.empty();
        row.name = row.heading ? IniText(words, kWordSection, group.c_str()) : IniText(list, section, "name");
        // A group with no entry in the word file is shown by its key, so the heading does not
        // vanish.
        if (row.heading && row.name.empty()) row.name = group;
        row.input = IniText(list, section, "input");
        rows.push_back(std::move(row));
    }
    return rows;
}
}  // namespace

void CommandView_Release() { g_CommandDefine = CommandDefine{}; }

void CommandView_LoadDefine() {
    // Emptied first, so that a failed load leaves no rows from an earlier one.
    CommandView_Release();
    CIniFile define;
    if (!define.Load(kCommandDefinePath)) {
        Log_Line("command list: no %s; every command list is empty", kCommandDefinePath);
        return;
    }
    for (int32_t chara = 0; chara < kCommandCharaMax; ++chara) {
        char section[8];
        std::snprintf(section, sizeof section, "%02d", chara);
        g_CommandDefine.files[chara] = IniText(define, section, "file");
    }
    // Has to follow the loop, since it opens the files whose names were just stored.
    CommandView_ReloadWords();
}

void CommandView_ReloadWords() {
    CIniFile words;
    // A missing word file does not stop the reload: title and guide become empty, headings fall
    // back to their keys, and command names still come from the lists.
    if (!words.Load(kCommandWordsPath)) Log_Line("command list: no %s; the screen shows no words", kCommandWordsPath);
    g_CommandDefine.title = IniText(words, kWordSection, "Title");
    g_CommandDefine.guide = IniText(words, kWordSection, "Guide");
    for (int32_t chara = 0; chara < kCommandCharaMax; ++chara) {
        const std::string& file = g_CommandDefine.files[chara];
        g_CommandDefine.rows[chara] = file.empty() ? std::vector<CommandRow>() : ReadCommandList(file, words);
    }
}

const std::vector<CommandRow>& CommandView_Rows(int32_t chara) {
    // Static, so the reference returned for a character out of range stays valid after the call.
    static const std::vector<CommandRow> kNone;
    return chara >= 0 && chara < kCommandCharaMax ? g_CommandDefine.rows[chara] : kNone;
}

void CommandView_StoreValues(int32_t chara, int32_t colour, const int32_t values[8], const void* playerResult) {
    g_CommandViewValues.chara = chara;
    g_CommandViewValues.colour = colour;
    std::copy(values, values + 8, g_CommandViewValues.values);
    // The eight values are copied, but this keeps just the pointer, so the result it points to
    // must outlive its use here.
    g_CommandViewValues.playerResult = playerResult;
}

void CCommandView::Start() {
    // Player 1 opens on side 1, any other value on side 0.
    side = player == 1 ? 1 : 0;
    scroll = 0;
    done = 0;
}

void CCommandView::StartOverBattle(int32_t showPlayer, int32_t inputPad, int32_t drawLayer, int32_t canSwitch) {
    player = showPlayer;
    pad = inputPad;
    layer = drawLayer;
    charaSwitch = canSwitch;
    BtlSides_GetActiveCharacters(charas);
    Start();
}

void CCommandView::Update() {
    if (done) return;
    PadState view;
    PadState_GetPad(view, pad, 0);
    // Cancel is handled before the directions, so the update that closes the view neither scrolls
    // nor switches.
    if (PadState_CheckCancel(view, kPadTestPressed)) {
        done = 1;
        MenuSound_Play(kMenuSoundBack);
        return;
    }
    if (!view.dir.Changed()) return;
    const int32_t dir = view.dir.newDir;
    // The furthest scroll that still fills the window: 20 rows allow 6, and a list of 14 or fewer
    // stays at 0.
    const int32_t last = std::max(0, int32_t(CommandView_Rows(charas[side]).size()) - kListRowsShown);
    if (dir == kDirUp && scroll > 0) --scroll;
    if (dir == kDirDown && scroll < last) ++scroll;
    if (charaSwitch && (dir == kDirLeft || dir == kDirRight)) {
        side = 1 - side;
        // Back to the top, as the other side's list may be shorter than the current scroll.
        scroll = 0;
        MenuSound_Play(kMenuSoundMove);
    }
}

void CCommandView::Draw() const {
    if (done) return;
    const int32_t left = (kScreenWidth - kListWidth) / 2;
    // The view takes up three layers: the shade on layer, the frame on the next and the texts on
    // the third.
    DrawList_AddSolidRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, kListShadeColour, layer, 0);
    SysWin_DrawFrame(kScreenWidth / 2, kScreenHeight / 2, kListWidth, kListHeight, kListWhite, layer + 1);
    SysWin_DrawFont3Text(kScreenWidth / 2, kListTop + 12, g_CommandDefine.title.c_str(), kListWhite, layer + 2, 1);
    const std::vector<CommandRow>& rows = CommandView_Rows(charas[side]);
    // The test against the size also covers lists that a reload has shortened while the view is
    // scrolled.
    for (int32_t i = 0; i < kListRowsShown && scroll + i < int32_t(rows.size()); ++i) {
        const CommandRow& row = rows[size_t(scroll + i)];
        // The fourteenth row starts 60 + 13 * 34 = 502 below the top, just above the guide line at
        // 520. A further row would run past it.
        const int32_t y = kListTop + 60 + i * kListRowHeight;
        SysWin_DrawFont3Text(left + 40, y, row.name.c_str(), row.heading ? kListHeadingColour : kListWhite, layer + 2, 0);
        if (!row.heading) SysWin_DrawFont3Text(left + kListWidth - 320, y, row.input.c_str(), kListWhite, layer + 2, 0);
    }
    SysWin_DrawFont3Text(kScreenWidth / 2, kListTop + kListHeight - 40, g_CommandDefine.guide.c_str(), kListWhite,
                         layer + 2, 1);
}

CCommandView& CommandListView() {
    // Made on the first call and shared from then on, so it keeps its last state until it is
    // started again.
    static CCommandView view;
    return view;
}

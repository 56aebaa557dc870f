/*
 * Runs the main menu as a state machine with one step per frame. MainMenu_Start makes the work
 * data, a loader thread reads the files, and MainMenu_Update then passes through fade-in, a
 * possible notice or save, and input. A decision either opens a sub-menu, a rule page or the
 * controller select, or goes straight to LeaveMenu, which only notes the action and starts a fade;
 * StartAction changes the scene once that fade is done. MainMenuCursorPos outlives the work data,
 * so the cursor is kept between visits, while everything else in the work data is dropped by
 * MainMenu_Release.
 */
#include "menu/main_menu.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "battle/loop/round_state.h"
#include "battle/records/system_voice.h"
#include "boot/scene_continue.h"
#include "boot/boot_services.h"
#include "boot/global_resources.h"
#include "boot/mode_start.h"
#include "boot/scene_requests.h"
#include "chara/state/battle_name_plates.h"
#include "charaselect/colour_rules.h"
#include "flow/app_credit.h"
#include "flow/points_notice.h"
#include "shell/hook_call.h"
#include "chara/state/battle_flow_state.h"
#include "charaselect/select_records.h"
#include "files/file_text.h"
#include "flow/scene_fade.h"
#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "gfx/image_pixels.h"
#include "input/pad_state.h"
#include "input/player_pad.h"
#include "menu/main_menu_targets.h"
#include "menu/single/single_menu.h"
#include "menu/menu_label.h"
#include "menu/option_apply.h"
#include "menu/options_scene.h"
#include "replay/save/system_save_flow.h"
#include "scene/now_loading.h"
#include "scene/option_page.h"
#include "scene/pad_join_check.h"
#include "scene/pad_select.h"
#include "scene/scene_leave.h"
#include "scene/scene_message_dlg.h"
#include "scene/scene_resource_thread.h"
#include "scene/sys_window.h"
#include "shell/debug_menu.h"
#include "shell/scene_state.h"
#include "sound/bgm_player.h"
#include "sound/sound_effect_element.h"
#include "sound/sound_effect_manager.h"
#include "sound/stream_buffer.h"
#include "sprite/pani_anime.h"
#include "sprite/pani_anime_build.h"
#include "sprite/pat_file.h"
#include "systext/tagged_text.h"

// At the top level this is the index of the top item; inside a sub-menu it is group *
// kMainMenuSubBase + sub. The number alone does not tell which form is in use for group 0, so it
// has to be read together with the work's level.
int32_t MainMenuCursorPos = 0;

namespace {
constexpr const char* kMainTablePath = "System/str_jp/MainMenuCSText.csv";
constexpr const char* kMainHelpPath = "System/str_jp/MainMenuCSHelpText.csv";
constexpr const char* kMainListPicture = "./grpdat/MainMenuCS/mainmenu_list00";
constexpr const char* kMainArrowPicture = "./grpdat/MainMenuCS/submenu_arrow";
constexpr const char* kMainBackPattern = "./grpdat/MainMenuCS/mainmenu_bg00.pat";
constexpr const char* kMainCursorPattern = "./grpdat/System/cursor_ef00.pat";
// The navigator and the item voices of the system voice's character (its
// folder name; the navigator's file name starts in lower case).
constexpr const char* kMainNaviPattern = "./grpdat/MainMenuCS/menucha/menucha_%s.pat";
// Filled in two steps: the doubled percent sign survives the first formatting as %s for the
// folder. Voice number 5 gives "./se/mainmenu_se/%s/sys_010_s_0705".
constexpr const char* kMainItemVoice = "./se/mainmenu_se/%%s/sys_010_s_07%02d";
constexpr int32_t kMainNaviFrames = 6;
constexpr int32_t kMainNaviFrameLength = 180;
constexpr int32_t kMainNaviPriority = 6;
constexpr int32_t kMainNoticeHelpRow = 1;
constexpr int32_t kMainForcedNone = kMainMenuActionNone;
// Layout on the 1280 x 720 screen: top labels in a column, sub labels in a
// second column beside them on the rows of their group and on.
constexpr int32_t kMainTopX = 80;
constexpr int32_t kMainSubX = 406;
// The middle of the first row, not its upper edge. Cursors are placed on it, while labels start
// half a label height above, so the first label's top is at 112 - 16 = 96.
constexpr int32_t kMainRowY = 112;
constexpr int32_t kMainRowStep = 40;
constexpr int32_t kMainLabelWidth = 256;
constexpr int32_t kMainLabelHeight = 32;
// Pixels per slide step. BuildLabels places the current item five steps in, which is 10 pixels.
constexpr int32_t kMainLabelSlide = 2;
constexpr int32_t kMainArrowX = 346;
constexpr int32_t kMainArrowSize = 32;
constexpr int32_t kMainCaptionX = 760;
constexpr int32_t kMainCaptionY = 112;
constexpr int32_t kMainHelpY = 688;
constexpr int32_t kMainLabelLayer = 25;
constexpr int32_t kMainCursorLayer = 13;
constexpr int32_t kMainCaptionLayer = 20;
constexpr int32_t kMainHelpLayer = 28;
constexpr int32_t kMainNoticeLayer = 50;
constexpr int32_t kMainRulePageLayer = 50;
constexpr int32_t kMainSubCursorSteps = 5;
// Added to a list's x for its cursor: 80 - 64 = 16 for the top list and 406 - 64 = 342 for the sub
// list.
constexpr int32_t kMainCursorLeft = -64;
constexpr uint32_t kMainTextColour = 0xFFFFFFFFu;

// Text that does not start with a number gives 0, and anything after the digits is ignored, so a
// line end left in the cell does no harm.
int32_t CellNumber(const char* cell) { return int32_t(std::strtol(cell, nullptr, 10)); }

// Files only: the loader thread reads and decodes, the game thread makes
// textures and patterns once the loader has ended.
// The game thread fills the first part before the loader starts.
struct MainMenuLoad {
    // Empty when no system voice is selected; the loader then skips both the navigator and the
    // item voices.
    std::string voiceFolder;
    // False when the menu's track is already the current and playing one, so it is not opened a
    // second time.
    bool wantMusic = false;

    ImagePixels listPixels;
    ImagePixels arrowPixels;
    FileText tableText;
    FileText helpText;
    FileText backPattern;
    FileText cursorPattern;
    FileText naviPattern;
    CsvCellTable tableCells;
    CsvCellTable helpCells;
    MainMenuTable table;
    std::unique_ptr<CSoundEffect_Element> voices[kMainMenuRows];
    std::unique_ptr<CDSoundStreamBuffer> music;
};

// An entry's voice; null when its file does not load.
std::unique_ptr<CSoundEffect_Element> LoadItemVoice(const std::string& folder, int32_t number) {
    // The number goes in here and the folder is handed on beside the format, which still holds its
    // %s. The finished format has 34 characters for a two-digit number, well within the buffer.
    char format[64];
    std::snprintf(format, sizeof format, kMainItemVoice, number);
    std::unique_ptr<CSoundEffect_Element> voice = SceneVoice_Load(format, folder.c_str());
    // An empty sound counts as a failed load, so later code needs to test the pointer alone.
    if (!voice || voice->GetSize() == 0) return nullptr;
    return voice;
}

class MainMenuLoader : public CSceneResourceThread {
public:
    // The join has to be in this destructor: Body writes to load, which is destroyed right after
    // this runs. Dropping the menu in the middle of a load therefore waits for the thread to end.
    ~MainMenuLoader() override { SceneResourceThread_Join(this); }
    // Runs on the loader thread. A file that fails to load does not stop the rest; its part of
    // load just stays empty. The table has to be parsed before the voices, because its rows say
    // which voice numbers to load.
    void Body() override {
        DxImage_Decode(kMainListPicture, &load.listPixels);
        DxImage_Decode(kMainArrowPicture, &load.arrowPixels);
        if (load.tableText.Load(kMainTablePath)) load.tableCells.Parse(load.tableText.Data(), load.tableText.Size());
        MainMenu_ParseTable(load.tableCells, &load.table);
        if (load.helpText.Load(kMainHelpPath)) load.helpCells.Parse(load.helpText.Data(), load.helpText.Size());
        load.backPattern.Load(kMainBackPattern);
        load.cursorPattern.Load(kMainCursorPattern);
        if (!load.voiceFolder.empty()) {
            std::string navi = load.voiceFolder;
            // The cast keeps a character above 127 from reaching tolower as a negative value,
            // which is undefined. The copy is changed and not voiceFolder, since the item voices
            // need the folder name as it was.
            navi[0] = char(std::tolower(static_cast<unsigned char>(navi[0])));
            char path[160];
            std::snprintf(path, sizeof path, kMainNaviPattern, navi.c_str());
            load.naviPattern.Load(path);
            for (int32_t entry = 0; entry < kMainMenuRows; ++entry)
                if (load.table.voices[entry] >= 0) load.voices[entry] = LoadItemVoice(load.voiceFolder, load.table.voices[entry]);
        }
        if (load.wantMusic) load.music = Bgm_OpenTrack(kMainMenuBgm);
        // Must stay the last statement. The release store pairs with the acquire load in
        // StepState, so a game thread that sees true also sees all that was written to load before
        // it.
        loaded.store(true, std::memory_order_release);
    }
    MainMenuLoad load;
    std::atomic<bool> loaded{false};
};

struct MainMenuWork {
    // Kept for the whole life of the menu, not just for the load: the table's labels, help and
    // noticeText are pointers obtained from the loader's cell tables.
    MainMenuLoader loader;
    // Set by MainMenuFinishLoad once textures, patterns and labels exist. The loader's own flag
    // only says that the files have been read; drawing and animation wait for this one.
    bool loaded = false;
    int32_t chosenSide = 0;
    // The action that LeaveMenu hands to StartAction. The rule page and the controller select also
    // use it to remember which mode they were opened for.
    int32_t actionId = -1;
    // The pad that made the last decision, or kNoPad. It is looked up before an action runs,
    // because the menu itself reads all pads merged into one view.
    int32_t decidePad = kNoPad;
    // A direction pressed while the current label was still sliding; Input carries it out when the
    // label is at rest. One move is held at most, and a later press replaces it.
    int32_t pendingMove = kMainMenuMoveNone;
    // 0 in the top list, 1 inside a sub-menu. It decides how MainMenuCursorPos is read, so the two
    // are changed together in OpenSubMenu and CloseSubMenu.
    int32_t level = 0;
    MainMenuTable table;
    const char* help = nullptr;
    const char* noticeText = nullptr;
    DxTexHandle listTexture = nullptr;
    DxTexHandle arrowTexture = nullptr;
    CPaniData backPatterns;
    CPaniData_AnimeManager backAnims;
    CPaniData cursorPatterns;
    CPaniData_AnimeManager cursorAnims;
    CPaniData naviPatterns;
    CPaniData_AnimeManager naviAnims;
    std::unique_ptr<CSoundEffect_Element> voices[kMainMenuRows];
    // The entry whose voice was played last, or -1.
    int32_t currentVoice = -1;
    MainMenuLabel labels[kMainMenuRows];
    // The arrows of the groups, in row order, and the group each belongs to.
    MainMenuLabel arrows[2];
    // Filled from the front by BuildLabels; -1 marks an arrow without a group. Such an arrow keeps
    // its default label.
    int32_t arrowGroup[2] = {-1, -1};
    MainMenuCursor subCursor;

    ~MainMenuWork() {
        DxTex_Release(listTexture);
        DxTex_Release(arrowTexture);
    }
};

struct CMainMenuCS {
    int32_t state = kMainMenuStartLoad;
    std::unique_ptr<MainMenuWork> work;
    CSceneMessageDlg dialog;
    // When set, it wins over actionId in StartAction and marks the quick start of training. It is
    // cleared by MainMenu_Start and MainMenu_Reset, not by the hand-over itself.
    int32_t forcedAction = kMainForcedNone;
};
CMainMenuCS g_mainMenu;

// Valid only between MainMenu_Start and MainMenu_Release; there is no null test, so callers
// outside the state steps have to test g_mainMenu.work first.
MainMenuWork& W() { return *g_mainMenu.work; }

// Meaningful inside a sub-menu only. For group 2 and sub-item 1 the position is 2 *
// kMainMenuSubBase + 1, from which the division gives 2 and the remainder 1.
int32_t CursorGroup() { return MainMenuCursorPos / kMainMenuSubBase; }
int32_t CursorSub() { return MainMenuCursorPos % kMainMenuSubBase; }

// A group's sub list starts on the group's own row and runs down from there: group 2, sub-item 1
// gives 112 + 40 * 3 - 16 = 216, the same y as top item 3.
int32_t SubRowY(int32_t group, int32_t sub) { return kMainRowY + kMainRowStep * (group + sub) - kMainLabelHeight / 2; }

// The label the moves wait for: the current top item's, or the current
// sub-item's inside a sub-menu.
MainMenuLabel* CurrentLabel() {
    MainMenuWork& w = W();
    const MainMenuTable& t = w.table;
    if (w.level == 0) {
        // An empty table has no label to wait for; the null lets Input go on without one.
        if (MainMenuCursorPos < 0 || MainMenuCursorPos >= t.topCount) return nullptr;
        return &w.labels[t.topEntry[MainMenuCursorPos]];
    }
    const int32_t group = CursorGroup(), sub = CursorSub();
    if (group >= kMainMenuTopItems || sub >= t.subCount[group]) return nullptr;
    return &w.labels[t.subEntry[group][sub]];
}

// Returns -1 for a top item without an arrow, which is the case for items without a sub-menu and
// for groups beyond the second.
int32_t ArrowOf(int32_t group) {
    for (int32_t i = 0; i < 2; ++i)
        if (W().arrowGroup[i] == group) return i;
    return -1;
}

// A top item's label, its sub labels and its arrow slide in (selected) or
// out.
void SelectTop(int32_t top, bool selected) {
    MainMenuWork& w = W();
    const MainMenuTable& t = w.table;
    if (top < 0 || top >= t.topCount) return;
    auto slide = [selected](MainMenuLabel& label) { selected ? label.SlideIn() : label.SlideOut(); };
    slide(w.labels[t.topEntry[top]]);
    // The sub labels move as soon as their group is selected, before the sub-menu is opened, so
    // the player sees beforehand what is in it.
    for (int32_t sub = 0; sub < t.subCount[top]; ++sub) slide(w.labels[t.subEntry[top][sub]]);
    if (const int32_t arrow = ArrowOf(top); arrow >= 0) slide(w.arrows[arrow]);
}

// Puts the left cursor on the current top item, item 3 at y = 112 + 40 * 3 = 232, and restarts its
// animation so that the opening frames play again on each move. The position has to be in its
// top-level form when this is called.
void PlaceTopCursor() {
    CPaniData_Anime* anime = W().cursorAnims.GetAnime("CursorAnimeL");
    if (!anime) return;
    anime->offsetX = kMainTopX + kMainCursorLeft;
    anime->offsetY = kMainRowY + kMainRowStep * (MainMenuCursorPos % kMainMenuSubBase);
    anime->visible = 1;
    anime->SetTagIndex(0);
}

// Builds one animation for the top list and one for the sub list from the same pictures. Frames 0
// to 3 play once for 3 ticks each, then frames 100 to 103 repeat for 20 ticks each.
void BuildCursors(MainMenuWork& w) {
    for (const char* name : {"CursorAnimeL", "MoveCursorAnimeR"}) {
        CPaniData_Anime* anime = PaniAnime_CreateNamed(&w.cursorAnims, &w.cursorPatterns, name, 16);
        if (!anime) continue;
        PaniAnime_AddNumberedFrames("Lcursor352_ac_%03d", anime, 0, 4, 3);
        // The label has to be added between the two runs of frames: the jump at the end goes back
        // to this point, which leaves the opening frames out of the loop.
        anime->AddLabel("Loop");
        PaniAnime_AddNumberedFrames("Lcursor352_ac_%03d", anime, 100, 4, 20);
        anime->AddTagJump("Loop");
        anime->priority = std::strcmp(name, "CursorAnimeL") == 0 ? kMainCursorLayer : kMainCursorLayer + 1;
        // Both start hidden. PlaceTopCursor shows the first, and OpenSubMenu shows the second.
        anime->visible = 0;
    }
}

// The background goes through 12 pictures of 240 ticks each, 2880 ticks for a full round, and then
// jumps back to the first. The effect layer is a single held picture. Their priorities, 5 and 11,
// lie on either side of the navigator's 6.
void BuildBack(MainMenuWork& w) {
    struct Layer {
        const char* name;
        const char* frames;
        int32_t count;
        int32_t frameLength;
        int32_t priority;
    } layers[] = {{"Mainmenu_Bg", "menu_bg%03d", 12, 240, 5}, {"BG_Effect", "option_bgef%03d", 1, 240, 11}};
    for (const Layer& layer : layers) {
        CPaniData_Anime* anime = PaniAnime_CreateNamed(&w.backAnims, &w.backPatterns, layer.name, 13);
        if (!anime) continue;
        PaniAnime_AddNumberedFrames(layer.frames, anime, 0, layer.count, layer.frameLength);
        anime->AddJumpToIndex(0);
        anime->offsetX = kScreenWidth / 2;
        anime->offsetY = kScreenHeight / 2;
        anime->priority = layer.priority;
        anime->visible = 1;
    }
}

// The navigator: the system voice's character, a few poses held three
// seconds each, beside the list.
void BuildNavigator(MainMenuWork& w) {
    // The frame count is used both to create the animation and to fill it, so a change to the
    // constant keeps the two in step.
    CPaniData_Anime* anime = PaniAnime_CreateNamed(&w.naviAnims, &w.naviPatterns, "NaviChar00", kMainNaviFrames);
    if (!anime) return;
    PaniAnime_AddNumberedFrames("menucha%03d", anime, 0, kMainNaviFrames, kMainNaviFrameLength);
    anime->AddJumpToIndex(0);
    anime->offsetX = kScreenWidth / 2;
    anime->offsetY = kScreenHeight / 2;
    anime->priority = kMainNaviPriority;
    anime->visible = 1;
}

// Places the labels as if the selection had already happened: the current item starts slid in and
// its sub labels opaque, so nothing moves when the menu first appears. It compares top indices
// with MainMenuCursorPos, so the position must be in its top-level form, which MainMenu_Start sees
// to.
void BuildLabels(MainMenuWork& w) {
    const MainMenuTable& t = w.table;
    int32_t arrows = 0;
    for (int32_t top = 0; top < t.topCount; ++top) {
        const bool current = top == MainMenuCursorPos;
        MainMenuLabel& label = w.labels[t.topEntry[top]];
        // The current item starts at 80 + 2 * 5 = 90, the others at 80.
        label.x = kMainTopX + (current ? kMainLabelSlide * 5 : 0);
        label.y = kMainRowY + kMainRowStep * top - kMainLabelHeight / 2;
        label.u = 0;
        // The list picture has one 32 pixel strip per picture row, so row 3 starts at v = 96. Top
        // labels are taken from its left column and sub labels from the column that starts at 256.
        label.v = t.pictureRows[t.topEntry[top]] * kMainLabelHeight;
        label.dx = kMainLabelSlide;
        for (int32_t sub = 0; sub < t.subCount[top]; ++sub) {
            MainMenuLabel& subLabel = w.labels[t.subEntry[top][sub]];
            subLabel.x = kMainSubX + 16 + (current ? kMainLabelSlide * 5 : 0);
            subLabel.y = SubRowY(top, sub);
            subLabel.u = kMainLabelWidth;
            subLabel.v = t.pictureRows[t.subEntry[top][sub]] * kMainLabelHeight;
            subLabel.dx = kMainLabelSlide;
            subLabel.fade = 1;
            subLabel.alpha = current ? 255 : 0;
        }
        // There are two arrows only. A third group would still get its sub labels, but no arrow.
        if (t.subCount[top] > 0 && arrows < 2) {
            MainMenuLabel& arrow = w.arrows[arrows];
            w.arrowGroup[arrows++] = top;
            arrow.x = kMainArrowX - (current ? kMainLabelSlide * 5 : 0);
            arrow.y = label.y;
            // The arrow slides against the labels, to the left when selected, so its slid-in place
            // is 346 - 10 = 336.
            arrow.dx = -kMainLabelSlide;
            arrow.fade = 1;
            arrow.alpha = current ? 255 : 0;
        }
    }
}

// Game thread, once the loader has ended.
void MainMenuFinishLoad(MainMenuWork& w) {
    // Has to run after the loader was joined, since it moves voices and music out of load and
    // empties the pixels. The cell tables stay where they are because the copied table still
    // points to their text.
    MainMenuLoad& load = w.loader.load;
    w.listTexture = DxTex_CreateFromPixels(load.listPixels);
    w.arrowTexture = DxTex_CreateFromPixels(load.arrowPixels);
    load.listPixels = {};
    load.arrowPixels = {};
    for (auto [text, patterns] : {std::pair{&load.backPattern, &w.backPatterns}, std::pair{&load.cursorPattern, &w.cursorPatterns},
                                  std::pair{&load.naviPattern, &w.naviPatterns}}) {
        // A pattern file that did not load leaves its patterns unfilled, and the menu goes on
        // without them. The text is freed only after the parser has read it.
        if (text->Data())
            patterns->Adopt(PAniData_ParseMemory(reinterpret_cast<const uint8_t*>(text->Data()), text->Size(), true));
        text->Free();
    }
    w.table = load.table;
    for (int32_t entry = 0; entry < kMainMenuRows; ++entry) w.voices[entry] = std::move(load.voices[entry]);
    w.help = load.helpCells.GetCell(0, 0);
    w.noticeText = load.helpCells.GetCell(0, kMainNoticeHelpRow);
    BuildBack(w);
    BuildNavigator(w);
    BuildCursors(w);
    BuildLabels(w);
    // Comes after BuildCursors, since it finds its animation by name and does nothing when there
    // is none.
    PlaceTopCursor();
    // The music the loader opened; the one that plays already goes on.
    if (load.music && Bgm_AdoptTrack(kMainMenuBgm, std::move(load.music))) Bgm_Play();
    w.loaded = true;
    g_SceneFade.red = g_SceneFade.green = g_SceneFade.blue = 0;
    // Goes from opaque black to clear. StepState waits for the end of this fade before it opens a
    // notice, saves or takes input.
    SceneFade_Start(255, 0, kMainMenuFadeFrames);
}

// Input, unless the settings or the save data changed since the last save
// and auto-save is on: then the system save runs first, its dialogs over
// the menu.
void InputOrSave() {
    g_mainMenu.state = kMainMenuInput;
    if (SaveData_AutoSaveIfChanged()) {
        g_mainMenu.state = kMainMenuSaving;
        // MainMenu_Update set this to 1 at the start of the frame. The saving state clears it from
        // the next frame on, so it has to be cleared here for the frame in which the save begins.
        SceneLeaveAllowed = 0;
    }
}

// Does not change the scene yet. In the leave state MainMenu_Update no longer calls StepState, so
// there is no more input, and StartAction runs when the fade has ended.
void LeaveMenu(int32_t action, int32_t fadeFrames) {
    W().actionId = action;
    SceneFade_FadeOut(fadeFrames);
    g_mainMenu.state = kMainMenuLeave;
}

void OpenNotice() {
    CSceneMessageDlg& dialog = g_mainMenu.dialog;
    // The one dialog is used again for each notice, so what the last one left, its finished flag
    // included, has to be cleared before it is set up.
    dialog.Reset();
    dialog.SetButtons(kDlgButtonsOk);
    dialog.SetMessage(W().noticeText ? W().noticeText : "");
    dialog.layer = kMainNoticeLayer;
    dialog.Open();
    SoundEffect_GetManager().Play("normal_se", kMainMenuCancelSe);
    g_mainMenu.state = kMainMenuNotice;
}

// The first pad 0-3 whose own view shows decide, or -1.
int32_t DecidePad() {
    // Input acts on the merged view, which does not say who pressed. If two pads decide on the
    // same frame, the lower number is taken.
    for (int32_t pad = 0; pad < 4; ++pad) {
        PadState view;
        PadState_GetPad(view, pad, 0);
        if (PadState_CheckDecide(view, kPadTestPressed)) return pad;
    }
    return kNoPad;
}

// Turns the position from its top-level form into group * kMainMenuSubBase, which is the group's
// first sub-item. The group is kept before that, because the sub cursor is placed on the group's
// own row without a tween.
void OpenSubMenu() {
    MainMenuWork& w = W();
    const int32_t group = MainMenuCursorPos;
    MainMenuCursorPos *= kMainMenuSubBase;
    w.level = 1;
    w.subCursor.kind = kCursorTween;
    w.subCursor.x = kMainSubX;
    w.subCursor.y = kMainRowY + kMainRowStep * group;
    if (CPaniData_Anime* anime = w.cursorAnims.GetAnime("MoveCursorAnimeR")) {
        anime->visible = 1;
        anime->SetTagIndex(0);
    }
}

// The division drops the sub-item, so 2 * kMainMenuSubBase + 1 becomes group 2 again. Opening the
// group once more therefore starts at its first sub-item.
void CloseSubMenu() {
    MainMenuWork& w = W();
    if (CPaniData_Anime* anime = w.cursorAnims.GetAnime("MoveCursorAnimeR")) anime->visible = 0;
    w.level = 0;
    MainMenuCursorPos /= kMainMenuSubBase;
}

// Moves by one place and wraps at both ends. The count is added before the remainder is taken
// because -1 % 6 is -1 in C++; with six items, up from 0 gives (0 - 1 + 6) % 6 = 5.
void Move(int32_t direction) {
    MainMenuWork& w = W();
    const MainMenuTable& t = w.table;
    // Cleared before anything else, so a held move is carried out once, even if the list turns out
    // to be empty.
    w.pendingMove = kMainMenuMoveNone;
    const int32_t step = direction == kMainMenuMoveUp ? -1 : 1;
    if (w.level == 0) {
        if (t.topCount <= 0) return;
        // The old item has to slide out before the position changes, as SelectTop is told which
        // item by that position.
        SelectTop(MainMenuCursorPos, false);
        MainMenuCursorPos = (MainMenuCursorPos + step + t.topCount) % t.topCount;
        SelectTop(MainMenuCursorPos, true);
        PlaceTopCursor();
    } else {
        const int32_t group = CursorGroup();
        const int32_t count = t.subCount[group];
        if (count <= 0) return;
        const int32_t sub = (CursorSub() + step + count) % count;
        MainMenuCursorPos = group * kMainMenuSubBase + sub;
        // In a sub-menu the labels stand still and only the cursor moves, reaching the new row in
        // five steps.
        w.subCursor.TweenTo(kMainSubX, kMainRowY + kMainRowStep * (group + sub), kMainSubCursorSteps);
    }
    SoundEffect_GetManager().Play("normal_se", kMainMenuMoveSe);
}

// The versus modes first show their rule page over the menu.
void OpenRulePage(int32_t action) {
    // Kept for StepRulePage, which has to know after the page closes which mode was meant.
    W().actionId = action;
    const int32_t kind = action == kMainMenuActionVersusPlayer ? kOptionPageVersusPlayer
                         : action == kMainMenuActionVersusCpu  ? kOptionPageVersusCpu
                                                               : kOptionPageWatch;
    OptionsScene_OpenPage(kind, kMainRulePageLayer);
    g_mainMenu.state = kMainMenuOptionPage;
}

// The rule page ran its frame; once it is left, its go-ahead (its
// leave-options item or the sub button) leads on: versus play to the
// controller select (both sides for two players, one for play against the
// CPU), watching straight to the mode. Anything else (back, cancel) returns
// to the menu without a match.
void StepRulePage() {
    OptionsScene_Update();
    // Applied on each frame the page is open, so a changed setting takes effect at once and not
    // only when the page is left.
    Option_ApplySettings();
    if (!OptionsScene_IsFinished()) return;
    // Has to be read before the page is released.
    const bool start = OptionsScene_IsExitRequested();
    OptionsScene_Release();
    MainMenuWork& w = W();
    if (!start) {
        // Settings may have been changed even though no match was started, so the way back goes
        // through the auto-save check.
        InputOrSave();
        return;
    }
    if (w.actionId != kMainMenuActionWatch) {
        CPadSelect& pads = PadSelect_Get();
        pads.Reset(w.actionId == kMainMenuActionVersusPlayer ? kPadSelectBothSides : kPadSelectOneSide);
        pads.StartLoad();
        g_mainMenu.state = kMainMenuPadSelect;
        return;
    }
    w.chosenSide = 0;
    // Watching has no controller select to hand out pads, so the table is filled here: the pad
    // that decided goes to the first player, and the second gets none.
    g_PlayerPadTable = PlayerPadTable{};
    g_PlayerPadTable.pad[0] = w.decidePad;
    g_PlayerPadTable.pad[1] = kNoPad;
    PadJoinCheck_Get().mode = 1;
    LeaveMenu(w.actionId, kMainMenuFadeFrames);
}

// Training and the single-play challenges ask for one controller first,
// as the versus modes do after their rule page.
void OpenPadSelect(int32_t action) {
    W().actionId = action;
    CPadSelect& pads = PadSelect_Get();
    pads.Reset(kPadSelectOneSide);
    pads.StartLoad();
    g_mainMenu.state = kMainMenuPadSelect;
}

// The controller select: confirmed, its pads become the players' and the
// mode starts on the side chosen; cancelled, the pads go back to the start
// table and the menu takes input again.
void StepPadSelect() {
    CPadSelect& pads = PadSelect_Get();
    pads.Update();
    // While the select is still running nothing else is touched; both ways of ending it go on to
    // the release below.
    if (pads.result == kPadSelectRunning) return;
    if (pads.result == kPadSelectDone) {
        W().chosenSide = pads.decidedSide;
        // The result and the side are taken over before the release at the end of this function,
        // while the select still holds them.
        pads.Commit();
        LeaveMenu(W().actionId, kMainMenuFadeFrames);
    } else {
        g_PlayerPadTable = PlayerPadTable{};
        PadJoinCheck_Get().mode = 0;
        g_mainMenu.state = kMainMenuInput;
    }
    // The state has already moved on from kMainMenuPadSelect, so MainMenu_Release will not release
    // the select a second time.
    pads.Release();
}

// The chosen entry's voice, in place of the one that still speaks.
void PlayItemVoice(int32_t entry) {
    MainMenuWork& w = W();
    // An entry without a voice changes nothing: the one that still speaks is not cut off.
    if (entry < 0 || entry >= kMainMenuRows || !w.voices[entry]) return;
    if (w.currentVoice >= 0 && w.voices[w.currentVoice]) w.voices[w.currentVoice]->StopNow();
    w.currentVoice = entry;
    w.voices[entry]->PlayAtVoiceVolume();
}

void Decide(int32_t action) {
    MainMenuWork& w = W();
    // Set before the switch, because the rule page, the replays and the later hand-over all use
    // this pad. A sub-menu opened first does no harm: the next decision sets it again.
    w.decidePad = DecidePad();
    switch (action) {
    case kMainMenuActionVersusGroup:
    case kMainMenuActionPracticeGroup: OpenSubMenu(); break;
    case kMainMenuActionVersusPlayer:
    case kMainMenuActionVersusCpu:
    case kMainMenuActionWatch: OpenRulePage(action); break;
    case kMainMenuActionReplays:
        g_PlayerPadTable.pad[0] = w.decidePad;
        g_PlayerPadTable.pad[1] = kNoPad;
        LeaveMenu(action, kMainMenuFadeFrames);
        break;
    case kMainMenuActionOnline:
        // The music stops at the decision, not at the end of the fade as a scene change might
        // suggest.
        Bgm_Stop();
        LeaveMenu(action, kMainMenuFadeFrames);
        break;
    case kMainMenuActionTraining:
    case kMainMenuActionTutorial:
    case kMainMenuActionMissions:
    case kMainMenuActionSurvival:
    case kMainMenuActionTimeAttack:
    case kMainMenuActionScoreAttack: OpenPadSelect(action); break;
    default: LeaveMenu(action, kMainMenuFadeFrames); break;
    }
    SoundEffect_GetManager().Play("normal_se", kMainMenuDecideSe);
    // Actions and table rows share one numbering, so the action also serves as the index of its
    // voice.
    PlayItemVoice(action);
}

// Button 0 on any pad starts training at once on the side of the last
// training.
bool QuickTraining() {
    for (int32_t pad = 0; pad < 4; ++pad) {
        PadState view;
        PadState_GetPad(view, pad, 0);
        // Each pad is read by itself here, since the pad found becomes the first player's. Pads
        // without an input source are passed over.
        if (!view.source || !(view.buttons[0] & kPadPressed)) continue;
        if (!MainMenuTargets_Leads(kMainMenuActionTraining)) {
            OpenNotice();
            return true;
        }
        W().decidePad = pad;
        SoundEffect_GetManager().Play("normal_se", kMainMenuDecideSe);
        g_PlayerPadTable.pad[0] = pad;
        W().chosenSide = 0;
        // This, and not actionId, is what StartAction takes as the sign of a quick start; training
        // chosen from the list leaves it unset and keeps the normal way in.
        g_mainMenu.forcedAction = kMainMenuActionTraining;
        LeaveMenu(kMainMenuActionTraining, kMainMenuQuickFadeFrames);
        return true;
    }
    return false;
}

// Handles one thing per frame, in the order move, decide, cancel, quick training. A move returns
// at once, so a decide pressed on the same frame is dropped. While the current label slides, a
// direction is only noted, but decide and cancel still work.
void Input() {
    MainMenuWork& w = W();
    PadState view;
    PadState_GetAnyPad(view);
    const bool up = view.dir.newDir == 8, down = view.dir.newDir == 2;
    MainMenuLabel* label = CurrentLabel();
    if (label && !label->AtRest()) {
        if (up) w.pendingMove = kMainMenuMoveUp;
        else if (down) w.pendingMove = kMainMenuMoveDown;
    } else if (up || w.pendingMove == kMainMenuMoveUp) {
        return Move(kMainMenuMoveUp);
    } else if (down || w.pendingMove == kMainMenuMoveDown) {
        return Move(kMainMenuMoveDown);
    }
    if (PadState_CheckDecide(view, kPadTestPressed)) {
        const int32_t action = MainMenu_FindAction(w.table, MainMenuCursorPos);
        // No table row stands at this position, so there is nothing to start and no sound is
        // played.
        if (action < 0) return;
        // The two groups only open a sub-menu, so they need no target. Other actions that nobody
        // has provided a target for end in the notice.
        if (action != kMainMenuActionVersusGroup && action != kMainMenuActionPracticeGroup &&
            !MainMenuTargets_Leads(action))
            return OpenNotice();
        return Decide(action);
    }
    if (PadState_CheckCancel(view, kPadTestPressed)) {
        if (w.level == 1) CloseSubMenu();
        else LeaveMenu(kMainMenuActionTitle, kMainMenuFadeFrames);
        SoundEffect_GetManager().Play("normal_se", kMainMenuCancelSe);
        return;
    }
    // Reached only when this frame brought no move, decide or cancel.
    QuickTraining();
}

// Training from the menu: the quick start (button 0 in the menu) passes
// character select with the default fighters.
void StartTraining(int32_t side, bool quick) {
    // The single-player menu keeps this pad in its memory, so it is set for training started from
    // here as well.
    SingleMenuMemory.pad = W().decidePad;
    MainMenu_StartTrainingSelect(side, quick);
    g_CharaSelWords.fromMainMenu = 1;
    if (quick) CharaSel_SetDefaultCharas();
}

// Survival, time attack and score attack: single play with that mode.
int32_t ChallengeModeOf(int32_t action) {
    switch (action) {
    case kMainMenuActionSurvival: return kSubModeSurvival;
    case kMainMenuActionTimeAttack: return kSubModeTimeAttack;
    default: return kSubModeScoreAttack;
    }
}

void StartVersus(int32_t side, int32_t playKind) {
    // Both players' slots are cleared before the mode starts, so a control value from an earlier
    // match does not carry over.
    for (BtlSelectSlot& slot : g_BtlSelectSlots) slot.control = 0;
    SceneProc_StartMode(side, playKind, -1, kSubModeCpuBattle, 1, -1, 0);
}

// The hand-over once the fade is done.
void StartAction() {
    // Runs once, after the fade-out, and turns the chosen action into a scene change or a mode
    // start. It relies on the side, the pad and the pad table having been settled before LeaveMenu
    // was called.
    MainMenuWork& w = W();
    const int32_t action = g_mainMenu.forcedAction != kMainForcedNone ? g_mainMenu.forcedAction : w.actionId;
    const int32_t side = w.chosenSide;
    switch (action) {
    case kMainMenuActionSingle:
        g_BtlModeInfo.side = 0;
        g_PlayerPadTable = PlayerPadTable{};
        g_PlayerPadTable.pad[0] = w.decidePad;
        g_PlayerPadTable.pad[1] = kNoPad;
        Scene_Change(kSceneSingleMenu);
        return;
    case kMainMenuActionVersusPlayer:
        g_CpuVersusCpuAuto = CpuVersusCpuAuto{};
        // Decided by the pads that were confirmed, not by the menu item: with only one of the two
        // pads set, the match is played against the CPU.
        StartVersus(side, g_PlayerPadTable.pad[0] != kNoPad && g_PlayerPadTable.pad[1] != kNoPad
                              ? kPlayKindVersusPlayers
                              : kPlayKindVersusCpu);
        return;
    case kMainMenuActionVersusCpu:
        g_CpuVersusCpuAuto = CpuVersusCpuAuto{};
        StartVersus(side, kPlayKindVersusCpu);
        return;
    case kMainMenuActionWatch:
        // The other versus actions reset these words, so that watching does not carry over into a
        // match with players.
        g_CpuVersusCpuAuto = CpuVersusCpuAuto{1, 0};
        StartVersus(side, kPlayKindVersusPlayers);
        return;
    case kMainMenuActionTraining: StartTraining(side, g_mainMenu.forcedAction == kMainMenuActionTraining); return;
    case kMainMenuActionSurvival:
    case kMainMenuActionTimeAttack:
    case kMainMenuActionScoreAttack:
        SceneProc_StartMode(side, kPlayKindSingle, -1, ChallengeModeOf(action), 1, -1, 0);
        g_CharaSelWords.fromMainMenu = 1;
        return;
    case kMainMenuActionTutorial: SceneProc_StartMode(side, kPlayKindTutorial, -1, kSubModeCpuBattle, 1, -1, 0); return;
    case kMainMenuActionMissions:
        // Character select, whose fighter's missions open; the pad is the
        // one the single-player menu plays with next time.
        SingleMenuMemory.pad = w.decidePad;
        SceneProc_StartMode(side, kPlayKindSkillTraining, -1, kSubModeCpuBattle, 1, -1, 0);
        g_CharaSelWords.fromMainMenu = 1;
        return;
    case kMainMenuActionReplays: Scene_Change(kSceneReplayList, kEnteredJust); return;
    case kMainMenuActionOnline: Scene_Change(kSceneOnlineMenu, kEnteredJust); return;
    case kMainMenuActionOptions: Scene_Change(kSceneOptions); return;
    case kMainMenuActionGallery: Scene_Change(kSceneGallery); return;
    case kMainMenuActionCustomize: SceneReq_Customize(0); return;
    case kMainMenuActionTitle:
        g_BtlModeInfo.titleReturn[0] = g_BtlModeInfo.titleReturn[1] = 0;
        g_SceneState.titleReturnValue = 0;
        Scene_Change(kSceneTitle);
        return;
    case kMainMenuActionDebugMenu:
        BtlRound_ResetFinish();
        g_BtlModeInfo.ResetWithMode(kSubModeNormal);
        Scene_Change(kSceneDebugMenu, side != 0 ? side : kEnteredJust);
        return;
    default: return;
    }
}

// Runs the current state once. A state change takes effect on the next frame, and kMainMenuLeave
// is not handled here because MainMenu_Update deals with it before this is called.
void StepState() {
    CMainMenuCS& m = g_mainMenu;
    MainMenuWork& w = W();
    switch (m.state) {
    case kMainMenuStartLoad: {
        const BtlSysVoiceEntry* voice = BtlSysVoice_Selected();
        w.loader.load.voiceFolder = voice ? voice->name : "";
        // The loader's inputs have to be complete before the thread starts, since nothing guards
        // them afterwards.
        w.loader.load.wantMusic = !(Bgm_GetCurrentNo() == kMainMenuBgm && Bgm_GetPlayingNo() == kMainMenuBgm);
        SceneResourceThread_Start(&w.loader);
        m.state = kMainMenuWaitLoad;
        return;
    }
    case kMainMenuWaitLoad:
        SceneLeaveAllowed = 0;
        // The running test comes first: a run with a pinned seed waits
        // there for the load, so the menu opens on the same frame each time.
        if (SceneResourceThread_IsRunning(&w.loader) || !w.loader.loaded.load(std::memory_order_acquire)) return;
        // Joined before FinishLoad takes anything out of load, so the thread has surely ended.
        SceneResourceThread_Join(&w.loader);
        MainMenuFinishLoad(w);
        m.state = kMainMenuFadeIn;
        return;
    case kMainMenuFadeIn:
        if (SceneFade_Update()) return;
        // Points play paid since the last notice are told first.
        if (PointsNotice_Open()) {
            m.state = kMainMenuPointsNotice;
            // The system dialog is shared, so its layer is set here to bring it above the menu.
            SystemMessageDlg().layer = kMainNoticeLayer;
        } else {
            InputOrSave();
        }
        return;
    case kMainMenuPointsNotice:
        SceneLeaveAllowed = 0;
        SystemMessageDlg().Update();
        if (SystemMessageDlg().finished) InputOrSave();
        return;
    case kMainMenuSaving:
        SceneLeaveAllowed = 0;
        SaveDataFlow_Step();
        if (!SaveDataFlow_IsBusy()) m.state = kMainMenuInput;
        return;
    case kMainMenuInput: Input(); return;
    case kMainMenuOptionPage: StepRulePage(); return;
    case kMainMenuPadSelect: StepPadSelect(); return;
    case kMainMenuNotice:
        SceneLeaveAllowed = 0;
        m.dialog.Update();
        if (m.dialog.finished) m.state = kMainMenuInput;
        return;
    default: return;
    }
}

// Runs in each state once the menu is loaded, so the menu keeps moving behind dialogs and pages.
// The sub cursor is stepped first and its place copied to the animation, so that Update already
// works with this frame's position.
void StepVisuals(MainMenuWork& w) {
    for (MainMenuLabel& label : w.labels) MainMenuLabel_Step(label);
    for (MainMenuLabel& arrow : w.arrows) MainMenuLabel_Step(arrow);
    MainMenuCursor_Step(w.subCursor);
    if (CPaniData_Anime* anime = w.cursorAnims.GetAnime("MoveCursorAnimeR")) {
        anime->offsetX = w.subCursor.x + kMainCursorLeft;
        anime->offsetY = w.subCursor.y;
    }
    w.naviAnims.Update();
    w.backAnims.Update();
    w.cursorAnims.Update();
}

void DrawLabel(DxTexHandle texture, const MainMenuLabel& label, int32_t width, int32_t height) {
    if (!texture || label.alpha <= 0) return;
    // Source and target size are the same, so the label is not scaled. The alpha goes into the top
    // byte over white: 128 gives 0x80FFFFFF, which fades the picture without tinting it.
    DrawList_AddTexRect(nullptr, texture, label.x, label.y, width, height, label.u, label.v, width, height,
                        uint32_t(label.alpha) << 24 | 0xFFFFFFu, 0, kMainLabelLayer, 0);
}

// The caption: the current entry's label text.
const char* CaptionText(const MainMenuWork& w) {
    const MainMenuTable& t = w.table;
    // At the top level the entry comes straight from the list of top items; inside a sub-menu it
    // is looked up by position.
    if (w.level == 0) return MainMenuCursorPos < t.topCount ? t.labels[t.topEntry[MainMenuCursorPos]] : nullptr;
    const int32_t entry = MainMenu_FindAction(t, MainMenuCursorPos);
    return entry >= 0 ? t.labels[entry] : nullptr;
}
}  // namespace

// -1 means "none" throughout. An entry that the parser skips keeps it and is therefore neither
// drawn nor found by a cursor position, which is never negative.
MainMenuTable::MainMenuTable() {
    for (int32_t i = 0; i < kMainMenuRows; ++i) positions[i] = pictureRows[i] = voices[i] = -1;
    for (int32_t i = 0; i < kMainMenuTopItems; ++i) {
        topEntry[i] = -1;
        for (int32_t& entry : subEntry[i]) entry = -1;
    }
}

void MainMenu_ParseTable(const CsvCellTable& cells, MainMenuTable* table) {
    MainMenuTable& t = *table;
    t = MainMenuTable{};
    int32_t rows = 0;
    // The debug menu's row shows only with the debug option (--debug-menu);
    // without it the rows below move up into its place.
    const bool debugRow = DebugMenu_StartRequested();
    int32_t hidden = 0;
    // Row 0 is passed over, so row 1 is entry 0. The first missing or blank label ends the table.
    for (uint32_t row = 1; row <= uint32_t(kMainMenuRows); ++row) {
        const char* label = cells.GetCell(0, row);
        if (!label || label[0] == '\r' || label[0] == '\n') break;
        const char* position = cells.GetCell(1, row);
        const char* picture = cells.GetCell(2, row);
        // The rows read so far keep their positions, but without an entry
        // count nothing is drawn.
        if (!position || !picture) return;
        const int32_t entry = int32_t(row - 1);
        int32_t pos = CellNumber(position);
        if (entry == kMainMenuActionDebugMenu && !debugRow && pos < kMainMenuSubBase) {
            ++hidden;
            // A hidden row still counts as read, because entry numbers follow the file's rows and
            // must not shift.
            rows = entry + 1;
            continue;
        }
        // A hidden row moves later top items up by one and later groups by one whole base: with
        // one hidden, top position 5 becomes 4 and 3 * kMainMenuSubBase + 1 becomes 2 *
        // kMainMenuSubBase + 1.
        pos -= pos < kMainMenuSubBase ? hidden : hidden * kMainMenuSubBase;
        const char* voice = cells.GetCell(3, row);
        if (pos < kMainMenuSubBase) {
            if (t.topCount >= kMainMenuTopItems) continue;
            t.topEntry[t.topCount++] = entry;
        } else {
            // A sub-item goes to the top item read last, whatever group its position names, so in
            // the file it has to follow its group. One with no top item before it, or beyond the
            // group's limit, is skipped.
            const int32_t group = t.topCount - 1;
            if (group < 0 || t.subCount[group] >= kMainMenuSubItems) continue;
            t.subEntry[group][t.subCount[group]++] = entry;
            ++t.subTotal;
        }
        t.labels[entry] = label;
        t.positions[entry] = pos;
        t.pictureRows[entry] = CellNumber(picture);
        t.voices[entry] = voice ? CellNumber(voice) : -1;
        rows = entry + 1;
    }
    if (rows == 0) return;
    // The last row read is left out of the drawn entries, and the last top item out of the
    // cursor's range: 20 rows give an entry count of 19.
    t.entryCount = rows - 1;
    t.topCount -= 1;
}

// The row number found is also the action number, so the order of the table's rows has to match
// the action constants. If two rows share a position, the earlier one wins.
int32_t MainMenu_FindAction(const MainMenuTable& table, int32_t pos) {
    for (int32_t entry = 0; entry < kMainMenuRows; ++entry)
        if (table.positions[entry] == pos) return entry;
    return -1;
}

void MainMenu_Start() {
    CMainMenuCS& m = g_mainMenu;
    MainMenu_Release();
    m.work = std::make_unique<MainMenuWork>();
    // The menu opens at the top level, so a position left inside a sub-menu is brought back to its
    // group; BuildLabels and PlaceTopCursor depend on that.
    if (MainMenuCursorPos >= kMainMenuSubBase) MainMenuCursorPos /= kMainMenuSubBase;
    m.state = kMainMenuStartLoad;
    m.forcedAction = kMainForcedNone;
    g_PlayerPadTable = PlayerPadTable{};
    PadJoinCheck_Get().mode = 0;
}

// Returns -1 on the frame the next scene was handed over to, otherwise 0, also when the menu has
// not been started.
int32_t MainMenu_Update() {
    CMainMenuCS& m = g_mainMenu;
    if (!m.work) return 0;
    // Allowed anew each frame. States that must not be left, such as loading, saving and the
    // notices, set it back to 0 in StepState, before the return to the title is checked below.
    SceneLeaveAllowed = 1;
    if (m.state == kMainMenuLeave) {
        if (SceneFade_Update()) return 0;
        StartAction();
        return -1;
    }
    StepState();
    if (m.work && m.work->loaded) StepVisuals(*m.work);
    if (Scene_MustReturnToTitle()) {
        MainMenu_Release();
        Scene_ReturnToTitle();
    }
    return 0;
}

void MainMenu_Draw() {
    CMainMenuCS& m = g_mainMenu;
    if (!m.work) return;
    MainMenuWork& w = *m.work;
    // Until FinishLoad has run there are no textures or labels, so a black screen with the loading
    // sign stands in for the menu.
    if (!w.loaded) {
        DrawList_AddSolidRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, 0xFF000000u, 1, 0);
        g_NowLoading.Update();
        g_NowLoading.Draw();
        return;
    }
    if (m.state == kMainMenuNotice) m.dialog.Draw();
    if (m.state == kMainMenuPointsNotice) SystemMessageDlg().Draw();
    w.naviAnims.Draw();
    w.backAnims.Draw();
    w.cursorAnims.Draw();
    const MainMenuTable& t = w.table;
    // The table also holds entries that were skipped while parsing; their position is -1 and their
    // labels were never placed.
    for (int32_t entry = 0; entry < t.entryCount; ++entry)
        if (t.positions[entry] >= 0) DrawLabel(w.listTexture, w.labels[entry], kMainLabelWidth, kMainLabelHeight);
    for (const MainMenuLabel& arrow : w.arrows) DrawLabel(w.arrowTexture, arrow, kMainArrowSize, kMainArrowSize);
    if (const char* caption = CaptionText(w))
        SysText_DrawTaggedScaled(kMainCaptionX, kMainCaptionY, caption, SysGlyph_GetTexture(), kMainTextColour,
                                 kMainCaptionLayer, false, 100, 100, -1);
    if (m.state == kMainMenuPadSelect) PadSelect_Get().Draw();
    if (m.state == kMainMenuOptionPage) OptionsScene_Draw();
    else if (m.state == kMainMenuSaving) SaveDataFlow_Draw();
    else if (w.help) SysWin_DrawCaptionBar(kMainHelpY, w.help, kMainTextColour, kMainHelpLayer);
    // Drawn in all states once loaded, so it covers the pages and dialogs as well as the menu.
    SceneFade_Draw();
}

// Can be called at any time and more than once; without work data only the dialog is closed and
// reset. The state still has to be the one the menu was left in, because it tells which page needs
// releasing, so callers change it afterwards.
void MainMenu_Release() {
    CMainMenuCS& m = g_mainMenu;
    if (m.state == kMainMenuOptionPage) OptionsScene_Release();
    if (m.state == kMainMenuPadSelect) PadSelect_Get().Release();
    // The voice of the item chosen speaks on into the next scene, which
    // holds it as its scene voice.
    if (m.work && m.work->currentVoice >= 0) {
        // Moved out before the work data is destroyed, which would otherwise cut the voice off.
        // One that has finished is left to be destroyed with the rest.
        std::unique_ptr<CSoundEffect_Element>& voice = m.work->voices[m.work->currentVoice];
        if (voice && voice->IsPlaying()) SceneVoice_SetCurrent(std::move(voice));
    }
    // Also ends a load in progress: the loader's destructor waits for its thread.
    m.work.reset();
    m.dialog.Close(1);
    m.dialog.Reset();
}

void MainMenu_StartTrainingSelect(int32_t side, bool repeat) {
    // Any side other than 0 counts as 1.
    g_BtlModeInfo.side = side != 0 ? 1 : 0;
    BtlPlayerName_ClearAll();
    MusicVolumeReset();
    AppCredit().ClearPlayerEntry(0);
    AppCredit().ClearPlayerEntry(1);
    AppCredit().SetHidden(1);
    g_BtlModeInfo.playKind = kPlayKindTraining;
    Hook_Call(g_BootServices.battle.setupRules);
    Scene_Change(kSceneCharaSelect, repeat ? kEnteredCharaSelectRepeat : kEnteredJust);
}

int32_t MainMenu_State() { return g_mainMenu.state; }
int32_t MainMenu_Level() { return g_mainMenu.work ? g_mainMenu.work->level : 0; }
bool MainMenu_NoticeOpen() { return g_mainMenu.work && g_mainMenu.state == kMainMenuNotice; }
// Null until the load has finished. The pointer leads into the work data, so it must not be kept
// beyond MainMenu_Release.
const MainMenuTable* MainMenu_LoadedTable() {
    return g_mainMenu.work && g_mainMenu.work->loaded ? &g_mainMenu.work->table : nullptr;
}
int32_t MainMenu_SpeakingEntry() {
    const MainMenuWork* w = g_mainMenu.work.get();
    // The voice may have been handed to the next scene, which leaves its pointer empty.
    if (!w || w->currentVoice < 0 || !w->voices[w->currentVoice]) return -1;
    return w->voices[w->currentVoice]->IsPlaying() ? w->currentVoice : -1;
}

void MainMenu_InstallServices() {
    // The whole set is copied, changed and put back, so services that others have installed are
    // kept.
    BootServices boot = g_BootServices;
    boot.menu.mainMenuStart = MainMenu_Start;
    boot.menu.mainMenuUpdate = MainMenu_Update;
    boot.menu.mainMenuDraw = MainMenu_Draw;
    boot.menu.mainMenuExit = MainMenu_Release;
    Boot_SetServices(boot);
    // What this game has to offer now; the subsystems behind the other items
    // provide theirs as they arrive.
    for (int32_t action : {kMainMenuActionVersusPlayer, kMainMenuActionVersusCpu, kMainMenuActionWatch,
                           kMainMenuActionReplays, kMainMenuActionOptions, kMainMenuActionTitle,
                           kMainMenuActionDebugMenu})
        MainMenuTargets_Provide(action);
    // An action not provided here or elsewhere stays in the list, but choosing it opens the
    // notice.
    for (int32_t action : {kMainMenuActionTraining, kMainMenuActionTutorial, kMainMenuActionMissions,
                           kMainMenuActionSurvival, kMainMenuActionTimeAttack, kMainMenuActionScoreAttack})
        MainMenuTargets_Provide(action);
}

// Unlike MainMenu_Start, this also sends the cursor back to the first item and makes no new work
// data.
void MainMenu_Reset() {
    MainMenu_Release();
    g_mainMenu.state = kMainMenuStartLoad;
    g_mainMenu.forcedAction = kMainForcedNone;
    MainMenuCursorPos = 0;
}

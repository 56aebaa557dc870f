/*
 * Runs the custom colour editor as three screens, a fighter grid, a part list and a palette list,
 * over one shared state, g_edit. Load reads the files, Finish builds the animations and opens the
 * grid, and from then on Update handles a frame of input while Draw paints the current screen.
 * Input handlers only request a screen; EditFrame makes the switch, after the fade if there is
 * one. Edits live in the working values and are written to the colour store at once for the
 * preview, while the player's record gets them when the part list is left for the grid. Draw also
 * does some work on a screen's first frame, such as building the swatches.
 */
#include "playercard/customize/custom_colours.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "battle/hud/color_bar.h"
#include "battle/records/chara_table.h"
#include "charaselect/battle_data_load.h"
#include "flow/color_preview.h"
#include "flow/scene_fade.h"
#include "gfx/draw_list.h"
#include "input/pad_input.h"
#include "input/pad_state.h"
#include "playercard/customize/chara_icons.h"
#include "playercard/customize/customize_scene.h"
#include "playercard/record/player_result.h"
#include "replay/save/system_save_buffer.h"
#include "scene/sys_window.h"
#include "sound/sync_rand.h"
#include "sprite/color_edit_data.h"
#include "sprite/kdx6_cell_cache.h"
#include "sprite/pani_anime_build.h"

namespace {
constexpr const char* kEditTextPath = "./System/str_jp/CustomizeColorText.csv";
// The menus' own numbered generator: the random fill never moves the
// battle's.
constexpr int32_t kEditRandom = 0;
constexpr int32_t kEditGridCells = kCustomEditGridColumns * kCustomEditGridRows;
// A grid move sets the counter to 1 and EditFrame adds one before the next check, so after a move
// on frame 10 the next one is taken on frame 13 at the earliest.
constexpr int32_t kEditMoveWait = 4;
// The grid cursor stays hidden up to frame 54 and then gains 51 of alpha a frame: 0 on frame 55,
// 51 on 56, 102 on 57. Five steps make exactly 255.
constexpr int32_t kEditHiddenUpTo = 54, kEditAlphaStep = 51;
constexpr int32_t kEditGridCursorX = 128, kEditGridCursorY = 196, kEditColumnStep = 52, kEditGridRowStep = 138;
// Layers: the screen's pieces over the scene's backdrop, the lists' cursors
// and buttons over the window, the swatches and texts on top.
constexpr int32_t kEditBgLayer = 11, kEditHelpLayer = 15, kEditIpLayer = 16, kEditShadowLayer = 17;
constexpr int32_t kEditHeaderLayer = 19, kEditHeader2Layer = 20, kEditWindowLayer = 21, kEditRowLayer = 24;
constexpr int32_t kEditPartCursorLayer = 28, kEditIconLayer = 30, kEditGridCursorLayer = 31;
constexpr int32_t kEditGuideLayer = 36, kEditTextLayer = 41, kEditSwatchLayer = 42, kEditMarkLayer = 43;
constexpr int32_t kEditBalanceLayer = 20;
constexpr int32_t kEditWaitLayer = 40, kEditDecidedLayer = 41, kEditButtonLayer = 44, kEditButtonFlashLayer = 45;
// The part list: its rows, names, numbers and swatches, the base colour's
// chip, the slot title and marks.
constexpr int32_t kEditPartX = 64, kEditPartTop = 172, kEditPartStep = 60;
constexpr int32_t kEditPartNameX = 188, kEditPartTextTop = 160, kEditPartNumberX = 330;
constexpr int32_t kEditSwatchX = 200, kEditSwatchTop = 162, kEditSwatchWidth = 120, kEditSwatchHeight = 18;
constexpr int32_t kEditChipX = 264, kEditChipY = 170, kEditChipWidth = 36, kEditChipHeight = 24;
constexpr int32_t kEditSmallChipWidth = 16, kEditSmallChipHeight = 14;
constexpr int32_t kEditSlotTitleX = 236, kEditSlotTitleY = 90, kEditArrowLeftX = 53, kEditArrowRightX = 370;
constexpr int32_t kEditMarkX = 214, kEditMarkStep = 12, kEditMarkY = 116, kEditMarkSize = 16;
// Both captions stand in the help box: the grid's and the part list's.
constexpr int32_t kEditGridTextX = 190, kEditGridTextY = 622;
constexpr int32_t kEditBigButtonX = 90, kEditBigButtonY = 162, kEditButtonTop = 182;
// The palette list: its rows, numbers and swatches, the arrows.
constexpr int32_t kEditRowX = 568, kEditRowTop = 188, kEditRowStep = 40, kEditRowTextTop = 187;
constexpr int32_t kEditRowNumberX = 634, kEditRowBaseNumberX = 596, kEditRowSwatchX = 490, kEditRowChipX = 542;
constexpr int32_t kEditArrowUpY = 156, kEditArrowDownY = 580;
constexpr uint32_t kEditLockedColour = 0xFF808080u;
// Rows of the scene's text table in the key guide.
constexpr int32_t kEditTextSelect = 55, kEditTextDecide = 56, kEditTextBack = 57;

// The one state of the editor, shared by the menu object and the free functions here. The
// constructor empties it, so only one editor can be open at a time.
CustomColourEditState g_edit;

// Gives -1 for an empty cell and for a character that has no name in the table, so callers need a
// single test for both.
int32_t LiveChara(int32_t chara) { return chara >= 0 && BtlCharaTbl_GetNameShort(chara) != nullptr ? chara : -1; }

int32_t CellChara(const CustomGridCells& cells, CustomGridCell cell) {
    return cells[size_t(cell.row)][size_t(cell.column)];
}

// Counts the filled cells from the left up to the first empty one. Moves to the left and right
// wrap within this length, so a cell beyond a gap can't be reached sideways.
int32_t RowLength(const CustomGridCells& cells, int32_t row) {
    int32_t length = 0;
    while (length < kCustomEditGridColumns && cells[size_t(row)][size_t(length)] >= 0) ++length;
    return length;
}

// Packs the fighter's colour bar into 0xRRGGBB values. A colour whose red is negative stays -1,
// which means none and is kept apart from black (0). ColorSwatch_Build gets this function as its
// lookup.
ColourBarColours BarColours(int32_t chara, int32_t palette) {
    ColourBarColours colours{-1, -1, -1};
    const BtlColorBarEntry* bar = BtlColorBar_Get(g_BtlColorBars, chara, palette);
    if (!bar || !bar->valid) return colours;
    for (size_t i = 0; i < colours.size(); ++i)
        if (bar->rgb[i][0] >= 0)
            colours[i] = (bar->rgb[i][0] & 0xFF) << 16 | (bar->rgb[i][1] & 0xFF) << 8 | (bar->rgb[i][2] & 0xFF);
    return colours;
}

int32_t EditDraw(int32_t range) { return SyncRand_NextOf(kEditRandom, range); }

// The store is one flat run of bytes, ordered by character, then slot, then part, with one palette
// number a byte. Nothing is checked here: callers test the character with StoreHasChara first and
// keep the slot in range.
uint8_t* StoreSlot(int32_t chara, int32_t slot) {
    return CustomColorStore().data() + size_t((chara * kCustomColours + slot) * kColourParts);
}

bool StoreHasChara(int32_t chara) { return chara >= 0 && chara < kCustomCharacters; }

// The preview shows a custom colour as the store holds it: the working
// colour goes into the edited slot, and the preview builds its colour anew
// (its cells were cached in the old one) unless it has just been built.
void ApplyWorking(bool rebuild = true) {
    CustomColourEditState& e = g_edit;
    if (!StoreHasChara(e.chara)) return;
    uint8_t* slot = StoreSlot(e.chara, e.slot);
    for (int32_t part = 0; part < kColourParts; ++part) slot[part] = uint8_t(e.working[part]);
    if (!rebuild) return;
    const int32_t colour = kColorEditCustomFirst + e.slot;
    // Selecting colour 0 in between makes the next call a real change of number even when the
    // edited slot is the one already shown.
    if (ColorPreview_State().colour == colour) ColorPreview_SetColor(0);
    ColorPreview_SetColor(colour);
    Kdx6Draw_CacheClear();
}

// Makes a slot the edited one: its stored values become the working values, which then go to the
// preview. When another fighter is refused, nothing changes, not even the slot. A fighter outside
// the store is shown but leaves the working values as they were.
void ShowSlot(int32_t chara, int32_t slot) {
    CustomColourEditState& e = g_edit;
    // Another fighter is taken only on the grid and not while it fades; the
    // preview then starts in its slot 0.
    const bool switched = chara != e.chara;
    if (switched) {
        if (e.screen != kCustomEditGrid || g_SceneFade.active) return;
        e.chara = chara;
        e.palettes = CustomColourEdit_PaletteList(chara);
        ColorPreview_SetChara(chara);
    }
    e.slot = slot;
    if (!StoreHasChara(chara)) return;
    const uint8_t* stored = StoreSlot(chara, slot);
    for (int32_t part = 0; part < kColourParts; ++part) e.working[part] = stored[part];
    // The rebuild is left out only for a fighter just switched to in slot 0, which is what the
    // preview starts with; any other slot has to be selected.
    ApplyWorking(!switched || slot != 0);
}

// A value that is not in the list counts as place 0, so the result can be used as a cursor place
// even then, though not as a sign that the value was found.
int32_t PaletteIndex(int32_t value) {
    const auto found = std::find(g_edit.palettes.begin(), g_edit.palettes.end(), value);
    return found == g_edit.palettes.end() ? 0 : int32_t(found - g_edit.palettes.begin());
}

CPaniData_Anime* Button(const char* name) { return g_edit.buttons.anims.GetAnime(name); }

// The part bars and the palette rows' bands are named by their number.
constexpr const char* kPartCursorName = "LEFT_CURSOR_%d";
constexpr const char* kRowCursorName = "RIGHT_SITAJI_%d";
std::string EditNumbered(const char* format, int32_t n) {
    char name[32];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

CPaniData_Anime* PartCursor(int32_t part) { return Button(EditNumbered(kPartCursorName, part).c_str()); }
CPaniData_Anime* RowCursor(int32_t row) { return Button(EditNumbered(kRowCursorName, row).c_str()); }

// The part list follows the part cursor: the palette list shows the part's
// value, the part's bar waits and the others rest.
void FollowPart() {
    CustomColourEditState& e = g_edit;
    e.currentPalette = e.working[e.part];
    // The part's value may lie anywhere in the palette list, so the list is scrolled until that
    // value is on a visible row.
    e.listTop = CustomPaletteCursor_TopFor(PaletteIndex(e.currentPalette));
    for (int32_t part = 0; part < kCustomEditParts; ++part) {
        CPaniData_Anime* cursor = PartCursor(part);
        CustomizeAnim_Place(cursor, kEditPartX, kEditPartTop + kEditPartStep * part);
        CustomizeAnim_Play(cursor, part == e.part ? "WAIT" : "NO_SELECT");
    }
}

// Only records the request. Without a transition EditFrame makes the switch at the end of the same
// frame, because handlers run only when no fade is active. With one, a fade to 255 starts here and
// the old screen stays current until it ends.
void SwitchTo(int32_t screen, bool transition) {
    g_edit.pending = screen;
    g_edit.transition = transition ? 1 : 0;
    if (transition) SceneFade_Start(0, 255, kCustomizeFadeFrames);
}

bool Pressed(const PadState& view, int32_t button) { return (view.buttons[button] & kPadPressed) != 0; }

// Directions follow the number pad: 2 down, 4 left, 6 right, 8 up; a diagonal gives 0. The frame
// count runs from the editor's start and is not reset between screens, so the opening delay
// applies once.
int32_t Direction(const PadState& view) {
    const CustomColourEditState& e = g_edit;
    if (e.frame < kCustomEditInputFrame || e.pending != kCustomEditNone || e.moveCounter < kEditMoveWait) return 0;
    const uint8_t dir = view.dir.newDir;
    return dir == 2 || dir == 4 || dir == 6 || dir == 8 ? dir : 0;
}

void GridFrame(const PadState& view) {
    CustomColourEditState& e = g_edit;
    const int32_t dir = Direction(view);
    if (dir) {
        const CustomGridCell to = CustomGrid_Move(e.cells, e.grid, dir);
        // A move that ends on the same cell, as in a row with one fighter, makes no sound and
        // starts no wait.
        if (to != e.grid) {
            e.grid = to;
            e.moveCounter = 1;
            Customize_Cue(kCustomizeCueMove);
        }
    }
    // Read after the move, so a decide on the same frame acts on the cell the cursor has just
    // reached.
    const int32_t chara = CellChara(e.cells, e.grid);
    // When a fade ends, this handler runs once more before EditFrame makes the switch. The test
    // for a pending screen keeps a press on that frame from starting a second one.
    if (e.frame >= kCustomEditInputFrame && e.pending == kCustomEditNone) {
        if (PadState_CheckDecide(view, kPadTestPressed)) {
            // A fighter without a table name or without room in the store can't be edited;
            // deciding on it only plays the back sound.
            if (LiveChara(chara) >= 0 && StoreHasChara(chara)) {
                SwitchTo(kCustomEditPartList, true);
                e.locks.fill(0);
                e.slot = 0;
                e.part = 0;
                // Asks DrawPartList to build the swatches and take over the slot on its first
                // draw. That happens once the part list is the current screen, so not while the
                // grid is still fading out.
                e.fresh = 1;
                Customize_Cue(kCustomizeCueDecide);
            } else {
                Customize_Cue(kCustomizeCueBack);
            }
        } else if (PadState_CheckCancel(view, kPadTestPressed)) {
            SwitchTo(kCustomEditFinished, true);
            Customize_Cue(kCustomizeCueBack);
        }
    }
    // The preview follows the cursor. An empty cell leaves the last fighter standing, and staying
    // on one fighter reloads nothing.
    if (chara >= 0 && chara != e.chara) ShowSlot(chara, 0);
}

void PartsFrame(const PadState& view) {
    CustomColourEditState& e = g_edit;
    const int32_t dir = Direction(view);
    if (dir == 2 || dir == 8) {
        // Going up adds the part count less one instead of subtracting, so part 0 wraps to the
        // last part and the remainder is never taken of a negative number.
        e.part = (e.part + (dir == 2 ? 1 : kCustomEditParts - 1)) % kCustomEditParts;
        e.linePhase = 0;
        Customize_Cue(kCustomizeCueMove);
        FollowPart();
    }
    // As on the grid, the frame between the end of a fade and the switch still comes through here,
    // and its presses must not count.
    if (e.pending != kCustomEditNone) return;
    if (Pressed(view, kCustomizeButtonPreviousTab) || Pressed(view, kCustomizeButtonNextTab)) {
        // The step back is the slot count less one, for the same wrap. If both buttons are pressed
        // on one frame, the next slot wins.
        const int32_t step = Pressed(view, kCustomizeButtonNextTab) ? 1 : kCustomEditSlots - 1;
        // The old slot needs no saving first: each edit on these screens has already been written
        // to the store by ApplyWorking.
        ShowSlot(e.chara, (e.slot + step) % kCustomEditSlots);
        FollowPart();
        Customize_Cue(kCustomizeCueMove);
    } else if (PadState_CheckDecide(view, kPadTestPressed)) {
        Customize_Cue(kCustomizeCueDecide);
        // A locked part gives the decide sound but does not open its palette list.
        if (!e.locks[size_t(e.part)]) {
            SwitchTo(kCustomEditPaletteList, false);
            CustomizeAnim_Play(PartCursor(e.part), "SUB_START");
            CustomizeAnim_Play(Button("sikakubotan_syou_wait"), "START");
        }
    } else if (PadState_CheckCancel(view, kPadTestPressed)) {
        Customize_Cue(kCustomizeCueBack);
        SwitchTo(kCustomEditGrid, true);
        // The order matters: SaveAll copies the store, so the working values have to be in it
        // first.
        ApplyWorking();
        CustomColorEdit_SaveAll();
    } else if (Pressed(view, kCustomizeButtonOwnedOnly)) {
        CustomColourEdit_FillRandom(e.working, e.locks, e.palettes, EditDraw);
        ApplyWorking();
        // The fill may have changed the part under the cursor, so the palette list has to be
        // scrolled to its new value.
        FollowPart();
        Customize_Cue(kCustomizeCueDecide);
    } else if (Pressed(view, kCustomizeButtonBuyAll)) {
        e.locks[size_t(e.part)] ^= 1;
        Customize_Cue(kCustomizeCueMove);
    }
    // While no switch is pending, the entry value follows the part's value. The palette list puts
    // it back on cancel, and DrawPaletteList marks its row.
    if (e.pending == kCustomEditNone) e.entryPalette = e.working[e.part];
}

// Each step has already put its value into the store, so the player sees the colour while
// browsing. Deciding keeps that value and cancelling has to undo it. No test for a pending screen
// is needed, since this list is entered and left without a fade and no request outlives its frame.
void PalettesFrame(const PadState& view) {
    CustomColourEditState& e = g_edit;
    if (PadState_CheckDecide(view, kPadTestPressed)) {
        SwitchTo(kCustomEditPartList, false);
        if (CPaniData_Anime* decided = Button("sikakubotan_syou_deside")) {
            const CPaniData_Anime* wait = Button("sikakubotan_syou_wait");
            // The flash is played where the row cursor was last placed, since it has no place of
            // its own.
            if (wait) CustomizeAnim_Place(decided, wait->offsetX, wait->offsetY);
            CustomizeAnim_Play(decided, "START");
        }
        CustomizeAnim_Play(PartCursor(e.part), "SUB_END");
        ApplyWorking();
        PlayerResult_Changed(PlayerResult_GetLocalRecord());
        Customize_Cue(kCustomizeCueDecide);
        return;
    }
    if (PadState_CheckCancel(view, kPadTestPressed)) {
        SwitchTo(kCustomEditPartList, false);
        CustomizeAnim_Play(PartCursor(e.part), "SUB_END");
        // The preview is rebuilt only if browsing had changed the value.
        if (e.working[e.part] != e.entryPalette) {
            e.working[e.part] = e.entryPalette;
            ApplyWorking();
        }
        // The list goes back to the restored value as well, or it would stay scrolled to the place
        // where browsing stopped.
        e.currentPalette = e.working[e.part];
        e.listTop = CustomPaletteCursor_TopFor(PaletteIndex(e.currentPalette));
        Customize_Cue(kCustomizeCueBack);
        return;
    }
    const int32_t dir = Direction(view);
    if ((dir != 2 && dir != 8) || e.palettes.empty()) return;
    Customize_Cue(kCustomizeCueMove);
    const CustomPaletteCursor from{PaletteIndex(e.currentPalette), e.listTop};
    const CustomPaletteCursor to = CustomPaletteCursor_Step(from, dir == 2 ? 1 : -1, int32_t(e.palettes.size()));
    e.listTop = to.top;
    CustomizeAnim_Play(Button(dir == 2 ? "syou_yaji_down" : "syou_yaji_up"), "START");
    // In a list of one entry a step wraps to the same place; the preview is then left alone.
    if (to.index != from.index) {
        e.currentPalette = e.working[e.part] = e.palettes[size_t(to.index)];
        ApplyWorking();
    }
}

// Returns true once the editor has finished.
bool EditFrame() {
    // Runs one frame. Input, the screen's pieces and the buttons stand still during a fade, while
    // the grid's cursor and icons keep moving. The request is carried out after the handlers, so
    // the new screen is drawn in this frame but gets its first input in the next.
    CustomColourEditState& e = g_edit;
    ++e.frame;
    e.moveCounter = std::min(e.moveCounter + 1, kEditMoveWait);
    // Cleared at the start of each frame, so it is set only for the draw that follows a switch.
    e.changed = 0;
    if (!g_SceneFade.active) {
        e.screenParts.anims.Update();
        e.buttons.anims.Update();
        PadState view;
        PadState_GetAnyPad(view);
        switch (e.screen) {
        case kCustomEditGrid: GridFrame(view); break;
        case kCustomEditPartList: PartsFrame(view); break;
        case kCustomEditPaletteList: PalettesFrame(view); break;
        // Reached one frame after the switch to it, when the closing fade has ended.
        case kCustomEditFinished: return true;
        default: break;
        }
    }
    e.cursors.anims.Update();
    e.icons.anims.Update();
    if (e.pending != kCustomEditNone && !g_SceneFade.active) {
        e.screen = e.pending;
        e.pending = kCustomEditNone;
        // A switch that faded out also fades in again, except at the end, where the editor has no
        // screen left to show.
        if (e.transition && e.screen != kCustomEditFinished) SceneFade_Start(255, 0, kCustomizeFadeFrames);
        e.transition = 0;
        e.changed = 1;
    }
    ++e.linePhase;
    return false;
}

// Up to three boxes of a palette's representative colours, side by side.
void DrawChip(int32_t chara, int32_t palette, int32_t x, int32_t y, int32_t width, int32_t height) {
    // Each colour keeps its own box position, so a missing one leaves a gap. DrawSwatches instead
    // closes such gaps.
    const ColourBarColours colours = BarColours(chara, palette);
    for (size_t i = 0; i < colours.size(); ++i)
        if (colours[i] >= 0)
            DrawList_AddSolidRect(nullptr, x + int32_t(i) * width, y, width, height, 0xFF000000u | uint32_t(colours[i]),
                                  kEditSwatchLayer, 0);
}

void DrawSwatches(int32_t palette, int32_t part, int32_t x, int32_t y) {
    if (palette < 0 || palette >= kSwatchPalettes) return;
    const auto& samples = g_edit.swatches->argb[size_t(palette)][size_t(part)];
    // The strip is shared by the samples that are set: 120 wide gives 5 boxes of 24 or 3 of 40.
    // The count is at least 1, so the division holds for a palette without samples, which then
    // draws nothing.
    const int32_t count = ColorSwatch_Count(*g_edit.swatches, palette, part);
    const int32_t width = kEditSwatchWidth / count;
    int32_t drawn = 0;
    for (uint32_t sample : samples) {
        if (sample == kSwatchNone) continue;
        DrawList_AddSolidRect(nullptr, x + width * drawn++, y, width, kEditSwatchHeight, sample, kEditSwatchLayer, 0);
    }
}

// Numbers are shown from one, so palette 0 reads "01" and palette 9 reads "10".
void DrawNumber(int32_t value, int32_t x, int32_t y, uint32_t colour, CustomizeAlign align) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d", value + 1);
    CustomizeMenu_DrawText(x, y, number, colour, kEditTextLayer, align);
}

// Null when the file had fewer texts or could not be read; callers test for it or pass an empty
// text on.
const char* EditText(int32_t n) { return n >= 0 && n < kCustomEditTexts ? g_edit.texts.text[size_t(n)] : nullptr; }

void BuildSwatches() {
    CustomColourEditState& e = g_edit;
    // The palettes are kept by grid place, as Load filled them, and not by character number, so
    // the fighter's cell has to be found first. If it is on no cell, the earlier swatches stay.
    int32_t place = -1;
    for (int32_t row = 0; row < kCustomEditGridRows && place < 0; ++row)
        for (int32_t column = 0; column < kCustomEditGridColumns; ++column)
            if (e.cells[size_t(row)][size_t(column)] == e.chara) place = row * kCustomEditGridColumns + column;
    if (place < 0) return;
    ColorSwatch_Build(e.charaPalettes[size_t(place)], ColorSwatch_PartEntries(e.chara), e.chara, BarColours,
                      *e.swatches);
    ++e.swatchBuilds;
}

void DrawPartList(uint32_t colour) {
    CustomColourEditState& e = g_edit;
    // The first draw after a fighter was chosen. ShowSlot has to come before FollowPart, which
    // reads the working values it loads, and the flag is cleared so that later draws skip the
    // costly build.
    if (e.fresh) {
        e.fresh = 0;
        BuildSwatches();
        ShowSlot(e.chara, e.slot);
        FollowPart();
        e.entryPalette = e.working[e.part];
    }
    for (int32_t part = 0; part < kCustomEditParts; ++part) {
        const uint32_t tint = e.locks[size_t(part)] ? kEditLockedColour : 0xFFFFFFFFu;
        const int32_t y = kEditPartTextTop + kEditPartStep * part;
        char name[64];
        // The base part has a name of its own; the others share one text followed by their number.
        // Without the text the name is empty, and the number and colours are still drawn.
        if (part == 0)
            std::snprintf(name, sizeof name, "%s", EditText(kCustomEditTextBasePart) ? EditText(kCustomEditTextBasePart) : "");
        else if (EditText(kCustomEditTextPart))
            std::snprintf(name, sizeof name, "%s%d", EditText(kCustomEditTextPart), part);
        else
            name[0] = '\0';
        CustomizeMenu_DrawText(kEditPartNameX, y, name, tint, kEditTextLayer, CustomizeAlign::Right);
        DrawNumber(e.working[part], kEditPartNumberX, y, tint, CustomizeAlign::Left);
        if (part > 0) DrawSwatches(e.working[part], part, kEditSwatchX, kEditSwatchTop + kEditPartStep * part);
    }
    // The given place is the middle of three boxes: with boxes 36 wide and 24 high, the left edge
    // is 264 - 54 = 210 and the top is 170 - 12 = 158.
    DrawChip(e.chara, e.working[0], kEditChipX - 3 * kEditChipWidth / 2, kEditChipY - kEditChipHeight / 2, kEditChipWidth,
             kEditChipHeight);
    // Both lists are drawn on both screens, but the markers belong to the current one. Here the
    // palette list's row cursor and arrows are hidden and a marker is put beside the chosen part:
    // part 3 gets y 182 + 3 * 60 = 362.
    if (e.screen == kCustomEditPartList) {
        for (const char* wait : {"marubotan_naga_wait", "marubotan_mijika_wait", "marubotan_huto_wait"})
            CustomizeAnim_Show(Button(wait), false);
        for (const char* hidden : {"sikakubotan_syou_wait", "syou_yaji_up", "syou_yaji_down"})
            CustomizeAnim_Show(Button(hidden), false);
        CPaniData_Anime* marker = Button(e.part == 0 ? "marubotan_huto_wait" : "marubotan_mijika_wait");
        CustomizeAnim_Place(marker, kEditBigButtonX, e.part == 0 ? kEditBigButtonY : kEditButtonTop + kEditPartStep * e.part);
        CustomizeAnim_Show(marker, true);
    }
    if (const char* title = EditText(kCustomEditTextSlotTitle)) {
        char line[128];
        CustomColourEdit_FormatSlotTitle(title, e.slot + 1, line, sizeof line);
        CustomizeMenu_DrawText(kEditSlotTitleX, kEditSlotTitleY, line, colour, kEditTextLayer, CustomizeAlign::Centre);
    }
    SysWin_DrawArrowLeft(kEditArrowLeftX, kEditSlotTitleY, colour, kEditMarkLayer);
    SysWin_DrawArrowRight(kEditArrowRightX, kEditSlotTitleY, colour, kEditMarkLayer);
    // One mark for each slot. The edited slot takes the picture 16 pixels to the right in the
    // texture, the others the one at its left edge.
    if (DxTexHandle navigation = CustomizeMenu_NavigationTexture())
        for (int32_t slot = 0; slot < kCustomEditSlots; ++slot)
            DrawList_AddTexRect(nullptr, navigation, kEditMarkX + kEditMarkStep * slot, kEditMarkY, kEditMarkSize, kEditMarkSize,
                                slot == e.slot ? kEditMarkSize : 0, 0, kEditMarkSize, kEditMarkSize, 0xFFFFFFFFu, 0,
                                kEditMarkLayer, 1);
    CustomizeMenu_DrawText(kEditGridTextX, kEditGridTextY, EditText(kCustomEditTextPartList), colour, kEditTextLayer);
    CustomizeAnim_Show(e.screenParts.anims.GetAnime("CustomizeMenu_Header_1"), false);
    CustomizeAnim_Show(e.screenParts.anims.GetAnime("CustomizeMenu_Header_2"), true);
}

void DrawPaletteList() {
    CustomColourEditState& e = g_edit;
    const int32_t length = int32_t(e.palettes.size());
    for (int32_t row = 0; row < kCustomEditListRows; ++row) {
        CPaniData_Anime* band = RowCursor(row);
        CustomizeAnim_Place(band, kEditRowX, kEditRowTop + kEditRowStep * row);
        const int32_t place = e.listTop + row;
        // The place is tested before the list is read, since rows past the end of a short list
        // still have a band to set up.
        const bool entry = place < length && e.palettes[size_t(place)] == e.entryPalette;
        // The band marks the part's value only while the part list has the cursor; on the palette
        // list the moving row cursor takes over.
        CustomizeAnim_Play(band, entry && e.screen == kCustomEditPartList ? "SELECT" : "NO_SELECT");
        if (place >= length) continue;
        const int32_t palette = e.palettes[size_t(place)];
        const int32_t y = kEditRowTextTop + kEditRowStep * row;
        // Parts other than the base show a strip of swatches; the base colour shows its palette's
        // representative colours and has its number further left.
        if (e.part > 0) {
            DrawNumber(palette, kEditRowNumberX, y - 10, 0xFFFFFFFFu, CustomizeAlign::Centre);
            DrawSwatches(palette, e.part, kEditRowSwatchX, y - 8);
        } else {
            DrawNumber(palette, kEditRowBaseNumberX, y - 9, 0xFFFFFFFFu, CustomizeAlign::Centre);
            DrawChip(e.chara, palette, kEditRowChipX - 3 * kEditSmallChipWidth / 2, y - kEditSmallChipHeight / 2,
                     kEditSmallChipWidth, kEditSmallChipHeight);
        }
    }
    if (e.screen == kCustomEditPaletteList) {
        for (const char* wait : {"marubotan_naga_wait", "marubotan_mijika_wait", "marubotan_huto_wait"})
            CustomizeAnim_Show(Button(wait), false);
        CPaniData_Anime* cursor = Button("sikakubotan_syou_wait");
        // The cursor stands on the value's row counted from the top of the view: place 7 with the
        // list starting at 4 is row 3, so y is 188 + 3 * 40 = 308.
        CustomizeAnim_Place(cursor, kEditRowX, kEditRowTop + kEditRowStep * (PaletteIndex(e.currentPalette) - e.listTop));
        CustomizeAnim_Show(cursor, true);
        for (const auto& [arrow, y] : {std::pair{"syou_yaji_up", kEditArrowUpY}, std::pair{"syou_yaji_down", kEditArrowDownY}}) {
            CustomizeAnim_Place(Button(arrow), kEditRowX, y);
            CustomizeAnim_Show(Button(arrow), true);
        }
    }
}

void DrawGrid(uint32_t colour) {
    CustomColourEditState& e = g_edit;
    // Coming back from the lists puts the fighter in slot 0 again. ShowSlot accepts this during
    // the fade in because the fighter stays the same.
    if (e.changed) ShowSlot(CellChara(e.cells, e.grid), 0);
    if (CPaniData_Anime* cursor = e.cursors.anims.GetAnime("charasel_cursor")) {
        // Column 3 of row 1 gives x 128 + 3 * 52 = 284 and y 196 + 138 = 334.
        CustomizeAnim_Place(cursor, kEditGridCursorX + kEditColumnStep * e.grid.column, kEditGridCursorY + kEditGridRowStep * e.grid.row);
        const int32_t alpha =
            e.frame <= kEditHiddenUpTo ? 0 : e.frame < kCustomEditInputFrame ? (e.frame - kEditHiddenUpTo - 1) * kEditAlphaStep : 255;
        cursor->visible = alpha > 0 ? 1 : 0;
        cursor->colour = uint32_t(alpha) << 24 | 0xFFFFFFu;
    }
    CustomizeAnim_Show(e.screenParts.anims.GetAnime("CustomizeMenu_Header_1"), true);
    CustomizeAnim_Show(e.screenParts.anims.GetAnime("CustomizeMenu_Header_2"), false);
    e.cursors.anims.Draw();
    e.icons.anims.Draw();
    CustomizeMenu_DrawText(kEditGridTextX, kEditGridTextY, EditText(kCustomEditTextGrid), colour, kEditTextLayer);
}

// The slot buttons (pad buttons 5 and 4) are the ones "%L1%" and "%R1%"
// name.
void DrawKeyGuide(uint32_t colour) {
    // The guide names the buttons that work on the current screen: the part list adds the random
    // fill and the lock to the slot buttons.
    const CustomColourEditState& e = g_edit;
    char guide[512];
    const char* select = CustomizeTextOrEmpty(kEditTextSelect);
    const char* decide = CustomizeTextOrEmpty(kEditTextDecide);
    const char* back = CustomizeTextOrEmpty(kEditTextBack);
    const auto text = [](int32_t n) { return EditText(n) ? EditText(n) : ""; };
    // The button names are passed as arguments and not written in the format, where their percent
    // signs would be read as conversions.
    if (e.screen == kCustomEditGrid)
        std::snprintf(guide, sizeof guide, "%s%s %s%s %s%s", "%DPAD_ON%", select, "%OK%", decide, "%CANCEL%", back);
    else if (e.screen == kCustomEditPaletteList)
        std::snprintf(guide, sizeof guide, "%s%s %s%s %s%s %s%s%s", "%DPAD_V%", select, "%OK%", decide, "%CANCEL%", back, "%L1%",
                      "%R1%", text(kCustomEditTextSlot));
    else
        std::snprintf(guide, sizeof guide, "%s%s %s%s %s%s %s%s%s %s%s %s%s", "%DPAD_V%", select, "%OK%", decide, "%CANCEL%",
                      back, "%L1%", "%R1%", text(kCustomEditTextSlot), "%TRIANGLE%", text(kCustomEditTextRandom), "%SQUARE%",
                      text(kCustomEditTextLock));
    CustomizeMenu_DrawKeyGuide(colour, kEditGuideLayer, guide);
}

void BuildScreen() {
    CustomColourEditState& e = g_edit;
    CustomizePatterns& screen = e.screenParts;
    if (CPaniData_Anime* window = CustomizeAnim_New(screen, "Customize_Win", 3, kEditWindowLayer)) {
        window->AddLabel("WINDOW_PAL");
        PaniAnime_AddNumberedFrames("cus_palewin_%03d", window, 0, 1, 1);
        window->AddEndTag(1);
    }
    CustomizeAnim_Still(screen, "CustomizeMenu_Bg", "cus_bg000", kEditBgLayer);
    CustomizeAnim_Still(screen, "CustomizeMenu_Help", "cus_info_2line", kEditHelpLayer);
    CustomizeAnim_Still(screen, "CustomizeMenu_IP", "cus_ip000", kEditIpLayer);
    CustomizeAnim_Still(screen, "CustomizeMenu_Header_1", "cus_listbg400", kEditHeaderLayer);
    // Built hidden, because the editor opens on the grid, which uses the first header; the draw
    // functions swap the two.
    CustomizeAnim_Show(CustomizeAnim_Still(screen, "CustomizeMenu_Header_2", "cus_listbg401", kEditHeader2Layer), false);
    CustomizeAnim_Loop(screen, "CharaShadow", "cus_shadow_%03d", 0, 5, 20, kEditShadowLayer);
    // The grid cursor goes into a set of its own, which EditFrame keeps updating during fades,
    // unlike the set with the other screen pieces.
    CustomizeAnim_Loop(e.cursors, "charasel_cursor", "csel_cursor_ac_%03d", 100, 4, 20, kEditGridCursorLayer);
}

void BuildButtons() {
    CustomizePatterns& buttons = g_edit.buttons;
    // Each part's bar has four labels: resting, waiting under the cursor, and the short runs into
    // and out of the palette list. The run out jumps to the waiting loop, so PalettesFrame has to
    // start only "SUB_END".
    for (int32_t part = 0; part < kCustomEditParts; ++part) {
        CPaniData_Anime* bar = CustomizeAnim_New(buttons, EditNumbered(kPartCursorName, part).c_str(), 24, kEditPartCursorLayer, kEditPartX, kEditPartTop + kEditPartStep * part);
        if (!bar) continue;
        bar->AddLabel("NO_SELECT");
        PaniAnime_AddNumberedFrames("Rcursor352_na_%03d", bar, 300, 1, 1);
        bar->AddEndTag(1);
        bar->AddLabel("WAIT");
        PaniAnime_AddNumberedFrames("Rcursor352_ac_%03d", bar, 100, 4, 45);
        bar->AddTagJump("WAIT");
        bar->AddLabel("SUB_START");
        PaniAnime_AddNumberedFrames("Rcursor352_na_%03d", bar, 0, 4, 4);
        bar->AddEndTag(1);
        bar->AddLabel("SUB_END");
        PaniAnime_AddNumberedFrames("Rcursor352_na_%03d", bar, 200, 4, 4);
        bar->AddTagJump("WAIT");
        CustomizeAnim_Play(bar, part == 0 ? "WAIT" : "NO_SELECT");
    }
    for (int32_t row = 0; row < kCustomEditListRows; ++row) {
        CPaniData_Anime* band = CustomizeAnim_New(buttons, EditNumbered(kRowCursorName, row).c_str(), 6, kEditRowLayer, kEditRowX, kEditRowTop + kEditRowStep * row);
        if (!band) continue;
        band->AddLabel("NO_SELECT");
        PaniAnime_AddNumberedFrames("pale_cursor_na_%03d", band, 0, 1, 1);
        band->AddEndTag(1);
        band->AddLabel("SELECT");
        PaniAnime_AddNumberedFrames("pale_cursor_na_%03d", band, 100, 1, 45);
        band->AddEndTag(1);
        CustomizeAnim_Play(band, row == 0 ? "SELECT" : "NO_SELECT");
    }
    const struct {
        const char* name;
        const char* format;
        int32_t duration;
        int32_t layer;
        bool loops;
    } markers[] = {{"marubotan_naga_wait", "cursor_color00%d", 20, kEditButtonLayer, true},
                   {"marubotan_mijika_wait", "cursor_color01%d", 20, kEditButtonLayer, true},
                   {"marubotan_huto_wait", "cursor_color02%d", 20, kEditButtonLayer, true},
                   {"marubotan_naga_deside", "cursor_color10%d", 5, kEditButtonFlashLayer, false},
                   {"marubotan_mijika_deside", "cursor_color11%d", 5, kEditButtonFlashLayer, false},
                   {"syou_yaji_up", "arrow_ef0%02d", 5, kEditButtonLayer, false},
                   {"syou_yaji_down", "arrow_ef1%02d", 5, kEditButtonLayer, false}};
    // A looping marker is complete once made. The others get a "START" label to be played on
    // demand, as PalettesFrame does with the arrows. All start hidden, and the draw functions show
    // what the current screen needs.
    for (const auto& marker : markers) {
        CPaniData_Anime* anime =
            marker.loops ? CustomizeAnim_Loop(buttons, marker.name, marker.format, 0, 4, marker.duration, marker.layer)
                         : CustomizeAnim_New(buttons, marker.name, 8, marker.layer);
        if (!anime) continue;
        if (!marker.loops) {
            anime->AddLabel("START");
            PaniAnime_AddNumberedFrames(marker.format, anime, 0, 4, marker.duration);
            anime->AddEndTag(1);
        }
        CustomizeAnim_Show(anime, false);
    }
    if (CPaniData_Anime* wait = CustomizeAnim_New(buttons, "sikakubotan_syou_wait", 12, kEditWaitLayer)) {
        wait->AddLabel("START");
        PaniAnime_AddNumberedFrames("pale_cursor_ac_%03d", wait, 0, 4, 4);
        // No end tag stands before this label, so the four opening frames run straight on into the
        // waiting loop.
        wait->AddLabel("WAIT");
        PaniAnime_AddNumberedFrames("pale_cursor_ac_%03d", wait, 100, 4, 45);
        wait->AddTagJump("WAIT");
        CustomizeAnim_Show(wait, false);
    }
    if (CPaniData_Anime* decided = CustomizeAnim_New(buttons, "sikakubotan_syou_deside", 6, kEditDecidedLayer)) {
        decided->AddLabel("START");
        PaniAnime_AddNumberedFrames("pale_cursor_ac_%03d", decided, 200, 4, 8);
        decided->AddEndTag(0);
        CustomizeAnim_Show(decided, false);
    }
}

// Sets the plain values back and frees nothing, so ReleaseEdit has to run first. Cells and fighter
// start at -1, which makes the first ShowSlot with a real fighter count as a switch.
void ResetEdit() {
    CustomColourEditState& e = g_edit;
    e.screen = e.pending = kCustomEditNone;
    e.transition = e.changed = e.fresh = 0;
    e.frame = e.moveCounter = e.linePhase = 0;
    e.grid = {};
    e.slot = e.part = e.currentPalette = e.entryPalette = e.listTop = 0;
    for (auto& row : e.cells) row.fill(-1);
    e.locks.fill(0);
    e.chara = -1;
    std::fill(std::begin(e.working), std::end(e.working), 0);
    e.palettes.clear();
    e.swatchBuilds = 0;
    e.texts.text.fill(nullptr);
}

// Frees what Load and Finish made. It runs before a new editor starts, when one finishes and again
// in the destructor, so it has to bear being called on a state already released.
void ReleaseEdit() {
    CustomColourEditState& e = g_edit;
    e.screenParts.Release();
    e.cursors.Release();
    e.buttons.Release();
    e.icons.Release();
    // The texts are pointers into the table's cells, so they are dropped before the cells go.
    e.texts.text.fill(nullptr);
    e.texts.csv.cells.Release();
    e.texts.csv.file.Free();
    e.layout.clear();
    for (CCharaPalette& palette : e.charaPalettes) palette.Release();
}
}  // namespace

// Takes the filled cells of the first column in order and skips blank ones: the rows "A", blank,
// "B" give texts 0 and 1. Texts the file does not reach stay null. The pointers hold only as long
// as the table in the same object.
bool CustomColourTexts_Load(CustomColourTexts& texts, const char* path) {
    texts.text.fill(nullptr);
    if (!texts.csv.Load(path)) return false;
    size_t found = 0;
    for (uint32_t row = 0; row < texts.csv.cells.RowCount() && found < texts.text.size(); ++row) {
        const char* cell = texts.csv.cells.GetCell(0, row);
        if (cell && *cell) texts.text[found++] = cell;
    }
    return true;
}

void CustomColourEdit_FormatSlotTitle(const char* format, int32_t number, char* out, size_t size) {
    if (size == 0) return;
    // The text comes from a data file: it is a format only with a single
    // "%d" (and "%%"); anything else is shown as it stands.
    int32_t numbers = 0;
    // Set by any other conversion, including "%02d" and a percent sign at the very end. "Colour
    // %d" with 3 gives "Colour 3", while "%d of %d" is copied unchanged, as it has two numbers for
    // one argument.
    bool other = false;
    for (const char* c = format; *c; ++c) {
        if (*c != '%') continue;
        if (c[1] == '%') {
            ++c;
        } else if (c[1] == 'd') {
            ++numbers;
            ++c;
        } else {
            other = true;
        }
    }
    if (numbers == 1 && !other)
        std::snprintf(out, size, format, number);
    else
        std::snprintf(out, size, "%s", format);
}

// An empty list, given for a character not in the table, is what makes the random fill and the
// palette list's moves do nothing. Otherwise the values run from 0 without gaps.
std::vector<int32_t> CustomColourEdit_PaletteList(int32_t chara) {
    std::vector<int32_t> palettes;
    if (LiveChara(chara) < 0) return palettes;
    for (int32_t palette = 0; palette < kCustomEditPaletteMax; ++palette) palettes.push_back(palette);
    return palettes;
}

// Puts the place on the last row of the view, or leaves the list at its start if it fits there.
// With ten rows, place 12 gives top 3 and place 4 gives top 0.
int32_t CustomPaletteCursor_TopFor(int32_t index) { return std::max(0, index - (kCustomEditListRows - 1)); }

// Moves the cursor by one and scrolls only when it leaves the view. With ten rows and 65 entries,
// down from place 9 with top 0 gives place 10 with top 1; up from place 0 wraps to place 64 with
// top 55; down from place 64 goes back to 0 and 0.
CustomPaletteCursor CustomPaletteCursor_Step(CustomPaletteCursor from, int32_t step, int32_t length) {
    if (length <= 0) return {};
    CustomPaletteCursor to = from;
    if (step < 0) {
        if (to.top >= from.index) --to.top;
        if (--to.index < 0) {
            to.index = length - 1;
            to.top = std::max(0, length - kCustomEditListRows);
        }
    } else {
        if (from.index - to.top > kCustomEditListRows - 2) ++to.top;
        if (++to.index >= length) to = {};
    }
    // Keeps the top inside the list even if the cursor passed in did not match its view.
    to.top = std::clamp(to.top, 0, std::max(0, length - 1));
    return to;
}

// Left and right wrap within the row's filled cells; up and down keep the column and wrap over the
// rows. The result is a filled cell or the start cell, provided the start is filled.
CustomGridCell CustomGrid_Move(const CustomGridCells& cells, CustomGridCell from, int32_t direction) {
    CustomGridCell to = from;
    if (direction == 4 || direction == 6) {
        const int32_t length = RowLength(cells, from.row);
        if (length > 0) to.column = (from.column + (direction == 6 ? 1 : length - 1)) % length;
        return to;
    }
    if (direction != 2 && direction != 8) return to;
    to.row = (from.row + (direction == 2 ? 1 : kCustomEditGridRows - 1)) % kCustomEditGridRows;
    if (CellChara(cells, to) >= 0) return to;
    // An empty cell: the column's lowest filled row after up, its highest
    // after down.
    for (int32_t i = 0; i < kCustomEditGridRows; ++i) {
        // Suppose three rows with only the first two filled in this column. Up from row 0 lands on
        // the empty row 2, and the search from the bottom finds row 1; down from row 1 also lands
        // on row 2, and the search from the top finds row 0.
        const int32_t row = direction == 8 ? kCustomEditGridRows - 1 - i : i;
        if (cells[size_t(row)][size_t(from.column)] >= 0) return {from.column, row};
    }
    return from;
}

// Gives each unlocked part a value from the list, drawn on its own, so parts may get the same one.
// The generator is passed in, and locked parts use up no draw.
void CustomColourEdit_FillRandom(int32_t values[kColourParts], const std::array<uint8_t, kCustomEditParts>& locks,
                                 const std::vector<int32_t>& palettes, int32_t (*draw)(int32_t range)) {
    if (palettes.empty()) return;
    for (int32_t part = 0; part < kCustomEditParts; ++part)
        if (!locks[size_t(part)]) {
            // The draw is held to the list's places, so a generator that returns its range or a
            // negative number can't read outside the list.
            const int32_t pick = std::clamp(draw(int32_t(palettes.size())), 0, int32_t(palettes.size()) - 1);
            values[part] = palettes[size_t(pick)];
        }
}

// Copies the whole store, every fighter and slot, into the player's record. The record is reported
// as changed last, when both copies are complete.
void CustomColorEdit_SaveAll() {
    PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    const CustomColourTable& store = CustomColorStore();
    std::copy(store.begin(), store.end(), local.block.begin() + prb::kCustomColours);
    // The colour-edit table's working copy follows, so a later pack of it
    // writes what the player made.
    for (size_t i = 0; i < kColorEditTableBytes; ++i) g_ColorEditWork[i] = store[i];
    PlayerResult_Changed(local);
}

CustomColourEditState& CustomColourEdit_State() { return g_edit; }

CCustomizeMenuColorCSel::CCustomizeMenuColorCSel() {
    // Whatever an earlier editor left is freed before the values are reset, and the preview starts
    // empty.
    ReleaseEdit();
    ResetEdit();
    ColorPreview_Reset();
}

CCustomizeMenuColorCSel::~CCustomizeMenuColorCSel() {
    // Leaving in the middle (a forced return to the title): what the editor
    // loaded goes; no more of its frames run, so no key pressed then starts
    // a fade or stores a colour on the way out.
    ReleaseEdit();
    ColorPreview_Reset();
}

void CCustomizeMenuColorCSel::Load() {
    CustomColourEditState& e = g_edit;
    const std::vector<int32_t>& order = g_BtlCharaTable.order;
    // Fighters fill the grid row by row in table order; those past the last cell are left out, and
    // unused cells stay -1.
    for (int32_t k = 0; k < kEditGridCells && k < int32_t(order.size()); ++k) {
        const int32_t chara = order[size_t(k)];
        e.cells[size_t(k / kCustomEditGridColumns)][size_t(k % kCustomEditGridColumns)] = chara;
        // A character without a name keeps its cell but loads no palettes, and GridFrame refuses
        // to open it.
        if (const char* name = BtlCharaTbl_GetNameShort(chara)) {
            const std::string path = CharaData_MakePath(name) + "/" + name + ".pal";
            e.charaPalettes[size_t(k)].LoadFile(path.c_str(), 0);
        }
    }
    e.screenParts.Read(kCustomizeScreenPatterns);
    e.cursors.Read(kCustomizeCursorPatterns);
    // The same pattern file is read twice, because the grid cursor and the buttons are separate
    // sets that are updated and drawn at different times.
    e.buttons.Read(kCustomizeCursorPatterns);
    e.icons.Read(kCustomizeIconPatterns);
    e.layout = CustomizeIcons_ReadLayout(kCustomizeIconLayout);
    CustomColourTexts_Load(e.texts, kEditTextPath);
    // Set last and with release order, so a thread that reads it with acquire order and sees 1
    // also sees all that was loaded above.
    loaded.store(1, std::memory_order_release);
}

// Completes what Load read. The patterns have to be adopted before animations are built on them,
// and the preview needs the custom table before ShowSlot selects a colour from it.
void CCustomizeMenuColorCSel::Finish() {
    CustomColourEditState& e = g_edit;
    e.screenParts.Adopt();
    e.cursors.Adopt();
    e.buttons.Adopt();
    e.icons.Adopt();
    BuildScreen();
    BuildButtons();
    CustomizeIcons_Build(e.icons, e.layout);
    ColorPreview_SetCustomTable(&CustomColorStore());
    // The editor starts on the grid before the scene fades it in, so the
    // fade shows the grid and the first fighter.
    stage_ = 2;
    e.screen = kCustomEditGrid;
    e.linePhase = 0;
    ShowSlot(CellChara(e.cells, e.grid), 0);
}

void CCustomizeMenuColorCSel::Step() { ColorPreview_StepAlpha(); }

// Once the editor has finished, its patterns are released here and the scene is sent to the top
// menu. The screen stays at finished, which is what keeps a later Draw from using them.
int32_t CCustomizeMenuColorCSel::Update() {
    if (stage_ != 2 || !EditFrame()) return kCustomizeStay;
    ReleaseEdit();
    Kdx6Draw_CacheClear();
    ColorPreview_Reset();
    return kCustomizeTop;
}

void CCustomizeMenuColorCSel::Draw(uint32_t colour, int32_t) {
    CustomColourEditState& e = g_edit;
    if (stage_ != 2 || e.screen == kCustomEditFinished) return;
    if (e.screen == kCustomEditGrid) {
        DrawGrid(colour);
    } else if (e.screen == kCustomEditPartList || e.screen == kCustomEditPaletteList) {
        // The part list goes first: on its first draw it builds the swatches and sets the scroll
        // place that the palette list reads. The buttons follow, once both have placed and shown
        // them.
        DrawPartList(colour);
        DrawPaletteList();
        e.buttons.anims.Draw();
    }
    CPaniData_Anime* window = e.screenParts.anims.GetAnime("Customize_Win");
    // Set before the screen pieces are drawn, as are the headers in the functions above, so a
    // switch shows the right pieces on its first frame.
    CustomizeAnim_Show(window, e.screen != kCustomEditGrid);
    e.screenParts.anims.Draw();
    ColorPreview_Draw();
    CustomizeMenu_DrawBalance(colour, kEditBalanceLayer);
    DrawKeyGuide(colour);
}

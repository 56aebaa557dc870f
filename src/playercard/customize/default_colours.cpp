/*
 * Runs the two screens that set a fighter's default colour: a grid that picks the fighter and a
 * list that picks the colour. In both, Load reads files and ends by raising loaded, Finish builds
 * animations and sets up the preview, Step advances the animations, and Update reads the pad and
 * returns the screen to go to next. The screens hand over through two globals: CustomizeColorChara
 * names the fighter, and DefaultColorGridState keeps the grid's cursor and whether its intro is
 * skipped. The chosen colour itself lives in the local player record, which both screens read
 * again whenever they need it.
 */
#include "playercard/customize/default_colours.h"

#include <algorithm>
#include <cstdio>

#include "battle/hud/color_bar.h"
#include "battle/records/chara_table.h"
#include "flow/color_preview.h"
#include "gfx/draw_list.h"
#include "input/pad_state.h"
#include "playercard/customize/chara_icons.h"
#include "playercard/customize/customize_texts.h"
#include "playercard/record/player_result.h"
#include "scene/sys_window.h"
#include "sprite/color_edit_data.h"

int32_t CustomizeColorChara = 0;
DefaultColourGridState DefaultColorGridState;

namespace {
// The grid has 3 rows of 10, so 28 fighters leave the last two places of the bottom row empty; the
// move rules below exist for such gaps.
constexpr int32_t kColoursGridCharas = 28;
constexpr int32_t kColoursCursorX = 128, kColoursCursorY = 196, kColoursColumnStep = 52, kColoursRowStep = 138;
constexpr int32_t kColoursHiddenUpTo = 54, kColoursAlphaStep = 51;
constexpr int32_t kColoursSkipFrames = 30;
// Layers: the screen's pieces over the scene's backdrop, the icons and the
// cursor over them, the texts on top.
constexpr int32_t kColoursBgLayer = 11, kColoursHelpLayer = 15, kColoursIpLayer = 16, kColoursShadowLayer = 17, kColoursHeaderLayer = 19;
constexpr int32_t kColoursIconLayer = 30, kColoursCursorLayer = 31, kColoursTextLayer = 37, kColoursBalanceLayer = 20;
constexpr int32_t kColoursGuideLayer = 36;
constexpr int32_t kColoursCaptionX = 190, kColoursCaptionY = 584;
// The colour list: its cells in the view, the view on the screen, the band
// the cursor's cell stays in while the view scrolls, and the clip.
constexpr int32_t kColoursCellLeft = 24, kColoursCellWidth = 100, kColoursCellHeight = 170, kColoursCellsPerRow = 5;
constexpr int32_t kColoursThumbWidth = 96, kColoursThumbHeight = 168, kColoursSheetCells = 15;
constexpr int32_t kColoursViewX = 86, kColoursViewY = 98;
constexpr int32_t kColoursBandLeft = 0, kColoursBandRight = 960, kColoursBandTop = 48, kColoursBandBottom = 256;
constexpr int32_t kColoursClipLeft = 0, kColoursClipTop = 72, kColoursClipRight = 1280, kColoursClipBottom = 608;
constexpr int32_t kColoursGlideFrames = 4, kColoursSettleSteps = 10;
constexpr int32_t kColoursListCursorX = 48, kColoursListCursorY = 80;
constexpr int32_t kColoursFrameSourceX = 96, kColoursDefaultFrameSourceX = 192, kColoursCustomSourceY = 170;
constexpr int32_t kColoursLineX = 190, kColoursLine1Y = 624, kColoursLine2Y = 648;
// The bar's extra is added to the distance between the first and last row to give the content
// height. With 47 colours the last row starts at 9 x 170 = 1530, so the bar is told 1754 against
// 584 visible.
constexpr int32_t kColoursBarX = 680, kColoursBarY = 110, kColoursBarHeight = 464, kColoursBarVisible = 584, kColoursBarExtra = 224;
constexpr int32_t kColoursCellLayer = 24, kColoursThumbLayer = 25, kColoursListCursorLayer = 27, kColoursListTextLayer = 37, kColoursBarLayer = 38;
constexpr uint32_t kColoursPromptColour = 0xFFFFE800u;
constexpr const char* kColoursSelectPatterns = "./grpdat/CSel/csel00.pat";
constexpr const char* kColoursThumbFormat = "grpdat/Customize/color_thum/color_thum_chr%03d_%02d";
constexpr const char* kColoursThumbBase = "grpdat/Customize/color_thum/color_thum_base00";
// Rows of the scene's text table.
enum ColourMenuText : int32_t {
    kColoursTextUse = 50,
    kColoursTextIsDefault = 53,
    kColoursTextSelect = 55,
    kColoursTextDecide = 56,
    kColoursTextBack = 57,
    kColoursTextChoose = 58,
    kColoursTextGridCaption = 103,
    kColoursTextCustom = 104,
};

// The key guide of both screens: the pad in four directions, decide named
// by the row, back.
void DrawColourGuide(uint32_t colour, int32_t decideRow) {
    char guide[256];
    // The key marks contain percent signs, so they go in as arguments; inside the format string
    // they would be read as conversions.
    std::snprintf(guide, sizeof guide, "%s%s %s%s %s%s", "%DPAD_ON%", CustomizeTextOrEmpty(kColoursTextSelect), "%OK%",
                  CustomizeTextOrEmpty(decideRow), "%CANCEL%", CustomizeTextOrEmpty(kColoursTextBack));
    CustomizeMenu_DrawKeyGuide(colour, kColoursGuideLayer, guide);
}

// Tests only the place number, so column and row must already lie inside the grid. With 28
// entries, column 7 of row 2 is place 27 and filled, while column 8 is place 28 and empty.
bool IsGridEntry(int32_t column, int32_t row, int32_t entries) { return row * kDefaultColourColumns + column < entries; }

bool IsLiveFighter(int32_t chara) { return BtlCharaTbl_GetNameShort(chara) != nullptr; }

int32_t FighterDefaultColour(int32_t chara) { return PlayerResult_GetDefaultColour(PlayerResult_GetLocalRecord(), chara); }

// The menus' screen pieces over the customize patterns, and the preview's
// shadow; the header and help box each menu names.
void BuildColourScreen(CustomizePatterns& screen, const char* help) {
    CustomizeAnim_Still(screen, "CustomizeMenu_Bg", "cus_bg000", kColoursBgLayer);
    CustomizeAnim_Still(screen, "CustomizeMenu_Help", help, kColoursHelpLayer);
    CustomizeAnim_Still(screen, "CustomizeMenu_Header", "cus_listbg300", kColoursHeaderLayer);
    CustomizeAnim_Still(screen, "CustomizeMenu_IP", "cus_ip000", kColoursIpLayer);
    CustomizeAnim_Loop(screen, "CharaShadow", "cus_shadow_%03d", 0, 5, 20, kColoursShadowLayer);
}
}  // namespace

// Moves one step on one axis, wraps at the edge, then deals with an empty place. With 28 entries,
// down from column 8 of row 1 meets place 28, which is empty, and goes to row 0; left from column
// 0 of row 2 wraps to column 9 and walks back over 9 and 8 to column 7.
DefaultColourCell DefaultColourGrid_Move(DefaultColourCell from, int32_t direction, int32_t entries) {
    DefaultColourCell to = from;
    if (direction != 2 && direction != 4 && direction != 6 && direction != 8) return to;
    // Down and up move the row, right and left the column, round the grid.
    const bool vertical = direction == 2 || direction == 8;
    const int32_t step = direction == 2 || direction == 6 ? 1 : -1;
    const int32_t size = vertical ? kDefaultColourRows : kDefaultColourColumns;
    // A reference into the result, so each change of place is at once seen by the IsGridEntry
    // tests, which read both coordinates.
    int32_t& place = vertical ? to.row : to.column;
    const auto wrap = [size](int32_t v) { return v < 0 ? size - 1 : v >= size ? 0 : v; };
    place = wrap(place + step);
    if (step > 0) {
        // Going forward, the filled places of a line are followed by nothing but empty ones, so
        // the first empty place means the line's end and the cursor restarts at 0.
        if (!IsGridEntry(to.column, to.row, entries)) place = 0;
    } else {
        // The number of tries is limited to the line's length, so the loop ends even when the
        // whole line is empty, as with no entries at all.
        for (int32_t tries = 0; tries < size && !IsGridEntry(to.column, to.row, entries); ++tries) place = wrap(place - 1);
    }
    return to;
}

int32_t DefaultColourGrid_CursorAlpha(int32_t frame) {
    if (frame <= kColoursHiddenUpTo) return 0;
    // Frame 55 still gives 0, frame 56 gives 51 and frame 59 gives 204; the next step of 51 would
    // be the 255 returned from the input frame on.
    if (frame < kDefaultColourInputFrame) return (frame - (kColoursHiddenUpTo + 1)) * kColoursAlphaStep;
    return 255;
}

std::string ColourMenu_Caption(const ColourMenuItem& item) {
    char line[96];
    // Custom colours are numbered from the last stock colour, so the first one reads 1. A preset
    // without a name passes an empty string, since a null pointer must not reach %s; a line longer
    // than the buffer is cut.
    if (item.colour >= kColorEditCustomFirst)
        std::snprintf(line, sizeof line, "%s %d", CustomizeTextOrEmpty(kColoursTextCustom),
                      item.colour - kColorEditStockLast);
    else
        std::snprintf(line, sizeof line, "%03d %s", item.colour + 1, item.name ? item.name : "");
    return line;
}

CCustomizeMenuDefaultColorCSel::CCustomizeMenuDefaultColorCSel() {
    // Starting the count at the input frame makes the first Update read the pad and the first Draw
    // show an opaque cursor.
    if (DefaultColorGridState.skipIntro) frame_ = kDefaultColourInputFrame;
}

CCustomizeMenuDefaultColorCSel::~CCustomizeMenuDefaultColorCSel() { ColorPreview_Reset(); }

void CCustomizeMenuDefaultColorCSel::Load() {
    // Takes the smaller of the order list's length and 28, so CharaAt can index the order list
    // with any place below entries_. The list must not get shorter while this screen lives.
    entries_ = std::min(int32_t(g_BtlCharaTable.order.size()), kColoursGridCharas);
    screen_.Read(kCustomizeScreenPatterns);
    cursors_.Read(kCustomizeCursorPatterns);
    icons_.Read(kCustomizeIconPatterns);
    layout_ = CustomizeIcons_ReadLayout(kCustomizeIconLayout);
    // Stored last and with release order: a thread that sees the flag through an acquire load also
    // sees everything read above.
    loaded.store(1, std::memory_order_release);
}

void CCustomizeMenuDefaultColorCSel::Finish() {
    // The pattern sets are adopted before any animation is built from them.
    screen_.Adopt();
    cursors_.Adopt();
    icons_.Adopt();
    BuildColourScreen(screen_, "cus_info_4line");
    CustomizeAnim_Loop(cursors_, "charasel_cursor", "csel_cursor_ac_%03d", 100, 4, 20, kColoursCursorLayer);
    CustomizeIcons_Build(icons_, layout_);
    // Coming back from the colour list, the icon animations are run 30 updates ahead here, so that
    // the grid does not play its opening again.
    if (DefaultColorGridState.skipIntro)
        for (int32_t frame = 0; frame < kColoursSkipFrames; ++frame) icons_.anims.Update();
    // The custom table is in place before ShowChara sets a colour, because a fighter's default may
    // be one of the custom colours.
    ColorPreview_SetCustomTable(&CustomColorStore());
    ColorPreview_Reset();
    ShowChara(CustomizeColorChara);
}

// Turns a cell into a place and looks it up in the order list; column 3 of row 1 is place 13. The
// result is a character number, which need not equal the place.
int32_t CCustomizeMenuDefaultColorCSel::CharaAt(DefaultColourCell cell) const {
    const int32_t place = cell.row * kDefaultColourColumns + cell.column;
    return place < entries_ ? g_BtlCharaTable.order[size_t(place)] : -1;
}

void CCustomizeMenuDefaultColorCSel::ShowChara(int32_t chara) {
    ColorPreview_SetChara(chara);
    ColorPreview_SetColor(FighterDefaultColour(chara));
}

void CCustomizeMenuDefaultColorCSel::Step() {
    // The preview fades in once its fighter has loaded.
    ColorPreview_StepAlpha();
    screen_.anims.Update();
    cursors_.anims.Update();
    icons_.anims.Update();
}

int32_t CCustomizeMenuDefaultColorCSel::Update() {
    // Counted before the test: from a count of 0 the first 59 calls return early and the 60th is
    // the first to read the pad.
    ++frame_;
    if (frame_ < kDefaultColourInputFrame) return kCustomizeStay;
    PadState view;
    PadState_GetAnyPad(view);
    DefaultColourGridState& grid = DefaultColorGridState;
    const DefaultColourCell from{grid.column, grid.row};
    const DefaultColourCell to = DefaultColourGrid_Move(from, view.dir.newDir, entries_);
    // A cell without a fighter of the table's first 28 is refused: the
    // cursor stays, silent.
    const int32_t target = to == from ? -1 : CharaAt(to);
    // entries_ limits the place, while this limits the character number found there, which the
    // order list is free to make 28 or more.
    if (target >= 0 && target < kColoursGridCharas) {
        grid.column = to.column;
        grid.row = to.row;
        CustomizeColorChara = target;
        Customize_Cue(kCustomizeCueMove);
        ShowChara(target);
        // An accepted move ends the frame, so a decide pressed together with a direction is not
        // looked at.
        return kCustomizeStay;
    }
    // Reached only when no move was accepted, so the cursor still stands on the cell in from.
    if (PadState_CheckDecide(view, kPadTestPressed)) {
        const int32_t chara = CharaAt(from);
        // An empty cell, or a character without a short name, gets the back cue and the screen
        // stays.
        if (chara >= 0 && IsLiveFighter(chara)) {
            Customize_Cue(kCustomizeCueDecide);
            CustomizeColorChara = chara;
            grid.skipIntro = 1;
            return kCustomizeColourList;
        }
        Customize_Cue(kCustomizeCueBack);
    } else if (PadState_CheckCancel(view, kPadTestPressed)) {
        Customize_Cue(kCustomizeCueBack);
        // Clearing the flag makes the intro play when the grid is next opened from the top menu.
        // The cursor's column and row are left as they are.
        grid.skipIntro = 0;
        return kCustomizeTop;
    }
    return kCustomizeStay;
}

void CCustomizeMenuDefaultColorCSel::Draw(uint32_t colour, int32_t) {
    if (CPaniData_Anime* cursor = cursors_.anims.GetAnime("charasel_cursor")) {
        // The position is worked out anew in each draw from the shared grid state: column 3 of row
        // 1 gives x 128 + 156 = 284 and y 196 + 138 = 334.
        CustomizeAnim_Place(cursor, kColoursCursorX + kColoursColumnStep * DefaultColorGridState.column,
                            kColoursCursorY + kColoursRowStep * DefaultColorGridState.row);
        const int32_t alpha = DefaultColourGrid_CursorAlpha(frame_);
        // The alpha goes into the top byte over plain white. At alpha 0, which includes frame 55,
        // the cursor is hidden altogether.
        cursor->visible = alpha > 0 ? 1 : 0;
        cursor->colour = uint32_t(alpha) << 24 | 0xFFFFFFu;
    }
    cursors_.anims.Draw();
    screen_.anims.Draw();
    icons_.anims.Draw();
    ColorPreview_Draw();
    DrawColourGuide(colour, kColoursTextDecide);
    CustomizeMenu_DrawBalance(colour, kColoursBalanceLayer);
    CustomizeMenu_DrawText(kColoursCaptionX, kColoursCaptionY, CustomizeText(kColoursTextGridCaption), colour, kColoursTextLayer);
}

CCustomizeMenuColor::~CCustomizeMenuColor() { ColorPreview_Reset(); }

void CCustomizeMenuColor::Load() {
    // The fighter is copied once, and the rest of this screen uses the copy. One without a short
    // name leaves items_ empty; the other methods test for that before they touch the selected
    // item.
    chara_ = CustomizeColorChara;
    if (IsLiveFighter(chara_)) {
        for (int32_t colour = 0; colour < kDefaultColourListColours; ++colour) {
            ColourMenuItem item;
            item.colour = item.value = colour;
            const BtlColorBarEntry* bar = BtlColorBar_Get(g_BtlColorBars, chara_, colour);
            // The item keeps the pointer and not a copy of the text, so the colour bar's names
            // must outlive this list.
            item.name = bar && bar->valid ? bar->name : nullptr;
            if (colour < kColorEditCustomFirst) {
                // A sheet holds 15 thumbnails, five to a row. Colour 37 is on sheet 2 as its cell
                // 7, which is column 2 of row 1, so its source is x 192, y 168.
                item.sheet = colour / kColoursSheetCells;
                item.sourceX = kColoursThumbWidth * (colour % kColoursSheetCells % kColoursCellsPerRow);
                item.sourceY = kColoursThumbHeight * (colour % kColoursSheetCells / kColoursCellsPerRow);
            } else {
                // Custom colours keep sheet at -1 and lie in one row of the base picture; the
                // third of them is at x 192, y 170.
                item.sourceX = kColoursThumbWidth * (colour - kColorEditCustomFirst);
                item.sourceY = kColoursCustomSourceY;
            }
            items_.push_back(item);
        }
    }
    for (size_t sheet = 0; sheet < sheets_.size() && !items_.empty(); ++sheet) {
        // Looked at between sheets so that a closing screen does not wait for the remaining ones
        // to decode. Only this loop is left: the steps below still run and loaded is still raised.
        if (closing.load(std::memory_order_acquire)) break;
        char path[96];
        std::snprintf(path, sizeof path, kColoursThumbFormat, chara_, int32_t(sheet));
        sheets_[sheet].Decode(path);
    }
    list_.Create(std::max<int32_t>(1, int32_t(items_.size())));
    // Cells are added in the order of items_, so one index serves both lists; the drawing and
    // ListStep rely on this. Index 7 is column 2 of row 1, at x 224, y 170.
    for (size_t i = 0; i < items_.size(); ++i)
        list_.Add(kColoursCellLeft + kColoursCellWidth * int32_t(i % kColoursCellsPerRow), kColoursCellHeight * int32_t(i / kColoursCellsPerRow), 1,
                  int32_t(i));
    base_.Decode(kColoursThumbBase);
    screen_.Read(kCustomizeScreenPatterns);
    cursors_.Read(kCustomizeCursorPatterns);
    select_.Read(kColoursSelectPatterns);
    loaded.store(1, std::memory_order_release);
}

void CCustomizeMenuColor::Finish() {
    for (CustomizePicture& sheet : sheets_) sheet.Make();
    base_.Make();
    screen_.Adopt();
    cursors_.Adopt();
    select_.Adopt();
    BuildColourScreen(screen_, "cus_info_2line");
    CustomizeAnim_Loop(cursors_, "default_cursor", "color_cursor_ac_%03d", 100, 4, 20, kColoursListCursorLayer);
    ColorPreview_SetCustomTable(&CustomColorStore());
    ColorPreview_Reset();
    ColorPreview_SetChara(chara_);
    // The cursor starts on the default colour, the view scrolled to it.
    const int32_t current = FighterDefaultColour(chara_);
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].colour == current) {
            list_.selected = int32_t(i);
            break;
        }
    // The first pass places the cursor and starts the scroll towards its cell; the others use up
    // the 4-frame slides, so the list opens at rest.
    for (int32_t step = 0; step < kColoursSettleSteps; ++step) ListStep();
    // Set last, since Update reads no input until the list has been built and settled.
    built_ = true;
}

// Reacts to a changed selection by starting the cursor's slide, recolouring the preview and
// letting the view follow. Comparing with lastCursor_ keeps the slides from being restarted in
// each frame; its first value, -1, matches no index and so forces the first pass.
void CCustomizeMenuColor::ListStep() {
    if (!items_.empty() && list_.selected != lastCursor_) {
        const MenuItem& cell = list_.items[size_t(list_.selected)];
        // On the first pass the cursor is put straight on its cell, so it does not slide in from
        // elsewhere.
        if (lastCursor_ < 0) glide_.Place(cell.x, cell.y);
        glide_.Start(cell.x, cell.y, kColoursGlideFrames);
        ColorPreview_SetColor(items_[size_t(list_.selected)].value);
        CustomizeView_Follow(scroll_, cell.x, cell.y, list_.selected % kColoursCellsPerRow == 0,
                             list_.selected < kColoursCellsPerRow,
                             {kColoursBandLeft, kColoursBandRight, kColoursBandTop, kColoursBandBottom}, kColoursGlideFrames);
        lastCursor_ = list_.selected;
    }
    // Advanced on each call, changed selection or not, because a slide runs on for several frames
    // after the move that started it.
    glide_.Advance();
    scroll_.Advance();
}

void CCustomizeMenuColor::Step() {
    // The preview fades in once its fighter has loaded.
    ColorPreview_StepAlpha();
    screen_.anims.Update();
    cursors_.anims.Update();
}

int32_t CCustomizeMenuColor::Update() {
    // Input waits for the cursor's slide to end, so a press during it is not acted on. The view's
    // own slide is not waited for.
    if (built_ && !glide_.Moving()) {
        PadState view;
        PadState_GetAnyPad(view);
        const uint8_t dir = view.dir.newDir;
        if (PadState_CheckDecide(view, kPadTestPressed)) {
            if (!items_.empty()) {
                // Writes to the local record and stays on this screen. The drawing code reads the
                // default back from the record in each frame, so the frame and the text lines
                // follow it without further work here.
                PlayerResult_SetDefaultColour(PlayerResult_GetLocalRecord(), chara_,
                                              items_[size_t(list_.selected)].value);
                Customize_Cue(kCustomizeCueDecide);
            }
        } else if (PadState_CheckCancel(view, kPadTestPressed)) {
            Customize_Cue(kCustomizeCueBack);
            return kCustomizeDefaultColourCharas;
        } else if (dir == 8 || dir == 2 || dir == 4 || dir == 6) {
            Customize_Cue(kCustomizeCueMove);
            list_.Move(dir == 8 ? kMenuMoveUp : dir == 2 ? kMenuMoveDown : dir == 4 ? kMenuMoveLeft : kMenuMoveRight);
        }
    }
    ListStep();
    return kCustomizeStay;
}

void CCustomizeMenuColor::DrawItems(uint32_t colour) {
    const int32_t current = FighterDefaultColour(chara_);
    // The alpha is forced to full, so the cells stay opaque whatever alpha the caller's colour
    // has, unlike the texts drawn with that colour.
    const uint32_t tint = colour | 0xFF000000u;
    for (size_t i = 0; i < items_.size(); ++i) {
        const ColourMenuItem& item = items_[i];
        const MenuItem& cell = list_.items[i];
        const int32_t x = kColoursViewX + cell.x - scroll_.x, y = kColoursViewY + cell.y - scroll_.y;
        // Leaves out cells wholly outside the clip: at y -97 a cell ends at 71, above 72, and is
        // skipped. Cells partly inside are cut by the clipped draw.
        if (y + kColoursThumbHeight < kColoursClipTop || y > kColoursClipBottom) continue;
        if (base_.texture)
            DrawList_AddTexRectClipped(base_.texture, x, y, kColoursThumbWidth, kColoursThumbHeight,
                                       item.colour == current ? kColoursDefaultFrameSourceX : kColoursFrameSourceX, 0, kColoursThumbWidth,
                                       kColoursThumbHeight, tint, kColoursCellLayer, kColoursClipLeft, kColoursClipTop, kColoursClipRight,
                                       kColoursClipBottom);
        // Sheet -1 must be tested before it is used as an index; such an item takes its thumbnail
        // from the base picture, which also supplies the frames.
        const DxTexHandle thumb = item.sheet >= 0 ? sheets_[size_t(item.sheet)].texture : base_.texture;
        if (thumb)
            DrawList_AddTexRectClipped(thumb, x, y, kColoursThumbWidth, kColoursThumbHeight, item.sourceX, item.sourceY, kColoursThumbWidth,
                                       kColoursThumbHeight, tint, kColoursThumbLayer, kColoursClipLeft, kColoursClipTop, kColoursClipRight,
                                       kColoursClipBottom);
    }
}

void CCustomizeMenuColor::DrawLines(uint32_t colour) {
    // Needs at least one item, as the selection is used as an index without a test; Draw calls
    // this only when items_ is not empty.
    const ColourMenuItem& item = items_[size_t(list_.selected)];
    const std::string line = ColourMenu_Caption(item);
    CustomizeMenu_DrawText(kColoursLineX, kColoursLine1Y, line.c_str(), colour, kColoursListTextLayer);
    const bool isDefault = item.colour == FighterDefaultColour(chara_);
    CustomizeMenu_DrawText(kColoursLineX, kColoursLine2Y, CustomizeText(isDefault ? kColoursTextIsDefault : kColoursTextUse),
                           isDefault ? colour : kColoursPromptColour, kColoursListTextLayer);
}

void CCustomizeMenuColor::Draw(uint32_t colour, int32_t) {
    CustomizeMenu_DrawBalance(colour, kColoursBalanceLayer);
    if (CPaniData_Anime* cursor = cursors_.anims.GetAnime("default_cursor"))
        CustomizeAnim_Place(cursor, kColoursViewX + glide_.x - scroll_.x + kColoursListCursorX,
                            kColoursViewY + glide_.y - scroll_.y + kColoursListCursorY);
    screen_.anims.Draw();
    if (!items_.empty()) cursors_.anims.Draw();
    DrawItems(colour);
    ColorPreview_Draw();
    if (!items_.empty()) {
        DrawLines(colour);
        const int32_t lastRow = list_.items.back().y, firstRow = list_.items.front().y;
        SysWin_DrawScrollBar(kColoursBarX, kColoursBarY, scroll_.y, kColoursBarVisible, lastRow - firstRow + kColoursBarExtra, 0, kColoursBarHeight, 255,
                             0, kColoursBarLayer);
    }
    DrawColourGuide(colour, kColoursTextChoose);
}

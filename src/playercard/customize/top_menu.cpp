/*
 * Runs a two-level menu: a column of main items and, beside some of them, a list of sub-items laid
 * out by a CSV file. Load reads the files and sets the loaded flag last; Finish then makes the
 * textures, builds the animations and restores the saved level. From then on Update turns pad
 * input into cursor moves or a result, Step advances the animations, and Draw shows the lists and
 * moves the fade counters on. The three globals carry the player's position from one menu object
 * to the next.
 */
#include "playercard/customize/top_menu.h"

#include <algorithm>
#include <cstdio>

#include "gfx/draw_list.h"
#include "input/pad_state.h"
#include "playercard/customize/customize_layout.h"
#include "sprite/pani_anime_build.h"

int32_t CustomizeTopCursor = 0;
int32_t CustomizeSubCursor = 0;
int32_t CustomizeTopLevel = -1;

namespace {
constexpr const char* kMenuTextPath = "System/str_jp/CustomizeMenuText.csv";
constexpr const char* kLabelsPath = "./grpdat/Customize/customize_list00";
constexpr const char* kArrowPath = "./grpdat/Customize/submenu_arrow";
constexpr int32_t kLabelX = 120, kBackLabelX = 48, kLabelTop = 96, kRowStep = 40;
constexpr int32_t kStripWidth = 512, kStripHeight = 32, kSubStripRow = 4;
// Cursor heights start at 112, the middle of the first label strip, which begins at 96 and is 32
// high. Both use kRowStep, so cursor and label stay level on each row.
constexpr int32_t kLeftCursorTop = 112;
constexpr int32_t kRightCursorX = 404, kBackingX = 394, kSubLabelX = 426;
constexpr int32_t kArrowX = 334, kArrowRestX = 344, kArrowSize = 32;
constexpr int32_t kListLayer = 37;
// Five steps of 51 make exactly 255, so a counter that stops at kFadeSteps ends on full or zero
// alpha. Change one of these values and the other must follow.
constexpr int32_t kFadeSteps = 5, kAlphaStep = 51, kRestFrames = 6, kSettleFrames = 12;
constexpr int32_t kMainBack = 3, kMainCharacter = 2;
// What each sub-item code opens.
constexpr int32_t kCodeKinds[] = {kCustomizeCardParts, kCustomizeCardTexts, kCustomizeDefaultColourCharas,
                                  kCustomizeCustomColours};

int32_t LabelX(int32_t item) { return item == kMainBack ? kBackLabelX : kLabelX; }
int32_t RowY(int32_t row) { return kLabelTop + kRowStep * row; }
int32_t CursorY(int32_t row) { return kLeftCursorTop + kRowStep * row; }
// Alpha sits in the top byte above white, so 51 gives 0x33FFFFFF. The clamp keeps the value within
// that byte.
uint32_t White(int32_t alpha) { return uint32_t(std::clamp(alpha, 0, 255)) << 24 | 0xFFFFFFu; }

CPaniData_Anime* Anime(const CustomizePatterns& patterns, const char* name) { return patterns.anims.GetAnime(name); }

CPaniData_Anime* Backing(const CustomizePatterns& cursors, int32_t row) {
    char name[24];
    std::snprintf(name, sizeof name, "RIGHT_SITAJI_%d", row);
    return Anime(cursors, name);
}

void Strip(DxTexHandle texture, int32_t x, int32_t y, int32_t row, int32_t alpha) {
    if (texture && alpha > 0)
        DrawList_AddTexRect(nullptr, texture, x, y, kStripWidth, kStripHeight, 0, kStripHeight * row, kStripWidth,
                            kStripHeight, White(alpha), 0, kListLayer, 1);
}
}  // namespace

CCustomizeMenuTop::CCustomizeMenuTop() {
    // A saved 200 stands for main item 2. The division has to come before the clamp, which would
    // turn 200 into the last item; the clamp then makes the cursor fit to index the layout arrays.
    if (CustomizeTopCursor >= 100) CustomizeTopCursor /= 100;
    CustomizeTopCursor = std::clamp(CustomizeTopCursor, 0, kCustomizeMainItems - 1);
    slide_.Place(LabelX(CustomizeTopCursor), RowY(CustomizeTopCursor));
}

void CCustomizeMenuTop::Load() {
    labels_.Decode(kLabelsPath);
    arrow_.Decode(kArrowPath);
    file_.Load(kMenuTextPath);
    layout_ = CustomizeMenuLayout_Read(file_.cells);
    CustomizeMenu_FillBoard(board_);
    board_.IsReady(false);
    screen_.Read(kCustomizeScreenPatterns);
    cursors_.Read(kCustomizeCursorPatterns);
    // The release store comes last, so a thread that sees the flag through an acquire load also
    // sees everything read above.
    loaded.store(1, std::memory_order_release);
}

void CCustomizeMenuTop::Finish() {
    labels_.Make();
    arrow_.Make();
    screen_.Adopt();
    cursors_.Adopt();
    CustomizeAnim_Still(screen_, "CustomizeMenu_Bg", "cus_bg000", 11);
    CustomizeAnim_Still(screen_, "CustomizeMenu_Help", "cus_info_4line", 15);
    CustomizeAnim_Still(screen_, "CustomizeMenu_IP", "cus_ip000", 16);
    CustomizeAnim_Still(screen_, "CustomizeMenu_BoardSitaji", "cus_preview_000", 16);
    CustomizeAnim_Still(screen_, "CustomizeMenu_Header", "cus_listbg000", 19);
    for (int32_t item = 0; item < kCustomizeMainItems; ++item) {
        char name[24];
        std::snprintf(name, sizeof name, "LEFT_CURSOR_%d", item);
        CPaniData_Anime* cursor = CustomizeAnim_Cursor(cursors_, name, "Lcursor384_ac_%03d", "Lcursor384_na_%03d", 28, 0,
                                                       CursorY(item));
        if (item == CustomizeTopCursor) CustomizeAnim_Play(cursor, "START");
    }
    // The row backings start hidden. DrawLists shows as many of them as the current item has
    // sub-items.
    for (int32_t row = 0; row < kCustomizeSubItemsMax; ++row) {
        char name[24];
        std::snprintf(name, sizeof name, "RIGHT_SITAJI_%d", row);
        CustomizeAnim_Show(CustomizeAnim_Still(cursors_, name, "Rcursor288_na_000", 27), false);
    }
    CustomizeAnim_Cursor(cursors_, "RIGHT_CURSOR", "Rcursor288_ac_%03d", "Rcursor288_ac_%03d", 28, kRightCursorX,
                         kLeftCursorTop);
    // START has no end tag and is followed by WAIT, which jumps back to itself and so holds the
    // open panel. END plays the closing frames and stops at its own end tag.
    if (CPaniData_Anime* back = CustomizeAnim_New(screen_, "SUBMENU_BACK", 16, 18)) {
        back->AddLabel("NO_SELECT");
        back->AddFrame("submenu_listbg000", 4.0f);
        back->AddEndTag(0);
        back->AddLabel("START");
        PaniAnime_AddNumberedFrames("submenu_listbg%03d", back, 0, 3, 4);
        back->AddLabel("WAIT");
        back->AddFrame("submenu_listbg002", 4.0f);
        back->AddTagJump("WAIT");
        back->AddLabel("END");
        PaniAnime_AddNumberedFrames("submenu_listbg%03d", back, 100, 2, 4);
        back->AddEndTag(0);
        // The panel stands behind a sub-list, so it opens only under an item
        // that has one.
        if (HasSubItems(CustomizeTopCursor))
            CustomizeAnim_Play(back, "START");
        else
            CustomizeAnim_Show(back, false);
    }
    if (CustomizeTopLevel == 1) {
        // SetLevel(1) puts the sub-cursor back to 0, so the saved row is kept aside and restored
        // after the call.
        const int32_t sub = CustomizeSubCursor;
        SetLevel(1);
        CustomizeSubCursor = sub;
        // The cursor animations run 12 updates ahead here, so a restored sub-list does not begin
        // on the first frame of its opening.
        for (int32_t frame = 0; frame < kSettleFrames; ++frame) cursors_.anims.Update();
    } else if (CustomizeTopLevel == 0) {
        level_ = 0;
    }
}

void CCustomizeMenuTop::Step() {
    screen_.anims.Update();
    cursors_.anims.Update();
}

bool CCustomizeMenuTop::HasSubItems(int32_t item) const {
    // The range test must come first because the item is used as an array index.
    return item >= 0 && item < kCustomizeMainItems && layout_.subCount[size_t(item)] > 0;
}

CPaniData_Anime* CCustomizeMenuTop::LeftCursor(int32_t item) const {
    char name[24];
    std::snprintf(name, sizeof name, "LEFT_CURSOR_%d", item);
    return Anime(cursors_, name);
}

// Opening starts at sub-item 0 with no previous row, so DrawLists has no glide to show. Closing
// leaves the sub-cursor as it is, since the next opening resets it.
void CCustomizeMenuTop::SetLevel(int32_t level) {
    level_ = level;
    CPaniData_Anime* left = LeftCursor(CustomizeTopCursor);
    CPaniData_Anime* right = Anime(cursors_, "RIGHT_CURSOR");
    CustomizeAnim_Place(left, 0, CursorY(CustomizeTopCursor));
    if (level == 1) {
        CustomizeSubCursor = 0;
        previousSub_ = -1;
        CustomizeAnim_Play(left, "SUB_START");
        CustomizeAnim_Play(right, "START");
    } else {
        CustomizeAnim_Play(left, "SUB_END");
        CustomizeAnim_Play(right, "END");
    }
}

void CCustomizeMenuTop::MoveTop(int32_t step) {
    const int32_t old = CustomizeTopCursor;
    // Adding the item count before the remainder keeps the value from going negative: with four
    // items, a step of -1 from item 0 gives (0 - 1 + 4) % 4 = 3.
    CustomizeTopCursor = (old + step + kCustomizeMainItems) % kCustomizeMainItems;
    previousTop_ = old;
    // The new item's list may be shorter, so the old sub-item index must not carry over.
    CustomizeSubCursor = 0;
    previousSub_ = -1;
    slide_.Start(LabelX(CustomizeTopCursor), RowY(CustomizeTopCursor));
    // The fade starts at 1, not 0, so the first draw after the move already shows the new list at
    // alpha 51.
    topFade_ = 1;
    CustomizeAnim_Show(Anime(cursors_, "RIGHT_CURSOR"), false);
    CPaniData_Anime* was = LeftCursor(old);
    CustomizeAnim_Place(was, 0, CursorY(old));
    CustomizeAnim_Play(was, "END");
    CPaniData_Anime* now = LeftCursor(CustomizeTopCursor);
    CustomizeAnim_Place(now, 0, CursorY(CustomizeTopCursor));
    CustomizeAnim_Play(now, "START");
    CPaniData_Anime* back = Anime(screen_, "SUBMENU_BACK");
    const bool hadSubs = HasSubItems(old), hasSubs = HasSubItems(CustomizeTopCursor);
    // The panel animates only when the move crosses between an item with a sub-list and one
    // without; between two items with lists it stays open. On closing, the row backings are left
    // visible because DrawLists still has to fade them out. When neither item has a list they are
    // hidden at once.
    if (hasSubs && !hadSubs) {
        CustomizeAnim_Place(back, kCustomizeCentreX, kCustomizeCentreY);
        CustomizeAnim_Play(back, "START");
    } else if (hadSubs && !hasSubs) {
        CustomizeAnim_Place(back, kCustomizeCentreX, kCustomizeCentreY);
        CustomizeAnim_Play(back, "END");
    } else if (!hasSubs) {
        for (int32_t row = 0; row < kCustomizeSubItemsMax; ++row) CustomizeAnim_Show(Backing(cursors_, row), false);
    }
    // This one counter drives both labels in DrawLists: the item just left slides back while the
    // new one slides out.
    itemSlide_[size_t(old)] = 0;
}

void CCustomizeMenuTop::MoveSub(int32_t step) {
    const int32_t count = layout_.subCount[size_t(CustomizeTopCursor)];
    // Without this return an empty list would lead to a remainder by zero.
    if (count <= 0) return;
    previousSub_ = CustomizeSubCursor;
    CustomizeSubCursor = (CustomizeSubCursor + step + count) % count;
    // Starting at 0 makes the next draw show the cursor still on the row it left, before it
    // glides.
    subFade_ = 0;
}

int32_t CCustomizeMenuTop::Decide() {
    if (level_ == 1) {
        const int32_t sub = std::clamp(CustomizeSubCursor, 0, kCustomizeSubItemsMax - 1);
        const int32_t code = layout_.subCode[size_t(CustomizeTopCursor)][size_t(sub)];
        // A code outside the table gives kCustomizeStay, so the menu stays open with the sub-list
        // showing.
        return code >= 0 && code < int32_t(std::size(kCodeKinds)) ? kCodeKinds[code] : kCustomizeStay;
    }
    if (CustomizeTopCursor == kMainCharacter) return kCustomizeMenuCharacter;
    if (CustomizeTopCursor == kMainBack) return kCustomizeLeave;
    SetLevel(1);
    return kCustomizeStay;
}

int32_t CCustomizeMenuTop::Update() {
    PadState view;
    PadState_GetAnyPad(view);
    int32_t chosen = kCustomizeStay;
    // While a result waits for the slide to end, input is ignored, so a second press cannot
    // replace the choice.
    if (pendingResult_ == kCustomizeStay) {
        const uint8_t dir = view.dir.newDir;
        // Direction 8 goes up the list and 2 goes down. Moves wait for the slide to finish, but
        // decide and cancel below do not.
        if (!slide_.Moving() && (dir == 8 || dir == 2)) {
            const int32_t step = dir == 8 ? -1 : 1;
            if (level_ == 0)
                MoveTop(step);
            else
                MoveSub(step);
            Customize_Cue(kCustomizeCueMove);
        }
        // This runs after the move, so a direction and decide arriving together act on the newly
        // selected item.
        if (PadState_CheckDecide(view, kPadTestPressed)) {
            chosen = Decide();
            Customize_Cue(kCustomizeCueDecide);
        } else if (PadState_CheckCancel(view, kPadTestPressed)) {
            if (level_ == 1)
                SetLevel(0);
            else
                chosen = kCustomizeLeave;
            Customize_Cue(kCustomizeCueBack);
        }
    }
    // A choice made during the slide is held and returned by a later call that finds the slide at
    // rest. Returning it at once would cut the movement short.
    if (chosen != kCustomizeStay && slide_.Moving()) {
        pendingResult_ = chosen;
        chosen = kCustomizeStay;
    } else if (pendingResult_ != kCustomizeStay && !slide_.Moving()) {
        chosen = pendingResult_;
        pendingResult_ = kCustomizeStay;
    }
    // The slide advances after the test above, so a result held during its last step is returned
    // on the next call.
    slide_.Advance();
    // The level is stored only when a result is really returned; Finish of the next menu object
    // reads it to reopen the sub-list.
    if (chosen != kCustomizeStay) CustomizeTopLevel = level_;
    return chosen;
}

void CCustomizeMenuTop::DrawSubStrips(int32_t item, int32_t x, int32_t alpha) {
    // The list starts level with its main item. For item 1, the second sub-item is drawn at y 96 +
    // 40 * 2 = 176, and code 3 takes strip 7, which starts at y 224 in the picture.
    for (int32_t i = 0; i < layout_.subCount[size_t(item)]; ++i)
        Strip(labels_.texture, x, RowY(item + i), layout_.subCode[size_t(item)][size_t(i)] + kSubStripRow, alpha);
}

void CCustomizeMenuTop::DrawLists() {
    const int32_t top = CustomizeTopCursor;
    // Before the first move there is no previous item, so the current item's own counter drives
    // its slide.
    const int32_t leading = previousTop_ >= 0 ? previousTop_ : top;
    for (int32_t item = 0; item < kCustomizeMainItems; ++item) {
        int32_t shift = 0;
        // The selected label moves from 0 to 10 pixels right in steps of 2, while the one just
        // left goes from 10 back to 0. The counters also start at 0 when the menu opens, so the
        // kRestFrames test keeps unselected labels from sliding in then.
        if (item == top)
            shift = 2 * itemSlide_[size_t(leading)];
        else if (frameCounter_ >= kRestFrames)
            shift = 10 - 2 * itemSlide_[size_t(item)];
        Strip(labels_.texture, LabelX(item) + shift, RowY(item), item, 255);
        if (!HasSubItems(item) || !arrow_.texture) continue;
        const bool lit = item == top;
        // The selected item's arrow moves right from 334 to 344 as it fades out, because its list
        // takes over. Other arrows make the reverse trip and fade in.
        const int32_t x = lit ? kArrowX + 2 * topFade_ : kArrowRestX - 2 * itemSlide_[size_t(item)];
        const int32_t alpha = lit ? 255 - kAlphaStep * topFade_ : kAlphaStep * itemSlide_[size_t(item)];
        if (alpha > 0)
            DrawList_AddTexRect(nullptr, arrow_.texture, x, RowY(item), kArrowSize, kArrowSize, 0, 0, kArrowSize,
                                kArrowSize, White(alpha), 0, kListLayer, 1);
    }
    // This branch returns early, so moving between two items with lists replaces the old list at
    // once. The fade-out below is for a move to an item without one.
    if (HasSubItems(top)) {
        for (int32_t row = 0; row < kCustomizeSubItemsMax; ++row) {
            CPaniData_Anime* backing = Backing(cursors_, row);
            CustomizeAnim_Show(backing, row < layout_.subCount[size_t(top)]);
            CustomizeAnim_Place(backing, kBackingX + 2 * topFade_, CursorY(top + row));
            if (backing) backing->colour = White(kAlphaStep * topFade_);
        }
        // The cursor glides from the row it left to the new one.
        int32_t offset = 0;
        // Going from row 0 to row 1 gives offsets of -40, -32, -24, -16, -8 and 0. After a wrap
        // the cursor glides back over all the rows between.
        if (previousSub_ >= 0)
            offset = kRowStep * (previousSub_ - CustomizeSubCursor) * (kFadeSteps - subFade_) / kFadeSteps;
        CustomizeAnim_Place(Anime(cursors_, "RIGHT_CURSOR"), kRightCursorX, CursorY(top + CustomizeSubCursor) + offset);
        DrawSubStrips(top, kSubLabelX - 10 + 2 * topFade_, kAlphaStep * topFade_);
        return;
    }
    if (previousTop_ >= 0 && HasSubItems(previousTop_))
        DrawSubStrips(previousTop_, kSubLabelX - 2 * topFade_, 255 - kAlphaStep * topFade_);
    const int32_t alpha = 255 - kAlphaStep * topFade_;
    for (int32_t row = 0; row < kCustomizeSubItemsMax; ++row) {
        CPaniData_Anime* backing = Backing(cursors_, row);
        // Only backings left from the previous list are still visible. They keep their old height
        // while fading, and are hidden at zero alpha so later draws skip them.
        if (!backing || !backing->visible) continue;
        CustomizeAnim_Place(backing, kRightCursorX - 2 * topFade_, backing->offsetY);
        backing->colour = White(alpha);
        if (alpha <= 0) backing->visible = 0;
    }
}

void CCustomizeMenuTop::Draw(uint32_t colour, int32_t) {
    CustomizeMenu_DrawBoard(board_, kCustomizeCardX, kCustomizeCardY, kCustomizeMenuCardLayer);
    CustomizeMenu_DrawKeyGuide(colour, kCustomizeGuideLayer);
    CustomizeMenu_DrawBalance(colour, kCustomizeMenuBalanceLayer);
    const int32_t top = CustomizeTopCursor;
    // In the sub-list the description key is built from the main item, counted from 1, and the
    // sub-item. In the column a negative topRow means the item has no description row, and the
    // text is null.
    const char* help =
        level_ == 1 ? CustomizeMenuLayout_Description(layout_, kCustomizeSubItemBase * (top + 1) + CustomizeSubCursor)
        : layout_.topRow[size_t(top)] >= 0 ? layout_.description[size_t(layout_.topRow[size_t(top)])]
                                            : nullptr;
    CustomizeMenu_DrawText(kCustomizeHelpX, kCustomizeHelpY, help, colour, kCustomizeHelpLayer);
    DrawLists();
    ++frameCounter_;
    // The counters advance after DrawLists, so the starting values set by a move are drawn once.
    // They count draws, not updates, and stop at kFadeSteps.
    topFade_ = std::min(topFade_ + 1, kFadeSteps);
    subFade_ = std::min(subFade_ + 1, kFadeSteps);
    for (int32_t& slide : itemSlide_) slide = std::min(slide + 1, kFadeSteps);
    // DrawLists has just set the place and colour of the backings and the right cursor, so the
    // animations must be drawn after it.
    screen_.anims.Draw();
    cursors_.anims.Draw();
}

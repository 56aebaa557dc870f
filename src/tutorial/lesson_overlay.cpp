/*
 * Draws what lies over the battle during a lesson and runs the hint panel of the pause menu. The
 * manager's Draw picks the parts from the kind of run, the result and whether a talk is running,
 * and passes them to the helpers for header, title, steps and captions. Rows and steps are
 * measured with the same text call that draws them, and the plates are sized from that. The hint
 * panel keeps its state in one global: open it first, step it once a frame until it returns
 * nonzero, draw it meanwhile, then close it.
 */
#include "tutorial/lesson_overlay.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "chara/state/battle_flow_state.h"
#include "gfx/draw_list.h"
#include "input/pad_state.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "scene/sys_window_desc.h"
#include "scene/sys_window_sheets.h"
#include "tutorial/tutorial_icons.h"
#include "tutorial/tutorial_menu_list.h"
#include "tutorial/tutorial_text.h"
#include "tutorial/tutorial_title_chara.h"

// The hint it points to belongs to the lesson set, not to the panel.
LessonPanel g_LessonPanel;

namespace {
// Text takes a higher layer number than the plate or band behind it; lesson rows follow the same
// rule by drawing their text at the given layer plus one.
constexpr int32_t kTextLayer = 709;
constexpr int32_t kPlateLayer = 707;
constexpr int32_t kBandLayer = 708;
constexpr int32_t kTitleLayer = 710;
constexpr uint32_t kOverlayWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kBand = 0x96000000u;
constexpr uint32_t kBarBack = 0xFFC80000u;
constexpr uint32_t kBarFront = 0xFFFFFF00u;
// Step list layout.
constexpr int32_t kStepTextX = 160;
// The limit for indent plus text width, counted from kStepTextX rather than from the screen edge.
constexpr int32_t kStepWrap = 980;
constexpr int32_t kStepIndent = 24;
constexpr int32_t kStepRow = 32;
constexpr int32_t kStepSpaceAdvance = 4;
// Completion mark cells of the window skin.
constexpr int32_t kMarkSize = 32;
// The tallest a lesson row's badges stand: a list row is 28 pixels apart.
constexpr int32_t kLessonBadgeHeight = 24;
constexpr int32_t kMarkPlainX = 480, kMarkTintX = 448, kMarkY = 144;
// Words of the caption and the demonstration labels.
constexpr int32_t kWordPause = 195;
constexpr int32_t kWordNextLesson = 196;
constexpr int32_t kWordDemo = 197;
constexpr int32_t kWordFullDemo = 198;
constexpr int32_t kWordTakeOver = 199;
constexpr int32_t kDemoButtonRow = 4;
constexpr int32_t kLabelRight = 1216, kLabelY = 560, kBarEnd = 1248, kBarY = 588;
// The title-character picture, left of the category and the title, under
// the life bars and clear of the step list.
constexpr int32_t kHeaderCharaX = 8, kHeaderCharaY = 104;
constexpr int32_t kPanelX = 100, kPanelY = 120, kPanelW = 1080, kPanelH = 480;

// Callers join the result to a std::string, which must not be given a null pointer.
const char* Word(int32_t n) {
    const char* text = SysString_Get(n);
    return text ? text : "";
}

// Replaces the alpha and keeps the colour: white with alpha 0x80 gives 0x80FFFFFF.
uint32_t WithAlpha(uint32_t colour, uint32_t alpha) { return (colour & 0x00FFFFFFu) | (alpha & 0xFFu) << 24; }

void Skin(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t colour,
          int32_t layer) {
    // Draws nothing while the skin has no texture, or when a stretched middle piece has no width
    // because its text is empty.
    const DxTexHandle skin = SysWinSkin_Get(kSysWinSkin);
    if (skin && w > 0) DrawList_AddTexRect(nullptr, skin, x, y, w, h, sx, sy, sw, sh, colour, 0, layer, 0);
}

// Makes the drawing call with colour 0 and keeps the widest line, so measured and drawn widths
// come from the same code.
int32_t MeasureText(const std::string& text) { return TutorialMenu_Draw(0, 0, 0, text.c_str(), 0, 0, 255, 0, nullptr).widest; }

// Gives null for a set without lesson data or an index out of range, including a negative one.
const CTutorialInfo_Item* LessonOf(const CTutorialChara& set, int32_t lesson) {
    if (!set.Info || lesson < 0 || size_t(lesson) >= set.Info->items.size()) return nullptr;
    return set.Info->items[size_t(lesson)].get();
}

// Just these two kinds of check carry a position; the others count as 0, which starts a new row.
int32_t PositionType(const CTutorialInfo_SkillItem& step) {
    if (const auto* mv = dynamic_cast<const CTutoInfoSI_MvCheck*>(&step)) return mv->postype;
    if (const auto* flags = dynamic_cast<const CTutoInfoSI_MvFlagCheck*>(&step)) return flags->postype;
    return 0;
}

// The step starts a chain of bubbles: the first step, one that does not
// rewind, any step of a lesson shown one step to a row, or one whose
// nearest earlier step with text or a space is a space (or none).
bool ChainHead(const CTutorialInfo_Item& lesson, size_t index) {
    // The entry must not be null; the step list skips missing checks before it asks.
    const CTutorialInfo_SkillItem& step = *lesson.skills[index];
    if (index == 0 || (step.reset == 0 && step.reset_time == 0) || lesson.viewtype == 1) return true;
    // Steps that are missing or have no text are passed over. With a space, a textless check and
    // then this step, the space decides and the step is a head; with a worded step in place of the
    // space it is not.
    for (size_t back = index; back-- > 0;) {
        const CTutorialInfo_SkillItem* earlier = lesson.skills[back].get();
        if (!earlier) continue;
        if (earlier->type < 0) return true;
        if (!earlier->text.empty()) return false;
    }
    return true;
}
}  // namespace

uint32_t Tutorial_MarkColour(int32_t kind, uint32_t colour) {
    if (kind != kLessonRecordAssisted) return colour;
    // Only an assisted record is tinted: red and blue fall to a quarter while green and alpha
    // stay, so white 0xFFFFFFFF becomes 0xFF3FFF3F.
    const uint32_t r = (colour >> 16 & 0xFF) / 4, b = (colour & 0xFF) / 4;
    return (colour & 0xFF00FF00u) | r << 16 | b;
}

void Tutorial_DrawMark(int32_t kind, int32_t x, int32_t y, uint32_t colour, int32_t layer) {
    if (colour == 0) return;
    Skin(x, y, kMarkSize, kMarkSize, kind == 0 ? kMarkPlainX : kMarkTintX, kMarkY, kMarkSize, kMarkSize,
         Tutorial_MarkColour(kind, colour), layer);
}

// Builds the "category-place:" prefix. The category is the position of its menu record, counted
// from 1, not the category value itself, and is 0 when no menu has that value.
std::string TutorialLesson_NumberText(const CTutorialChara& set, int32_t lesson, bool padded) {
    const CTutorialInfo_Item* item = LessonOf(set, lesson);
    if (!item) return "";
    int32_t category = 0;
    for (size_t m = 0; m < set.Info->menus.size(); ++m)
        if (set.Info->menus[m]->category == item->category) {
            category = int32_t(m) + 1;
            break;
        }
    int32_t place = 0;
    // Counts the lessons of the same category up to and including this one, so places follow list
    // order even when categories are mixed.
    for (int32_t i = 0; i <= lesson; ++i)
        if (set.Info->items[size_t(i)]->category == item->category) ++place;
    char text[32];
    // Padding gives short numbers one width: the third lesson of menu 2 reads "  2-3:" and the
    // twelfth " 2-12:", six characters each.
    if (!padded) std::snprintf(text, sizeof text, "%d-%d:", category, place);
    else std::snprintf(text, sizeof text, place < 10 ? " %2d-%d:" : "%2d-%d:", category, place);
    return text;
}

// Draws one lesson row, or only measures it when the colour's alpha is 0. The returned size covers
// the text with its number, not the mark or the icons beside it.
LessonRowSize TutorialLesson_DrawRow(const CTutorialChara& set, int32_t lesson, int32_t x, int32_t y, uint32_t colour,
                                     int32_t layer, int32_t flags) {
    const CTutorialInfo_Item* item = LessonOf(set, lesson);
    if (!item) return {};
    const uint32_t alpha = colour >> 24;
    std::string text = item->title;
    // A lesson without a title shows its index and explanation, such as "#4[...]".
    if (text.empty()) text = "#" + std::to_string(lesson) + "[" + item->explanation + "]";
    if (!(flags & kLessonRowNoNumber))
        text = TutorialLesson_NumberText(set, lesson, !(flags & kLessonRowUnpadded)) + text;
    int32_t height = 0;
    const TutorialTextSize size =
        TutorialMenu_Draw(x, y, 0, text.c_str(), WithAlpha(kOverlayWhite, alpha),
                          (flags & kLessonRowShadow) ? WithAlpha(kBlack, alpha) : 0, 255, layer + 1, &height);
    // Leaves before the mark and the icons, which lets a caller learn the width first and then
    // place the row.
    if (alpha == 0) return {size.widest, height};
    // Left of the text the record mark, then the filter icon; the lesson's
    // kinds follow the text.
    if (!(flags & kLessonRowNoMark)) {
        // The record comes from the global manager by index alone; the set passed in is not
        // consulted.
        const int32_t record = g_TutorialManager.GetRecord(lesson);
        if (record != 0) Tutorial_DrawMark(record, x - 8 - kMarkSize, y - 2, colour, layer + 1);
    }
    // The badges keep within the row's line of text, so they never reach
    // the row below.
    int32_t line = 0;
    // Called without text just to get the height of one line for centring the badges.
    TutorialMenu_Draw(0, 0, 0, nullptr, 0, 0, 255, layer, &line);
    const int32_t badge = kLessonBadgeHeight;
    // With a line height of 28 the 24 pixel badge starts 2 pixels below y.
    const int32_t badgeY = y + (line - badge) / 2;
    if (!(flags & kLessonRowNoFilterIcon)) {
        // The first call, with colour 0, gives the width needed to align the icon by its right
        // edge. That edge lies at x - 44, 4 pixels clear of the record mark, which begins at x -
        // 40.
        const int32_t width = TutorialIcons_DrawFilter(item->filter, 0, 0, 0, layer, badge);
        TutorialIcons_DrawFilter(item->filter, x - 12 - kMarkSize - width, badgeY, colour, layer, badge);
    }
    if (!(flags & kLessonRowNoItemIcons))
        TutorialIcons_DrawItemType(item->itemtype, x + size.widest + 12, badgeY, colour, layer, badge);
    return {size.widest, height};
}

// Picks which of four bubble rows in the skin a step uses. Without a step table the answer is 2,
// the same as for a step whose state is 1.
int32_t TutorialLesson_StepStyle(const CTutorialInfo_Item& lesson, const LessonStepTable* steps, uint32_t step,
                                 uint32_t current) {
    if (!steps) return 2;
    // Tested before the state, so with skilltype 0 the current step keeps its own style whatever
    // its state says.
    if (lesson.skilltype == 0 && step == current) return 1;
    // A step beyond the table counts as state 0 instead of being read out of range.
    const int32_t state = step < steps->size() ? (*steps)[step].state : 0;
    if (state == 1) return 2;
    return state == -1 ? 3 : 0;
}

// Lays the steps out as chained bubbles. The row offset, the indent and the previous width carry
// over from one worded step to the next, so each position depends on all those before it.
void TutorialLesson_DrawSteps(const CTutorialInfo_Item& lesson, const LessonStepTable* steps, uint32_t current,
                              int32_t top) {
    TutorialText_ClearDigitOption();
    int32_t dy = 0, indent = 0, previousWidth = 0;
    bool first = true;
    for (size_t i = 0; i < lesson.skills.size(); ++i) {
        const CTutorialInfo_SkillItem* step = lesson.skills[i].get();
        if (!step || step->text.empty()) continue;
        const bool head = ChainHead(lesson, i);
        const int32_t width = MeasureText(step->text);
        // The first step drawn keeps offset and indent at 0, whatever position it asks for.
        if (!first) {
            int32_t advance = kStepRow;
            // A space moves down 4 pixels and keeps the indent, as does a type above 2 with a full
            // row. For the others, position 0 opens a new row, flush left for a head and indented
            // by 24 if not, and position 1 continues the same row to the right of the previous
            // step.
            if (step->type == -1) advance = kStepSpaceAdvance;
            else if (step->type <= 2) {
                const int32_t pos = PositionType(*step);
                if (pos == 0) indent = head ? 0 : kStepIndent;
                else if (pos == 1) advance = 0, indent += previousWidth;
            }
            // A step that runs past the limit moves to the next row: indent 700 and width 300 make
            // 1000, over 980, so it goes down 32 pixels to indent 24. One already at 24 or less
            // stays, as wrapping would gain it nothing.
            if (!head && width + indent > kStepWrap && indent > kStepIndent) {
                advance += kStepRow;
                indent = kStepIndent;
            }
            dy += advance;
        }
        const int32_t y = top + dy;
        TutorialMenu_Draw(kStepTextX + indent, y, 0, step->text.c_str(), kOverlayWhite, 0, 255, kTextLayer, nullptr);
        // The styles are stacked 32 pixels apart in the skin from y 80, so style 2 reads from 144.
        const int32_t row = 80 + kStepRow * TutorialLesson_StepStyle(lesson, steps, uint32_t(i), current);
        const bool plainHead = head || first;
        // A head's middle piece starts 20 pixels earlier and is 20 wider, running in under its
        // left cap. In both cases it ends at indent + 160 + width, so the right cap needs no case
        // of its own.
        const int32_t middleX = plainHead ? indent + 140 : indent + kStepTextX;
        const int32_t middleW = plainHead ? width + 20 : width;
        Skin(indent + 128, y - 4, 32, 32, 256, plainHead ? 208 : row, 32, 32, kOverlayWhite, kPlateLayer);
        Skin(middleX, y - 4, middleW, 32, 288, row, 64, 32, kOverlayWhite, kPlateLayer);
        Skin(middleX + middleW, y - 4, 32, 32, 352, row, 32, 32, kOverlayWhite, kPlateLayer);
        // The extra 32 is the width of a cap: a step continued on this row then has its left cap
        // exactly over this step's right cap, which links the bubbles.
        previousWidth = width + 32;
        first = false;
    }
}

namespace {
// The lesson's title on its plate above the step list.
void DrawLessonTitle(const CTutorialManager& m, int32_t y0) {
    // The header above shows the lesson's icons already.
    const int32_t flags = kLessonRowNoFilterIcon | kLessonRowNoItemIcons;
    // Colour 0 makes this a measuring pass; the second call draws at the centred x. Both need the
    // same number and icon flags, or the title would sit off centre.
    const LessonRowSize size =
        TutorialLesson_DrawRow(*m.dataSet, int32_t(m.lessonIndex), 0, 0, 0, kTitleLayer + 1, flags);
    // Centres on a width of 1280: a 400 pixel title starts at 440.
    const int32_t x = (1280 - size.width) / 2;
    TutorialLesson_DrawRow(*m.dataSet, int32_t(m.lessonIndex), x, y0 + 11, kOverlayWhite, kTitleLayer,
                           flags | kLessonRowShadow);
    if (size.width <= 0) return;
    Skin(x - 64, y0, 64, 48, 0, 0, 64, 48, kOverlayWhite, kTitleLayer);
    Skin(x, y0, size.width, 48, 64, 0, 384, 48, kOverlayWhite, kTitleLayer);
    Skin(x + size.width, y0, 64, 48, 448, 0, 64, 48, kOverlayWhite, kTitleLayer);
}

// The lesson's category and title at the top of a tutorial lesson.
void DrawHeader(const CTutorialManager& m) {
    const CTutorialInfo_Item* lesson = m.GetCurrentLesson();
    // Reads dataSet without a check; Draw returns early when it is null.
    if (!lesson || !m.dataSet->Info) return;
    // A category without a menu record loses only its plate and title; the picture and the icons
    // below are still drawn.
    if (const CTutorialInfo_Menu* category = m.dataSet->Info->FindCategory(lesson->category)) {
        const int32_t width = MeasureText(category->title);
        Skin(334 - 16, 136, 16, 32, 0, 48, 16, 32, kOverlayWhite, kPlateLayer);
        Skin(334, 136, width, 32, 16, 48, 192, 32, kOverlayWhite, kPlateLayer);
        Skin(334 + width, 136, 16, 32, 208, 48, 16, 32, kOverlayWhite, kPlateLayer);
        TutorialMenu_Draw(334, 138, 0, category->title.c_str(), kOverlayWhite, kBlack, 255, kTextLayer, nullptr);
    }
    TutorialTitleChara_Draw(lesson->titlechara, kHeaderCharaX, kHeaderCharaY, kOverlayWhite, kPlateLayer);
    // The returned width places the item icons directly after the filter icon.
    const int32_t icons = TutorialIcons_DrawFilter(lesson->filter, 840, 136, kOverlayWhite, kTextLayer);
    TutorialIcons_DrawItemType(lesson->itemtype, 840 + icons, 136, kOverlayWhite, kTextLayer);
}

void DrawSpeed(const CTutorialManager& m) {
    if (m.speedLevel == 0) return;
    char text[32];
    // Each level takes off ten percent, so level 3 shows "SPEED:70%"; level 0 shows nothing.
    std::snprintf(text, sizeof text, "SPEED:%d%%", (10 - m.speedLevel) * 10);
    TutorialMenu_Draw(40, 640, 0, text, kOverlayWhite, kBlack, 255, kTextLayer, nullptr);
}

// The demonstration's label on its band, right-aligned at x 1216; the
// label's left edge.
int32_t DrawDemoLabel(const char* text, uint32_t colour) {
    // Anchored on the right, so a longer text grows to the left and moves the returned edge, where
    // the progress bar starts.
    const int32_t width = MeasureText(text);
    const int32_t x = kLabelRight - width;
    DrawList_AddSolidRect(nullptr, x - 2, kLabelY - 2, width + 4, 28, kBand, kBandLayer, 0);
    TutorialMenu_Draw(x, kLabelY, 0, text, colour, kBlack, 255, kTextLayer, nullptr);
    return x;
}

void DrawShortcuts(const CTutorialManager& m) {
    const int32_t demo = m.GetDemoState();
    if (demo != 0) {
        // White while the demonstration state is 1, grey in any other nonzero state.
        const int32_t x = DrawDemoLabel(Word(kWordTakeOver), demo == 1 ? kOverlayWhite : kGrey);
        const int32_t length = kBarEnd - x;
        DrawList_AddSolidRect(nullptr, x, kBarY, length, 4, kBarBack, kBandLayer, 0);
        // Without a positive limit there is nothing to divide by, so just the back bar shows.
        if (demo == 1 && m.demoLimit > 0) {
            const int64_t index = std::clamp<int64_t>(m.playerRecording.position, 0, m.demoLimit);
            // What is left shrinks toward the label's left edge. With length 200, limit 300 and
            // position 100 it is 200 - 66 = 134; the 64-bit index keeps the product from
            // overflowing.
            const int32_t left = int32_t(length - index * length / m.demoLimit);
            if (left > 0) DrawList_AddSolidRect(nullptr, x, kBarY, left, 4, kBarFront, kBandLayer, 0);
        }
    } else if (m.IsFullDemo()) {
        DrawDemoLabel(Word(kWordFullDemo), kOverlayWhite);
    }
    // Built piece by piece so that the demonstration and next-lesson hints appear only while those
    // actions are open to the player.
    std::string caption = std::string("%START%") + Word(kWordPause) + " ";
    if (m.HasDemo()) {
        std::string tag;
        Tutorial_GetButtonTag(kDemoButtonRow, tag);
        caption += "%DPAD_V%+" + tag + Word(kWordDemo) + " ";
    }
    if (m.nextLessonState > 0) caption += std::string("%DPAD_V%+%START%") + Word(kWordNextLesson) + " ";
    SysWin_DrawCaptionBar(kSysWinCaptionY, caption.c_str(), kOverlayWhite, kTextLayer);
}
}  // namespace

// Draws from the general to the particular: the message dialog and the talk show even with no
// lesson active, while title, steps, speed and captions need one.
void CTutorialManager::Draw() {
    const TutorialBattleServices& battle = TutorialManager_Services();
    // The helpers below use dataSet unchecked and rely on this test.
    if (!dataSet || (battle.halted && battle.halted())) return;
    const bool talking = talkReader.IsRunning();
    if (!talking && result == 0 && GetStepCount() > 0 && runKind != kTutorialRunChallenge)
        BtlInputDisp_Draw(inputDisplay, nullptr);
    messageDialog.Draw();
    // The lesson run leaves room for its header, so its title plate starts at 120 and its steps at
    // 170.
    const int32_t y0 = runKind == kTutorialRunLessons ? 120 : runKind == kTutorialRunChallenge ? 140 : 20;
    if (runKind == kTutorialRunLessons && !talking) DrawHeader(*this);
    talkReader.Draw();
    if (!lessonActive) return;
    const bool stepLists = runKind != kTutorialRunChallenge;
    const CTutorialInfo_Item* lesson = GetCurrentLesson();
    // Challenge runs get neither the step list nor the shortcut captions, but still show the
    // speed.
    if (stepLists && lesson && GetStepCount() > 0) {
        DrawLessonTitle(*this, y0);
        TutorialLesson_DrawSteps(*lesson, &stepTable, shownStepIndex, y0 + 50);
        TutorialText_ClearDigitOption();
    }
    DrawSpeed(*this);
    // Once a result is set the shortcuts go away, while the step list stays up.
    if (stepLists && result == 0 && GetLessonCount() > 0) DrawShortcuts(*this);
}

// ---- The hint panel --------------------------------------------------------

void LessonPanel_Open(int32_t layer) {
    LessonPanel& p = g_LessonPanel;
    // Only raises a request; the fade begins on the next LessonPanel_Step.
    p.openRequest = 1;
    p.state = kLessonPanelWaiting;
    p.frames = 0;
    p.cover = 10000;
    p.done = 0;
    p.layer = layer;
    const CTutorialManager& m = g_TutorialManager;
    const CTutorialChara* set = m.dataSet;
    // Borrowed from the set, so the panel has to be closed before the hints are read again. An
    // index past the hints gives null, and the panel then opens without text.
    p.hint = set && m.lessonIndex < set->Hints.size() ? set->Hints[m.lessonIndex].get() : nullptr;
}

// Advances the panel by one frame. The first call leaves the waiting state and ten more take cover
// from 10000 to 0, so keys are first read on the twelfth. The fade out takes another ten calls.
int32_t LessonPanel_Step() {
    LessonPanel& p = g_LessonPanel;
    switch (p.state) {
    case kLessonPanelWaiting:
        if (p.openRequest) {
            p.state = kLessonPanelFadeIn;
            p.openRequest = 0;
        }
        break;
    case kLessonPanelFadeIn:
        p.cover = std::max(p.cover - 1000, 0);
        if (p.cover == 0) p.state = kLessonPanelShown;
        break;
    case kLessonPanelShown: {
        PadState pad;
        // Reads the pad of the human side alone.
        PadState_GetPlayerPad(pad, g_BtlModeInfo.humanSide, 0);
        if (PadState_CheckDecide(pad, kPadTestPressed) || PadState_CheckSubButton(pad, kPadTestPressed) ||
            PadState_CheckCancel(pad, kPadTestPressed))
            p.state = kLessonPanelFadeOut;
        break;
    }
    case kLessonPanelFadeOut:
        p.cover = std::min(p.cover + 1000, 10000);
        // Once set, done stays at 1 and is returned by later calls too, until the panel is opened
        // again or cleared.
        if (p.cover == 10000) p.done = 1;
        break;
    default:
        break;
    }
    ++p.frames;
    return p.done;
}

void LessonPanel_Draw() {
    const LessonPanel& p = g_LessonPanel;
    // Turns cover into an opening share: 4000 gives 0.6.
    const float open = std::clamp(float(10000 - p.cover) / 10000.0f, 0.0f, 1.0f);
    // The text waits until the panel is fully open and goes with the first step of the fade out,
    // so only the panel itself is seen fading.
    if (p.cover == 0 && p.hint)
        TutorialMenu_Draw(kPanelX, kPanelY, kPanelW, p.hint->text.c_str(), kOverlayWhite, 0, 255, p.layer + 1, nullptr);
    SysWin_DrawSidePanel(kPanelX, kPanelY, kPanelW, kPanelH, SysWin_FadeColour(kOverlayWhite, open), p.layer);
}

// Drops only the borrowed hint; state and done keep their values.
void LessonPanel_Close() { g_LessonPanel.hint = nullptr; }

// Puts every field back to its default, ready for a new LessonPanel_Open.
void LessonPanel_Clear() { g_LessonPanel = LessonPanel{}; }

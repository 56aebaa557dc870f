/*
 * Runs the grid where announcers are bought, switched on or off and heard. Load turns the table's
 * rows into items and reads patterns, layout and voices; Finish then builds the animations from
 * what Load left. Each Update feeds either the open dialog or the pad, then ListStep moves the
 * cursor and the view, and Draw places the cursor from those slides. items_, pictures_ and voices_
 * run in parallel, so list_.selected picks the entry in each of them. A purchase spans several
 * frames: HandleDecide stores pending_, and Update charges for it once the dialog is accepted.
 */
#include "playercard/customize/announcer_menu.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "boot/scene_continue.h"
#include "flow/color_preview.h"
#include "input/pad_input.h"
#include "input/pad_state.h"
#include "playercard/customize/chara_icons.h"
#include "playercard/customize/customize_texts.h"
#include "playercard/record/player_result.h"
#include "scene/scene_message_dlg.h"
#include "sound/sound_effect_element.h"
#include "sprite/kdx6_cell_cache.h"
#include "sprite/pani_anime_build.h"

namespace {
constexpr const char* kMcPictureFormat = "./grpdat/MainMenuCS/menucha/menucha_chr%03d.pat";
constexpr const char* kMcVoiceFormats[kAnnouncerVoiceSamples] = {"se/mainmenu_se/%s/sys_010_s_0600",
                                                                "se/mainmenu_se/%s/sys_010_s_0900"};
constexpr int32_t kMcVoiceNumbers[kAnnouncerVoiceSamples] = {600, 900};
constexpr int32_t kMcColumns = 10, kMcCellWidth = 52, kMcCellHeight = 138;
constexpr int32_t kMcViewX = 104, kMcViewY = 116;
constexpr int32_t kMcBandLeft = 0, kMcBandRight = 960, kMcBandTop = 48, kMcBandBottom = 512;
constexpr int32_t kMcCursorOffsetX = 24, kMcCursorOffsetY = 80;
constexpr int32_t kMcScrollFrames = 4;
constexpr int32_t kMcHiddenUpTo = 54, kMcAlphaStep = 51;
constexpr int32_t kMcLineX = 190, kMcLine1Y = 622, kMcLine2Y = 650;
constexpr uint32_t kMcStateColour = 0xFFFFFF00u;
// Layers: the screen's pieces over the scene's backdrop, the picture behind
// the icons, the cursor over them, texts and the dialog on top.
constexpr int32_t kMcBgLayer = 11, kMcHelpLayer = 15, kMcIpLayer = 16, kMcHeaderLayer = 19, kMcPictureLayer = 12;
constexpr int32_t kMcIconLayer = 30, kMcCursorLayer = 31, kMcTextLayer = 37, kMcBalanceLayer = 20, kMcDialogLayer = 122;
constexpr int32_t kMcGuideLayer = 36;
constexpr float kMcSecondsPerFrame = 1.0f / 60.0f;
constexpr int32_t kMcIconFrameTime = 5;
constexpr int32_t kMcIconIntroMax = 60;
// Rows of the scene's text table.
enum AnnouncerMenuText : int32_t {
    kMcTextBuyQuestion = 8,
    kMcTextNotEnoughPoints = 22,
    kMcTextPoints = 47,
    kMcTextUse = 50,
    kMcTextOn = 54,
    kMcTextOneButtonGuide = 102,
    kMcTextHeading = 105,
    kMcTextGuide = 108,
    kMcTextNotSold = 110,
};

std::string McNumbered(const char* format, int32_t n) {
    char name[80];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// An icon of the layout in one of its looks ("", "l" or "c" after the frame
// number): its intro frames, then it stays on the last.
void McBuildIcon(CustomizePatterns& icons, const IconLayoutEntry& entry, const std::string& name, const char* look) {
    // The count comes from the layout file, so it is held to 0-60 before it sizes the animation:
    // -3 becomes 0 and 200 becomes 60.
    const int32_t intro = std::clamp(entry.patternCount, 0, kMcIconIntroMax);
    CPaniData_Anime* anime =
        CustomizeAnim_New(icons, name.c_str(), intro + 2, kMcIconLayer, kCustomizeCentreX + entry.x, kCustomizeCentreY + entry.y);
    if (!anime) return;
    // The icon name becomes part of a printf format, with the look placed after the number: "abc"
    // with look "l" gives "abc_%03dl".
    const std::string format = std::string(entry.icon) + "_%03d" + look;
    PaniAnime_AddNumberedFrames(format.c_str(), anime, 0, intro, kMcIconFrameTime);
    anime->AddEndTag(1);
    // The layout gives the delay in sixtieths of a second, so 30 starts the icon after half a
    // second.
    anime->startDelay = float(entry.delay) * kMcSecondsPerFrame;
    // Built hidden, because ShowIcons picks which of an icon's looks is seen on each draw.
    anime->visible = 0;
}
}  // namespace

// The first entry with a matching section wins. Entry 0 is also the answer for an empty layout, so
// the result is not proof that such an entry exists.
int32_t AnnouncerMenu_IconFor(const IconLayoutList& layout, int32_t picture) {
    for (size_t n = 0; n < layout.size(); ++n)
        if (layout[n].section == picture) return int32_t(n);
    return 0;
}

CCustomizeMenuMenuCharacter::CCustomizeMenuMenuCharacter() = default;

// Playback is stopped while the voice elements still exist; voices_ frees them only after this
// body has run.
CCustomizeMenuMenuCharacter::~CCustomizeMenuMenuCharacter() {
    for (auto& pair : voices_)
        for (auto& voice : pair)
            if (voice) voice->StopNow();
    Kdx6Draw_CacheClear();
}

void CCustomizeMenuMenuCharacter::Load() {
    // Items point into the global AnnouncerTable and do not copy the rows, so rereading the table
    // changes what an open menu shows. The icon stays 0 until the layout has been read below.
    for (int32_t i = 0; i < AnnouncerTable.count; ++i) items_.push_back({i, &AnnouncerTable.rows[size_t(i)], 0});
    // An empty table still creates a list of size one but adds no cell to it, which is why the
    // other methods test items_ before using the selection.
    list_.Create(std::max<int32_t>(1, int32_t(items_.size())));
    // Cells are placed relative to the grid's own corner, filled row by row. Item 23 is in column
    // 3 of row 2, so it gets x = 3 * 52 = 156 and y = 2 * 138 = 276.
    for (size_t i = 0; i < items_.size(); ++i)
        list_.Add(kMcCellWidth * int32_t(i % kMcColumns), kMcCellHeight * int32_t(i / kMcColumns), 1, int32_t(i));
    screen_.Read(kCustomizeScreenPatterns);
    cursors_.Read(kCustomizeCursorPatterns);
    icons_.Read(kCustomizeIconPatterns);
    // Every item gets a pattern set, left unread when its picture number is negative. Skipping the
    // item instead would shift the later pictures away from their items.
    for (const AnnouncerItem& item : items_) {
        auto picture = std::make_unique<CustomizePatterns>();
        if (item.row->picture >= 0) picture->Read(McNumbered(kMcPictureFormat, item.row->picture).c_str());
        pictures_.push_back(std::move(picture));
    }
    layout_ = CustomizeIcons_ReadLayout(kAnnouncerIconLayout);
    for (AnnouncerItem& item : items_) item.icon = AnnouncerMenu_IconFor(layout_, item.row->picture);
    // The pair is added before the folder test, so an announcer without a voice still takes its
    // place in voices_ and holds two null pointers.
    for (const AnnouncerItem& item : items_) {
        auto& pair = voices_.emplace_back();
        if (!item.row->voiceFolder[0]) continue;
        for (int32_t sample = 0; sample < kAnnouncerVoiceSamples; ++sample)
            pair[size_t(sample)] = SceneVoice_Load(kMcVoiceFormats[sample], item.row->voiceFolder);
    }
    // Stored last and with release order, so a thread that sees the 1 through an acquire load also
    // sees everything Load has filled in.
    loaded.store(1, std::memory_order_release);
}

void CCustomizeMenuMenuCharacter::Finish() {
    screen_.Adopt();
    cursors_.Adopt();
    icons_.Adopt();
    CustomizeAnim_Still(screen_, "CustomizeMenu_Bg", "cus_bg000", kMcBgLayer);
    CustomizeAnim_Still(screen_, "CustomizeMenu_Help_4", "cus_info_2line", kMcHelpLayer);
    CustomizeAnim_Still(screen_, "CustomizeMenu_Header", "cus_listbg500", kMcHeaderLayer);
    CustomizeAnim_Still(screen_, "CustomizeMenu_IP", "cus_ip000", kMcIpLayer);
    CustomizeAnim_Loop(cursors_, "charasel_cursor", "csel_cursor_ac_%03d", 100, 4, 20, kMcCursorLayer);
    // The animation is numbered by the item's position and not by its picture number. Its three
    // slots are the label, the single frame and the end tag.
    for (size_t i = 0; i < pictures_.size(); ++i) {
        CustomizePatterns& picture = *pictures_[i];
        picture.Adopt();
        if (CPaniData_Anime* anime = CustomizeAnim_New(picture, McNumbered("CHARA_IMAGE_%03d", int32_t(i)).c_str(), 3, kMcPictureLayer)) {
            anime->AddLabel("PREVIEW");
            anime->AddFrame("menu_preview000", 4.0f * kMcSecondsPerFrame);
            anime->AddEndTag(1);
        }
    }
    for (size_t n = 0; n < layout_.size(); ++n) {
        const IconLayoutEntry& entry = layout_[n];
        // An icon name with a percent sign would add a conversion of its own to the format
        // McBuildIcon makes, so such an entry gets no animations.
        if (std::string(entry.icon).find('%') != std::string::npos) continue;
        // The suffix is the layout index, the same number that item.icon holds, and ShowIcons
        // finds the animations again by these names.
        McBuildIcon(icons_, entry, "CharaIcon_" + std::to_string(n), "");
        McBuildIcon(icons_, entry, "CharaIconH_" + std::to_string(n), "l");
        McBuildIcon(icons_, entry, "CharaIconC_" + std::to_string(n), "c");
    }
    // No fighter stands in the preview here.
    ColorPreview_Reset();
    Kdx6Draw_CacheClear();
    // Restarts the count that keeps input closed and fades the cursor in.
    inputFrame_ = 0;
}

void CCustomizeMenuMenuCharacter::Step() {
    screen_.anims.Update();
    cursors_.anims.Update();
    icons_.anims.Update();
}

// An available announcer is switched at once, while any other one leads to a dialog or a refusal.
// Nothing is charged here.
void CCustomizeMenuMenuCharacter::HandleDecide(const AnnouncerItem& item) {
    const AnnouncerRow& row = *item.row;
    if (Announcer_IsAvailable(row)) {
        // The on flag in the save and the off flag in the settings are written as opposites in
        // both branches, so a change to one needs the matching change to the other.
        if (SaveAnnouncer_On(row.flag)) {
            // The last one on stays on, without a sound.
            if (SaveAnnouncer_CountOn() <= 1) return;
            SaveAnnouncer_SetOn(row.flag, false);
            SaveAnnouncer_SetOff(row.flag, true);
        } else {
            SaveAnnouncer_SetOn(row.flag, true);
            SaveAnnouncer_SetOff(row.flag, false);
        }
        Customize_Cue(kCustomizeCueDecide);
        return;
    }
    // Never sold, or no flags to keep it in: nothing to buy.
    if (row.kind == kAnnouncerNeverSold || row.flag < 0 || row.flag >= kAnnouncerFlags) {
        Customize_Cue(kCustomizeCueBack);
        return;
    }
    // A balance of exactly 5000 is enough, while 4999 gives the notice. pending_ is cleared for
    // the notice so that confirming it cannot count as a purchase.
    if (PlayerResult_GetIp() < uint32_t(kAnnouncerPrice)) {
        pending_ = nullptr;
        CustomizeMenu_OpenDialog(kDlgButtonsOk, {CustomizeText(kMcTextNotEnoughPoints)}, CustomizeTextOrEmpty(kMcTextOneButtonGuide));
    } else {
        // The pointer stays valid while the dialog is open because items_ is not resized after
        // Load.
        pending_ = &item;
        CustomizeMenu_OpenDialog(kDlgButtonsYesNo, {row.name, nullptr, CustomizeText(kMcTextBuyQuestion)});
    }
    Customize_Cue(kCustomizeCueDecide);
}

// Every voice is stopped first, so a new sample does not overlap one from another announcer.
void CCustomizeMenuMenuCharacter::PlayVoice(int32_t item) {
    for (auto& pair : voices_)
        for (auto& voice : pair)
            if (voice) voice->StopNow();
    // The turn flips before it is used. It starts false, so the first press takes sample 1 (900)
    // and the second takes sample 0 (600).
    voiceTurn_ = !voiceTurn_;
    const int32_t sample = voiceTurn_ ? 1 : 0;
    lastSample_ = kMcVoiceNumbers[sample];
    lastVoiceItem_ = item;
    // The turn and the last-played values have already changed here, so a press on an announcer
    // without a voice still uses up a turn.
    if (item < 0 || size_t(item) >= voices_.size()) return;
    if (CSoundEffect_Element* voice = voices_[size_t(item)][size_t(sample)].get(); voice && voice->GetSize() > 0)
        voice->Play(nullptr);
}

// While the dialog is open the pad does not reach the grid and inputFrame_ stands still. ListStep
// runs on either path, so a slide already under way can finish.
int32_t CCustomizeMenuMenuCharacter::Update() {
    if (CustomizeMenu_DialogOpen()) {
        // StepDialog is called first so that the dialog advances even when nothing is pending. The
        // flag and the balance need no new test because HandleDecide checked both before it set
        // pending_.
        if (CustomizeMenu_StepDialog() && pending_ && CustomizeMenu_Dialog().result == kDlgResultAccepted) {
            const int32_t flag = pending_->row->flag;
            PlayerResult_SetIp(PlayerResult_GetIp() - uint32_t(kAnnouncerPrice));
            SaveAnnouncer_SetOwned(flag, true);
            SaveAnnouncer_SetOn(flag, true);
            SaveAnnouncer_SetOff(flag, false);
        }
        // Cleared after any answer once the dialog has closed, so a refused purchase cannot be
        // completed by a later dialog.
        if (!CustomizeMenu_DialogOpen()) pending_ = nullptr;
        ListStep();
        return kCustomizeStay;
    }
    // Input waits for the cursor's slide to end, and frames spent sliding do not count towards
    // inputFrame_.
    if (!glide_.Moving()) {
        ++inputFrame_;
        if (inputFrame_ >= kAnnouncerInputFrame) {
            PadState view;
            PadState_GetAnyPad(view);
            const uint8_t dir = view.dir.newDir;
            // One action is taken per frame: decide comes before cancel, then a direction, then
            // the voice button. Directions are keypad digits, so the diagonals 1, 3, 7 and 9 do
            // nothing.
            if (PadState_CheckDecide(view, kPadTestPressed)) {
                if (!items_.empty()) HandleDecide(items_[size_t(list_.selected)]);
            } else if (PadState_CheckCancel(view, kPadTestPressed)) {
                Customize_Cue(kCustomizeCueBack);
                return kCustomizeTop;
            } else if (dir == 8 || dir == 2 || dir == 4 || dir == 6) {
                Customize_Cue(kCustomizeCueMove);
                list_.Move(dir == 8 ? kMenuMoveUp : dir == 2 ? kMenuMoveDown : dir == 4 ? kMenuMoveLeft : kMenuMoveRight);
            } else if ((view.buttons[kCustomizeButtonOwnedOnly] & kPadPressed) && !items_.empty()) {
                PlayVoice(list_.selected);
            }
        }
    }
    ListStep();
    return kCustomizeStay;
}

// Starts slides only when the selection differs from lastCursor_, then advances both of them by
// one frame. It belongs once in each Update, since a second call would double the speed.
void CCustomizeMenuMenuCharacter::ListStep() {
    if (!items_.empty() && list_.selected != lastCursor_) {
        const MenuItem& cell = list_.items[size_t(list_.selected)];
        // lastCursor_ is -1 until the first call, where the cursor is put straight onto its cell
        // instead of sliding in from elsewhere.
        if (lastCursor_ < 0) glide_.Place(cell.x, cell.y);
        glide_.Start(cell.x, cell.y, 1);
        // The two tests tell the view whether the cell is in the first column and in the first
        // row: item 20 gives true and false, item 7 gives false and true.
        CustomizeView_Follow(scroll_, cell.x, cell.y, list_.selected % kMcColumns == 0, list_.selected < kMcColumns,
                             {kMcBandLeft, kMcBandRight, kMcBandTop, kMcBandBottom}, kMcScrollFrames);
        lastCursor_ = list_.selected;
    }
    glide_.Advance();
    scroll_.Advance();
}

// The three conditions exclude each other, so each item asks for one look: C when on, the plain
// one when available but off, H when not available. The flags are read on every draw, so a
// purchase or a switch shows without a rebuild.
void CCustomizeMenuMenuCharacter::ShowIcons() {
    for (const AnnouncerItem& item : items_) {
        const AnnouncerRow& row = *item.row;
        const bool available = Announcer_IsAvailable(row);
        const bool on = available && SaveAnnouncer_On(row.flag);
        const std::string n = std::to_string(item.icon);
        CustomizeAnim_Show(icons_.anims.GetAnime(("CharaIconC_" + n).c_str()), on);
        CustomizeAnim_Show(icons_.anims.GetAnime(("CharaIcon_" + n).c_str()), !on && available);
        CustomizeAnim_Show(icons_.anims.GetAnime(("CharaIconH_" + n).c_str()), !on && !available);
    }
}

// Needs at least one item, which Draw checks. Availability is tested before the kind, so a kind 2
// announcer that is available gets the on or use text and not the not-sold text.
void CCustomizeMenuMenuCharacter::DrawLines(uint32_t colour) {
    const AnnouncerRow& row = *items_[size_t(list_.selected)].row;
    char line[160];
    std::snprintf(line, sizeof line, "%s - %s", CustomizeTextOrEmpty(kMcTextHeading), row.name);
    CustomizeMenu_DrawText(kMcLineX, kMcLine1Y, line, colour, kMcTextLayer);
    const bool available = Announcer_IsAvailable(row);
    if (available && SaveAnnouncer_On(row.flag))
        std::snprintf(line, sizeof line, "%s", CustomizeTextOrEmpty(kMcTextOn));
    else if (available)
        std::snprintf(line, sizeof line, "%s", CustomizeTextOrEmpty(kMcTextUse));
    else if (row.kind == kAnnouncerNeverSold)
        std::snprintf(line, sizeof line, "%s", CustomizeTextOrEmpty(kMcTextNotSold));
    else
        std::snprintf(line, sizeof line, "%d %s", kAnnouncerPrice, CustomizeTextOrEmpty(kMcTextPoints));
    CustomizeMenu_DrawText(kMcLineX, kMcLine2Y, line, kMcStateColour, kMcTextLayer);
}

void CCustomizeMenuMenuCharacter::Draw(uint32_t colour, int32_t) {
    if (!items_.empty()) DrawLines(colour);
    CustomizeMenu_DrawBalance(colour, kMcBalanceLayer);
    if (CPaniData_Anime* cursor = cursors_.anims.GetAnime("charasel_cursor")) {
        // Grid position minus scroll gives the place on screen. Item 23 without scroll lands at x
        // = 104 + 156 + 24 = 284 and y = 116 + 276 + 80 = 472.
        CustomizeAnim_Place(cursor, kMcViewX + glide_.x - scroll_.x + kMcCursorOffsetX, kMcViewY + glide_.y - scroll_.y + kMcCursorOffsetY);
        // The cursor fades in just before input opens: frame 55 gives 0, frame 56 gives 51, frame
        // 59 gives 204 and frame 60 gives 255. It is therefore fully opaque from the first frame
        // that accepts a press.
        const int32_t alpha = inputFrame_ <= kMcHiddenUpTo ? 0 : inputFrame_ < kAnnouncerInputFrame ? (inputFrame_ - kMcHiddenUpTo - 1) * kMcAlphaStep : 255;
        cursor->visible = alpha > 0 && !items_.empty() ? 1 : 0;
        cursor->colour = uint32_t(alpha) << 24 | 0xFFFFFFu;
    }
    ShowIcons();
    cursors_.anims.Draw();
    screen_.anims.Draw();
    icons_.anims.Draw();
    if (!items_.empty()) {
        CustomizePatterns& picture = *pictures_[size_t(list_.selected)];
        // The picture is advanced here and not in Step, so only the selected announcer's animation
        // moves on.
        picture.anims.Update();
        picture.anims.Draw();
    }
    // The open dialog takes the place of the key guide, which is not drawn under it.
    if (CustomizeMenu_DialogOpen()) {
        CustomizeMenu_Dialog().Draw(kMcDialogLayer);
        return;
    }
    CustomizeMenu_DrawKeyGuide(colour, kMcGuideLayer, CustomizeTextOrEmpty(kMcTextGuide));
}

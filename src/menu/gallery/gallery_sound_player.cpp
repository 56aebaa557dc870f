/*
 * Plays one gallery folder: a character's voices, the music or a character's winner demos, told
 * apart by mode_ and the sign of chara_. Start leaves the rows to a loader thread, and Update
 * stays not ready until that thread is joined, the unlocks are applied and the fade has ended.
 * After that Update takes at most one input per frame, then steps the movers and watches for the
 * end of a voice. Music loads on a second thread, which blocks input while it runs. Closing fades
 * out, releases and sets closed_; a chosen demo instead keeps the rows and changes scene.
 */
#include "menu/gallery/gallery_sound_player.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "boot/global_resources.h"
#include "chara/state/battle_flow_state.h"
#include "charaselect/random_picks.h"
#include "flow/play_records.h"
#include "flow/win_demo.h"
#include "flow/scene_fade.h"
#include "gfx/draw_list.h"
#include "input/pad_state.h"
#include "menu/gallery/gallery_list.h"
#include "menu/gallery/gallery_scene.h"
#include "menu/gallery/player_points.h"
#include "replay/save/system_save_access.h"
#include "scene/sys_window.h"
#include "shell/scene_state.h"
#include "sound/bgm_player.h"
#include "sound/sound_effect_manager.h"
#include "systext/number_text.h"
#include "systext/tagged_text.h"

namespace {

constexpr const char* kSoundTextPath = "./System/str_jp/GallerySoundText.csv";
constexpr const char* kPlayerSoundListPath = "./System/str_jp/SoundList.csv";
constexpr const char* kPlayerDemoListPath = "./System/str_jp/WinnerDemoList.csv";
constexpr int32_t kRowStep = 40;
constexpr int32_t kCursorX = 641;
constexpr int32_t kCursorTop = 60;
// Limits of the cursor's y less the scroll. From 60 to 540 there are thirteen places 40 apart,
// just as 120 to 600 below holds thirteen rows; the two pairs have to change together or the
// cursor leaves the visible rows.
constexpr int32_t kScrollTop = 60;
constexpr int32_t kScrollBottom = 540;
constexpr int32_t kRowsTop = 120;
constexpr int32_t kRowsBottom = 600;
constexpr int32_t kSoundGlideFrames = 4;
constexpr int32_t kSoundTextLayer = 26;
constexpr uint32_t kSoundWhite = 0xFFFFFFFFu;
constexpr uint32_t kYellow = 0xFFFFFF00u;
constexpr uint32_t kGrey = 0xFFC8C8C8u;
// Buttons of the pad view: stop, loop, buy all.
constexpr int32_t kSoundButtonStop = 0;
constexpr int32_t kSoundButtonLoop = 1;
constexpr int32_t kSoundButtonBuyAll = 8;
// Steps the movers take at once when a winner demo is chosen, so that the
// list stands still while the player fades out.
constexpr int32_t kSoundSettleSteps = 5;
// Texts of GallerySoundText.csv.
enum SoundText : int32_t {
    kSoundTextPriceUnit = 0,
    kSoundTextNoPoints = 1,
    kSoundTextGuideVoice = 2,
    kSoundTextGuideMusic = 3,
    kSoundTextHiddenTitle = 5,
    kSoundTextLocked = 6,
    kSoundTextOpen = 7,
    kSoundTextPriceSuffix = 8,
    kSoundTextGuideDemos = 9,
    kSoundTextBuyAll = 11,
    kSoundTextBuyAllUnit = 12,
    kSoundTextNothingToBuy = 14,
    kSoundTextNoPointsGuide = 15,
};

bool SoundPressed(const PadState& view, int32_t button) { return (view.buttons[button] & kPadPressed) != 0; }

// The voice folders load "./se/<file>"; music rows hold a music number.
std::unique_ptr<CSoundEffect_Element> LoadVoice(const char* file) {
    // Gives null for a missing name and for a file that does not load. The row stays in the list
    // all the same, so users of voices_ test the pointer.
    if (!file || !*file) return nullptr;
    auto element = CSoundEffect_Element::Create(&SoundEffect_GetManager());
    char path[256];
    std::snprintf(path, sizeof path, "./se/%s", file);
    if (!element || !element->Load(path)) return nullptr;
    element->volumeType = SeVolumeType_Voice;
    return element;
}

}  // namespace

// Runs on the loader thread with the mode and character that Start set beforehand. Flags are left
// alone here: ApplyRowUnlocks writes them on the game thread after the join.
void GallerySoundLoader::Body() {
    CGallerySoundPlayer& p = *player;
    GalleryAnim_ReadFiles(&p.patternFiles_);
    if (p.mode_ == kGallerySoundList)
        p.BuildSoundRows(p.soundCells_, p.chara_);
    else
        p.BuildDemoRows(p.demoCells_, p.chara_);
}

CGallerySoundPlayer::CGallerySoundPlayer() { loader_.player = this; }

CGallerySoundPlayer::~CGallerySoundPlayer() { Release(); }

// Called by the gallery's loader before any folder is opened. Texts and rows keep pointers
// obtained from these tables, so reading them again while a folder is shown would leave the rows
// pointing at old text.
void CGallerySoundPlayer::LoadLists() {
    Gallery_ReadTable(&textFile_, &textCells_, kSoundTextPath);
    for (int32_t i = 0; i < kGallerySoundTextCount; ++i) {
        const char* text = textCells_.GetCell(0, uint32_t(i));
        texts_[i] = text && *text ? text : nullptr;
    }
    Gallery_ReadTable(&soundFile_, &soundCells_, kPlayerSoundListPath);
    Gallery_ReadTable(&demoFile_, &demoCells_, kPlayerDemoListPath);
}

void CGallerySoundPlayer::Recount() {
    // With 10 rows this reads rows 2 to 8. Adding to row instead of subtracting from the unsigned
    // count keeps an empty table from wrapping round to a huge limit.
    for (uint32_t row = 2; row + 1 < soundCells_.RowCount(); ++row) {
        if (!soundCells_.GetCell(1, row)) continue;
        const int32_t flag = Gallery_SoundFlag(Gallery_CellInt(soundCells_, 2, row));
        if (Gallery_CellInt(soundCells_, 8, row) == kGalleryUnlockFree) GalleryFlag_SetOpen(flag);
        // A row marked "1" owns its key, and the key's answer is that row's own flag, so asking
        // would tell nothing new. Other rows open when the owner's flag is open.
        const char* owner = soundCells_.GetCell(10, row);
        if ((!owner || std::strcmp(owner, "1") != 0) && Gallery_IsKeyOpen(soundCells_.GetCell(3, row)))
            GalleryFlag_SetOpen(flag);
    }
    // Goes second so that a demo row following a key of the sound list sees the flags just opened
    // above.
    for (uint32_t row = 2; row + 1 < demoCells_.RowCount(); ++row) {
        if (!demoCells_.GetCell(1, row)) continue;
        const char* owner = demoCells_.GetCell(9, row);
        if ((!owner || std::strcmp(owner, "1") != 0) && Gallery_IsKeyOpen(demoCells_.GetCell(4, row)))
            GalleryFlag_SetOpen(Gallery_DemoFlag(Gallery_CellInt(demoCells_, 3, row)));
    }
}

// Puts a folder back to its first row with nothing playing. Mode, character and rows are not
// touched; Start sets those.
void CGallerySoundPlayer::Reset() {
    cursor_ = 0;
    playing_ = -1;
    ready_ = closed_ = closing_ = paused_ = loop_ = played_ = false;
    dialogOpen_ = infoOnly_ = buyAll_ = false;
    cursorMover_ = UiLerpMover{};
    cursorMover_.x = kCursorX;
    cursorMover_.y = kCursorTop;
    scrollMover_ = UiLerpMover{};
    // The fresh mover has no link to scroll_, so it is tied to it again; MoveCursor scrolls the
    // list through this mover.
    scrollMover_.targetY = &scroll_;
    scroll_ = 0;
}

void CGallerySoundPlayer::Start(int32_t mode, int32_t chara, const char* title, int32_t folderFlag) {
    // The last loader is joined before the fields that its Body reads are overwritten.
    SceneResourceThread_Join(&loader_);
    mode_ = mode;
    chara_ = chara;
    title_ = title;
    folderFlag_ = folderFlag;
    rowCount_ = 0;
    // Tells Update that this load still has to be finished on the game thread; it is cleared there
    // once the rows are taken over.
    rowsPending_ = true;
    SceneResourceThread_Start(&loader_);
}

bool CGallerySoundPlayer::Loading() { return SceneResourceThread_IsRunning(&loader_); }

void CGallerySoundPlayer::BuildSoundRows(const CsvCellTable& cells, int32_t folderChara) {
    chara_ = folderChara;
    rowCount_ = 0;
    for (uint32_t row = 2; row + 1 < cells.RowCount(); ++row) {
        const char* chara = cells.GetCell(1, row);
        // The test for an empty cell matters because atoi gives 0 for it, which would put blank
        // rows into the folder of character 0.
        if (!chara || !*chara || std::atoi(chara) != chara_) continue;
        // The folder holds 128 rows; further rows stay out.
        if (rowCount_ == kGallerySoundRows) break;
        GallerySoundRow& r = rows_[rowCount_];
        r = GallerySoundRow{};
        r.chara = chara_;
        r.flag = Gallery_SoundFlag(Gallery_CellInt(cells, 2, row));
        r.key = cells.GetCell(3, row);
        r.title = cells.GetCell(4, row);
        r.file = cells.GetCell(5, row);
        r.hideTitle = Gallery_CellInt(cells, 6, row) != 0;
        r.unlockKind = Gallery_CellInt(cells, 8, row);
        r.unlockValue = Gallery_CellInt(cells, 9, row);
        r.description = cells.GetCell(11, row);
        // Slot i of voices_ belongs to row i. In the music folder the file cell holds a track
        // number instead of a file name, so no voice is loaded and the slot is emptied.
        voices_[rowCount_] = chara_ >= 0 ? LoadVoice(r.file) : nullptr;
        ++rowCount_;
    }
}

// Runs on the game thread because it writes save flags. Demo rows are left out: whether they can
// be chosen depends on DemoAvailable instead.
void CGallerySoundPlayer::ApplyRowUnlocks() {
    if (mode_ != kGallerySoundList) return;
    for (int32_t i = 0; i < rowCount_; ++i)
        if (Gallery_UnlockHolds(rows_[i].unlockKind, rows_[i].unlockValue)) GalleryFlag_SetOpen(rows_[i].flag);
}

void CGallerySoundPlayer::BuildDemoRows(const CsvCellTable& cells, int32_t folderChara) {
    chara_ = folderChara;
    rowCount_ = 0;
    for (uint32_t row = 2; row < cells.RowCount(); ++row) {
        const char* chara = cells.GetCell(1, row);
        if (!chara || std::atoi(chara) != chara_) continue;
        if (rowCount_ == kGallerySoundRows) break;
        GallerySoundRow& r = rows_[rowCount_++];
        r = GallerySoundRow{};
        r.chara = chara_;
        // Number, key and title sit in columns 3, 4 and 5 here, one to the right of the sound
        // list's 2, 3 and 4. Recount reads the same number and key columns and has to change along
        // with these.
        r.flag = Gallery_DemoFlag(Gallery_CellInt(cells, 3, row));
        r.key = cells.GetCell(4, row);
        r.title = cells.GetCell(5, row);
        r.demoKind = Gallery_CellInt(cells, 6, row);
        r.demoNumber = Gallery_CellInt(cells, 7, row);
        r.stage = Gallery_CellInt(cells, 8, row);
        r.description = cells.GetCell(11, row);
    }
}

const char* CGallerySoundPlayer::Text(int32_t n) const {
    return n >= 0 && n < kGallerySoundTextCount ? texts_[n] : nullptr;
}

// A price of 0 is still for sale; a negative one keeps the row locked without an offer.
bool CGallerySoundPlayer::ForSale(const GallerySoundRow& row) const {
    return row.unlockKind == kGalleryUnlockBuy && row.unlockValue >= 0;
}

int64_t CGallerySoundPlayer::BuyAllTotal() const {
    // Sixty-four bits because up to 128 prices of nearly 2^31 each add up to about 2.7 * 10^11,
    // far beyond an int32_t.
    int64_t total = 0;
    for (int32_t i = 0; i < rowCount_; ++i)
        if (!GalleryFlag_IsOpen(rows_[i].flag) && ForSale(rows_[i])) total += rows_[i].unlockValue;
    return total;
}

bool CGallerySoundPlayer::DemoAvailable(int32_t i) const {
    // The seen table is bounded: a character or demo number out of its
    // range is never available.
    return i >= 0 && i < rowCount_ && WinDemoSeen_Get(chara_, rows_[i].demoNumber);
}

void CGallerySoundPlayer::JoinMusic() {
    if (music_.joinable()) music_.join();
}

// False without a thread and also once the thread has finished but is not joined yet. The acquire
// pairs with the thread's release store, so its work is visible when this turns false.
bool CGallerySoundPlayer::MusicRunning() const {
    return music_.joinable() && !musicDone_.load(std::memory_order_acquire);
}

void CGallerySoundPlayer::StartBgmThread(int32_t number) {
    // Assigning to a std::thread that is still joinable ends the program, so the old one is joined
    // first. This waits if it is still loading.
    JoinMusic();
    musicNumber_ = number;
    // Cleared before the new thread exists; a true left from the last one would make Update join
    // at once and stall the frame for the whole load.
    musicDone_.store(false, std::memory_order_release);
    music_ = std::thread([this] {
        if (Bgm_Load(musicNumber_)) Bgm_Play();
        // Set even when the track does not load, since input stays blocked until then. The thread
        // uses this object, which is why Release joins it.
        musicDone_.store(true, std::memory_order_release);
    });
}

// A row without a loaded voice counts as stopped, so StepVoiceEnd clears it in the very frame it
// was chosen.
bool CGallerySoundPlayer::VoiceStopped(int32_t i) const {
    return i < 0 || i >= rowCount_ || !voices_[i] || !voices_[i]->IsPlaying();
}

// The factor scales a full volume of 10000, so 0.5 gives 5000; the track's own volume is passed
// through unchanged.
void CGallerySoundPlayer::SetMusicFactor(float factor) { Bgm_SetVolume(int32_t(10000 * factor), Bgm_GetTrackVolume()); }

void CGallerySoundPlayer::GrantTrophy(const GallerySoundRow& row) const {
    // Rows that were not for sale request nothing. Of the rest, voices request 22 and music 23,
    // once after a purchase and again whenever the row is decided on.
    if (row.unlockKind != kGalleryUnlockBuy) return;
    TrophyUnlock_Request(chara_ >= 0 ? 22 : 23);
}

void CGallerySoundPlayer::MoveCursor(int32_t direction) {
    // Also keeps the remainders below from dividing by zero.
    if (rowCount_ == 0) return;
    const int32_t next = direction == 2 ? (cursor_ + 1) % rowCount_ : (cursor_ + rowCount_ - 1) % rowCount_;
    // In a folder of one row the cursor wraps onto itself, and then neither glide nor cue follows.
    if (next == cursor_) return;
    cursor_ = next;
    const int32_t y = kRowStep * cursor_ + kCursorTop;
    cursorMover_.SetTarget(kCursorX, y, kSoundGlideFrames);
    Gallery_Cue(kGalleryCueMove);
    // Scrolls just far enough to bring the cursor back inside the limits. Row 13 has y = 40 * 13 +
    // 60 = 580; with scroll 0 that is beyond 540, so the target becomes 580 - 540 = 40 and the row
    // is drawn at 600, the lowest visible place.
    const int32_t offset = y - scroll_;
    if (offset < kScrollTop || offset > kScrollBottom)
        scrollMover_.SetTarget(0, y - std::clamp(offset, kScrollTop, kScrollBottom), kSoundGlideFrames);
}

void CGallerySoundPlayer::StopPlaying() {
    if (playing_ < 0) return;
    GallerySoundAnim_SetPlay(&anims_, 0, 0.0f);
    if (chara_ < 0) {
        Bgm_Stop();
    } else {
        if (voices_[playing_]) voices_[playing_]->StopNow();
        // The music was lowered to half while the voice played and goes back to full here.
        SetMusicFactor(1.0f);
    }
    paused_ = false;
    // Cleared last because the lines above still use it as the index of the voice.
    playing_ = -1;
}

void CGallerySoundPlayer::DecideSound(int32_t r) {
    GallerySoundRow& row = rows_[r];
    GalleryFlag_SetSeen(row.flag);
    GrantTrophy(row);
    // Checked after this row was marked, so the last unseen row completes the folder. Locked rows
    // do not count against it.
    bool allSeen = true;
    for (int32_t i = 0; i < rowCount_; ++i)
        if (GalleryFlag_IsOpen(rows_[i].flag) && !GalleryFlag_IsSeen(rows_[i].flag)) allSeen = false;
    if (allSeen) GalleryFlag_SetSeen(folderFlag_);
    if (r == playing_) {
        if (chara_ < 0) {
            // Pauses when a track is playing and not yet paused. With no track playing, paused_
            // becomes false and Bgm_Play is called instead.
            paused_ = Bgm_GetPlayingNo() >= 0 && !paused_;
            if (paused_)
                Bgm_Pause();
            else
                Bgm_Play();
        } else if (!paused_) {
            paused_ = true;
            if (voices_[r]) voices_[r]->Pause();
            // The music is at full volume while the voice is paused and goes back to half when it
            // resumes.
            SetMusicFactor(1.0f);
        } else {
            paused_ = false;
            if (voices_[r]) voices_[r]->Resume();
            SetMusicFactor(0.5f);
        }
        GallerySoundAnim_SetPlay(&anims_, -1, paused_ ? 0.0f : 1.0f);
        return;
    }
    if (playing_ >= 0 && chara_ >= 0 && voices_[playing_]) voices_[playing_]->StopNow();
    paused_ = false;
    if (chara_ < 0) {
        // The play button is not started here: the track still has to load, and Update starts the
        // button once the thread has ended. A voice starts its button at once.
        StartBgmThread(std::atoi(row.file ? row.file : "0"));
    } else {
        if (voices_[r]) voices_[r]->PlayAtVoiceVolume();
        SetMusicFactor(0.5f);
        GallerySoundAnim_SetPlay(&anims_, 1, 1.0f);
    }
    playing_ = r;
    // Tells Close that the music folder replaced the menu music, which then has to be loaded
    // again.
    played_ = true;
}

void CGallerySoundPlayer::OpenInfo(const char* text, const char* guide) {
    dialog_.Reset();
    dialog_.SetButtons(kDlgButtonsOk);
    dialog_.SetMessage(text ? text : "");
    if (guide) dialog_.SetKeyGuide(guide);
    dialog_.SetInputPlayer(1, 0);
    dialog_.Open();
    // infoOnly_ makes StepDialog close on any answer, so confirming a message can't be taken for a
    // purchase.
    dialogOpen_ = infoOnly_ = true;
}

void CGallerySoundPlayer::OpenPurchase(int32_t r) {
    char price[64];
    std::snprintf(price, sizeof price, "%d%s", rows_[r].unlockValue, Text(kSoundTextPriceUnit) ? Text(kSoundTextPriceUnit) : "");
    dialog_.Reset();
    dialog_.SetButtons(kDlgButtonsYesNo, kDlgResultDeclined);
    dialog_.AddMessageLine(rows_[r].title ? rows_[r].title : "");
    dialog_.AddMessageLine(price);
    dialog_.SetInputPlayer(1, 0);
    dialog_.Open();
    dialogOpen_ = true;
    // Both flags may be left over from an earlier dialog. A stale buyAll_ would charge total_
    // instead of this row's price.
    infoOnly_ = buyAll_ = false;
    Gallery_Cue(kGalleryCueDecide);
}

void CGallerySoundPlayer::OpenBuyAll() {
    // Kept in the object so that StepDialog charges the same amount the dialog showed.
    total_ = BuyAllTotal();
    if (total_ >= 1) {
        // Totals of 1,000,000,000 and more have no digits in this format.
        char digits[32] = {};
        if (total_ < 1000000000) FormatNumberWithCommas(uint32_t(total_), digits, sizeof digits);
        char line[96];
        std::snprintf(line, sizeof line, "%s %s", digits, Text(kSoundTextBuyAllUnit) ? Text(kSoundTextBuyAllUnit) : "");
        dialog_.Reset();
        dialog_.SetButtons(kDlgButtonsYesNo, kDlgResultDeclined);
        dialog_.AddMessageLine(Text(kSoundTextBuyAll) ? Text(kSoundTextBuyAll) : "");
        dialog_.AddMessageLine(line);
        dialog_.SetInputPlayer(1, 0);
        dialog_.Open();
        dialogOpen_ = buyAll_ = true;
        infoOnly_ = false;
    } else {
        OpenInfo(Text(kSoundTextNothingToBuy), nullptr);
    }
    Gallery_Cue(kGalleryCueDecide);
}

void CGallerySoundPlayer::StepDialog() {
    dialog_.Update();
    if (dialog_.result == kDlgResultNone) return;
    if (dialog_.result == kDlgResultDeclined || infoOnly_) {
        dialogOpen_ = false;
        return;
    }
    // The cursor can't move while the dialog is open, because Update sends input to the dialog
    // alone; rows_[cursor_] is therefore still the row that was offered.
    const int64_t price = buyAll_ ? total_ : rows_[cursor_].unlockValue;
    if (int64_t(PlayerPoints_Get()) < price) {
        // The message replaces the offer in the same dialog object, and dialogOpen_ stays true
        // until the message is answered.
        OpenInfo(Text(kSoundTextNoPoints), Text(kSoundTextNoPointsGuide) ? Text(kSoundTextNoPointsGuide) : "");
        return;
    }
    PlayerPoints_Set(uint32_t(int64_t(PlayerPoints_Get()) - price));
    // The trophy needs a row that was really bought. In a buy-all the cursor may stand on a row
    // already open or not for sale, so the last row opened stands for the rest.
    int32_t last = cursor_;
    if (buyAll_) {
        for (int32_t i = 0; i < rowCount_; ++i) {
            // The same condition as in BuyAllTotal, so the rows opened are the ones that were paid
            // for.
            if (GalleryFlag_IsOpen(rows_[i].flag) || !ForSale(rows_[i])) continue;
            GalleryFlag_SetOpen(rows_[i].flag);
            last = i;
        }
    } else {
        GalleryFlag_SetOpen(rows_[cursor_].flag);
    }
    dialogOpen_ = false;
    GrantTrophy(rows_[last]);
}

void CGallerySoundPlayer::StepVoiceEnd() {
    // Music is left out, and a paused voice is not taken for one that has ended.
    if (chara_ < 0 || playing_ < 0 || paused_ || !VoiceStopped(playing_)) return;
    // With looping on, the same voice starts over and playing_ stays. A row without a voice falls
    // through and is cleared, as it could not play again.
    if (loop_ && voices_[playing_]) {
        voices_[playing_]->PlayAtVoiceVolume();
        return;
    }
    playing_ = -1;
    paused_ = false;
    GallerySoundAnim_SetPlay(&anims_, 0, 0.0f);
    SetMusicFactor(1.0f);
}

void CGallerySoundPlayer::Close() {
    // Blocks further input at once and keeps Update from starting the play button when the menu
    // music's thread ends.
    closing_ = true;
    SceneFade_FadeOut(kGalleryFadeFrames);
    Gallery_Cue(kGalleryCueCancel);
    StopPlaying();
    SetMusicFactor(1.0f);
    // The menu music comes back after the music folder played something.
    if (chara_ < 0 && (played_ || Bgm_GetPlayingNo() < 0)) StartBgmThread(kGalleryMenuBgm);
}

void CGallerySoundPlayer::StartDemo(const GallerySoundRow& row) {
    GalleryFlag_SetSeen(row.flag);
    WinDemoState demo;
    demo.active = 1;
    demo.winner = chara_;
    demo.nextStage = 1;
    demo.player = 0;
    demo.stageBackground = 0;
    demo.stage = row.stage;
    // A stage of -1 means the row names none, so the stage list is built and the stage it picked
    // is used.
    if (demo.stage == -1) {
        StageList_BuildForMode(0);
        demo.stage = g_CharaSelPickedStage;
    }
    // Kinds 1 to 3 pass and other values become 0, so a -1 from the list does not turn into 255 in
    // the byte. Kinds 1 and 2 also drop the demo number.
    demo.demoKind = uint8_t(row.demoKind >= 1 && row.demoKind <= 3 ? row.demoKind : 0);
    demo.demoNumber = row.demoKind == 1 || row.demoKind == 2 ? 0 : row.demoNumber;
    g_WinDemoState = demo;
    // The pending flag stops input from now on and makes Update change scene when the fade below
    // has ended.
    g_GalleryDemoRequest.active = g_GalleryDemoRequest.pending = true;
    g_GalleryDemoRequest.name = row.title;
    // The gallery stays allocated while the demo's scene runs, so the request carries the function
    // that frees it.
    g_GalleryDemoRequest.releaseGallery = Gallery_Release;
    g_BtlModeInfo.playKind = 0;
    g_BtlModeInfo.subMode = 0;
    SceneFade_FadeOut(kGalleryFadeFrames);
    Gallery_Cue(kGalleryCueDecide);
    for (int32_t i = 0; i < kSoundSettleSteps; ++i) {
        cursorMover_.Step();
        scrollMover_.Step();
    }
}

void CGallerySoundPlayer::Decide() {
    // In an empty folder the cursor is 0 and so is the row count, so there is no row to answer
    // for.
    if (cursor_ >= rowCount_) return;
    const GallerySoundRow& row = rows_[cursor_];
    if (mode_ == kGallerySoundDemos) {
        // A demo not seen in play yet answers nothing.
        if (DemoAvailable(cursor_)) StartDemo(row);
        return;
    }
    if (GalleryFlag_IsOpen(row.flag))
        DecideSound(cursor_);
    else if (ForSale(row))
        OpenPurchase(cursor_);
}

void CGallerySoundPlayer::Update() {
    if (music_.joinable() && musicDone_.load(std::memory_order_acquire)) {
        music_.join();
        // The track the thread started: the play button runs (the button is
        // the game thread's, so it is set here rather than by the thread).
        if (!closing_ && playing_ >= 0) GallerySoundAnim_SetPlay(&anims_, 1, 1.0f);
    }
    if (!ready_) {
        if (Loading()) return;
        // Done once per Start. On the way back from a demo ready_ is false again, but the rows are
        // still there and this part is passed over.
        if (rowsPending_) {
            SceneResourceThread_Join(&loader_);
            ApplyRowUnlocks();
            rowsPending_ = false;
            GallerySoundAnim_Build(&anims_, &patternFiles_, mode_);
            // Music always loops.
            if (mode_ == kGallerySoundList && chara_ < 0) GallerySoundAnim_SetLoop(&anims_, 1);
        }
        // Waits for the fade-out begun by the grid; starting the fade-in earlier would cut it
        // short.
        if (g_SceneFade.active) return;
        g_SceneFade.red = g_SceneFade.green = g_SceneFade.blue = 0;
        SceneFade_Start(255, 0, kGalleryFadeFrames);
        ready_ = true;
        // Back from a winner demo: the menu music again.
        if (g_GalleryDemoRequest.pending) {
            // Lets input through again; the request had blocked it since the demo was chosen.
            g_GalleryDemoRequest.pending = false;
            StartBgmThread(kGalleryMenuBgm);
        }
        return;
    }
    // While the music thread runs the player takes no input: every answer
    // would touch the music the thread is loading.
    if (!g_SceneFade.active && !closing_ && !g_GalleryDemoRequest.pending && !MusicRunning()) {
        PadState view;
        PadState_GetAnyPad(view);
        // An open dialog takes the whole input. Otherwise one branch at most runs, with decide
        // ahead of cancel and both ahead of a move.
        if (dialogOpen_) {
            StepDialog();
        } else if (PadState_CheckDecide(view, kPadTestPressed)) {
            Decide();
        } else if (PadState_CheckCancel(view, kPadTestPressed)) {
            Close();
        } else if (view.dir.Changed() && (view.dir.newDir == 2 || view.dir.newDir == 8)) {
            MoveCursor(view.dir.newDir);
        } else if (mode_ == kGallerySoundList && SoundPressed(view, kSoundButtonStop)) {
            StopPlaying();
        } else if (mode_ == kGallerySoundList && chara_ >= 0 && SoundPressed(view, kSoundButtonLoop)) {
            loop_ = !loop_;
            GallerySoundAnim_SetLoop(&anims_, loop_ ? 1 : 0);
        } else if (mode_ == kGallerySoundList && chara_ >= 0 && SoundPressed(view, kSoundButtonBuyAll)) {
            OpenBuyAll();
        }
    }
    // Stepped even while input is blocked, so a glide already begun runs to its end during fades
    // and music loads.
    cursorMover_.Step();
    scrollMover_.Step();
    StepVoiceEnd();
    GallerySoundAnim_Step(&anims_);
    if (g_GalleryDemoRequest.pending && !g_SceneFade.active) {
        // The gallery stays while scene 12 shows the demo; it comes back to
        // scene 44 without an entered value.
        ready_ = false;
        Scene_Change(kSceneWinDemo);
        return;
    }
    if (closing_ && !g_SceneFade.active && !MusicRunning()) {
        // By now the music thread has ended, so the join inside Release does not hold up the
        // frame.
        Release();
        closed_ = true;
    }
}

void CGallerySoundPlayer::Release() {
    // The loader writes rows_ and voices_, so it has to end before they are cleared.
    SceneResourceThread_Join(&loader_);
    JoinMusic();
    g_GalleryDemoRequest = GalleryDemoRequest{};
    // Voices and rows go, but the lists and texts stay loaded for the next folder. Calling Release
    // twice does no harm, which the destructors rely on after a normal close.
    for (int32_t i = 0; i < kGallerySoundRows; ++i) voices_[i].reset();
    rowCount_ = 0;
    playing_ = -1;
    dialog_.Reset();
    dialogOpen_ = false;
    GallerySoundAnim_Release(&anims_);
}

void CGallerySoundPlayer::Draw() {
    if (!ready_) return;
    // Leaving for a winner demo: the fade covers everything.
    if (g_GalleryDemoRequest.pending && !g_SceneFade.active) return;
    if (MusicRunning()) {
        g_NowLoading.Update();
        g_NowLoading.Draw();
    }
    const DxTexHandle glyphs = SysGlyph_GetTexture();
    for (int32_t j = 0; j < rowCount_; ++j) {
        const int32_t y = kRowsTop + kRowStep * j - scroll_;
        // Rows outside the window are left out whole. With scroll 40, row 0 would be at 80 and is
        // skipped, while row 13 at 600 is still drawn.
        if (y < kRowsTop || y > kRowsBottom) continue;
        const GallerySoundRow& row = rows_[j];
        const bool open = GalleryFlag_IsOpen(row.flag);
        const char* name = row.hideTitle && !open ? Text(kSoundTextHiddenTitle) : row.title;
        if (name) SysText_DrawTaggedScaled(90, y, name, glyphs, kSoundWhite, kSoundTextLayer, false, -1, -1, -1);
        // Declared outside the branches because status may point into it until the text is drawn.
        char price[64];
        const char* status = nullptr;
        uint32_t colour = kGrey;
        // Demo rows are judged by whether the demo was seen in play; their open flag does not
        // decide the status.
        if (mode_ == kGallerySoundDemos) {
            const bool available = DemoAvailable(j);
            status = Text(available ? kSoundTextOpen : kSoundTextLocked);
            colour = available ? kYellow : kGrey;
        } else if (open) {
            status = Text(kSoundTextOpen);
            colour = kYellow;
        } else if (ForSale(row)) {
            std::snprintf(price, sizeof price, "%d%s", row.unlockValue,
                          Text(kSoundTextPriceSuffix) ? Text(kSoundTextPriceSuffix) : "");
            status = price;
            colour = kSoundWhite;
        } else {
            status = Text(kSoundTextLocked);
        }
        if (status) SysText_DrawTaggedRight(640, y, status, glyphs, colour, kSoundTextLayer, false, -1, -1, -1);
    }
    GallerySoundAnim_DrawRows(&anims_, scroll_, cursorMover_.x, cursorMover_.y);
    if (title_) SysText_DrawTaggedScaled(90, 70, title_, glyphs, kSoundWhite, 30, false, -1, -1, -1);
    if (mode_ == kGallerySoundDemos && cursor_ < rowCount_ && rows_[cursor_].title)
        SysText_DrawTaggedScaled(764, 174, rows_[cursor_].title, glyphs, kSoundWhite, 30, false, -1, -1, -1);
    // Uses the same place as the demo title above without clashing: in demo mode Decide never
    // starts a sound, so playing_ stays -1.
    if (playing_ >= 0 && rows_[playing_].title) {
        char heading[160];
        std::snprintf(heading, sizeof heading, "%s %s", paused_ ? "||" : ">", rows_[playing_].title);
        SysText_DrawTaggedScaled(764, 174, heading, glyphs, kSoundWhite, 32, false, -1, -1, -1);
    }
    // The row test comes first, so an empty folder does not read a row that was never filled.
    const bool described = cursor_ < rowCount_ && rows_[cursor_].description && *rows_[cursor_].description;
    GallerySoundAnim_ShowInfo(&anims_, described);
    if (described)
        SysText_DrawTaggedScaled(190, 650, rows_[cursor_].description, glyphs, kSoundWhite, 30, false, -1, -1, -1);
    if (dialogOpen_) {
        dialog_.Draw(40);
    } else {
        // The dialog replaces this guide while it is open. The music text is chosen by the
        // negative character, as the mode alone does not separate music from voices.
        const int32_t guide = mode_ == kGallerySoundDemos ? kSoundTextGuideDemos
                              : chara_ < 0                ? kSoundTextGuideMusic
                                                          : kSoundTextGuideVoice;
        if (Text(guide)) SysWin_DrawCaptionBar(688, Text(guide), kSoundWhite, 30);
    }
    GallerySoundAnim_DrawPanels(&anims_, mode_ == kGallerySoundList);
}

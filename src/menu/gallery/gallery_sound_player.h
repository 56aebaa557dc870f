// The gallery's player for one folder entry: a character's voices, the
// music, or a character's winner demos. The folder's rows show as a
// scrolling list; decide plays, pauses and resumes a row, button 0 stops,
// button 1 loops voices, locked rows for sale are bought with points (one,
// or all of a voice folder with button 8), cancel closes the folder.
//
// A loader thread builds the folder's rows and loads the voices; the game
// thread polls it and joins it before it reads the rows. A music thread
// loads and starts a track; while it runs, the game thread leaves the music
// alone (the player takes no input and touches no music) and joins it
// before anything it writes is freed.
//
// A winner-demo row seen in play is shown by the winner-demo scene (12):
// the player fades out, scene 12 shows the demo and comes back to scene 44
// without an entered value, and the player fades in where it was.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "files/csv_cell_table.h"
#include "files/file_text.h"
#include "menu/gallery/gallery_animation.h"
#include "flow/menu_item_list.h"
#include "scene/scene_message_dlg.h"
#include "scene/scene_resource_thread.h"
#include "scene/ui_lerp_mover.h"
#include "sound/sound_effect_element.h"

// Rows of one folder kept: rows past this are left out.
constexpr int32_t kGallerySoundRows = 128;
constexpr int32_t kGallerySoundTextCount = 16;
// The menu music the gallery goes back to.
constexpr int32_t kGalleryMenuBgm = 40;

enum GallerySoundMode : int32_t {
    kGallerySoundDemos = 0,
    kGallerySoundList = 1,
};

// A row of the sound list or of the winner-demo list.
struct GallerySoundRow {
    int32_t chara = 0;
    int32_t flag = 0;
    const char* key = nullptr;
    const char* title = nullptr;
    // A voice's file name, or the music number as text.
    const char* file = nullptr;
    uint8_t hideTitle = 0;
    int32_t unlockKind = 0;
    int32_t unlockValue = 0;
    const char* description = nullptr;
    int32_t demoNumber = 0;
    // Winner demos: 1-3 special kinds, else 0; the stage, -1 for a random one.
    int32_t demoKind = 0;
    int32_t stage = -1;
};

class CGallerySoundPlayer;

class GallerySoundLoader final : public CSceneResourceThread {
public:
    ~GallerySoundLoader() override { SceneResourceThread_Join(this); }
    void Body() override;
    CGallerySoundPlayer* player = nullptr;
};

class CGallerySoundPlayer {
public:
    CGallerySoundPlayer();
    virtual ~CGallerySoundPlayer();
    CGallerySoundPlayer(const CGallerySoundPlayer&) = delete;
    CGallerySoundPlayer& operator=(const CGallerySoundPlayer&) = delete;

    // Reads the texts and the two lists (the gallery's loader thread).
    void LoadLists();
    // Opens rows whose rule holds and rows that follow an open key.
    void Recount();
    void Reset();
    // Opens a folder: the mode, the folder's character (-1: music), the
    // folder entry's title and flag; starts the loader thread.
    void Start(int32_t mode, int32_t chara, const char* title, int32_t folderFlag);
    void Update();
    void Draw();
    // Joins the loader, stops what plays, frees the folder's rows.
    void Release();
    bool Ready() const { return ready_; }
    bool Closed() const { return closed_; }
    bool Loading();

    // The folder's rows of character `chara` (-1: music) from a sound list
    // or a winner-demo list; the loader thread fills them, the game thread
    // reads them after its end. At most 128 rows are kept.
    void BuildSoundRows(const CsvCellTable& cells, int32_t chara);
    void BuildDemoRows(const CsvCellTable& cells, int32_t chara);
    // The unlock rules of the sound rows, on the game thread once they are
    // built (they write the save image, as the auto-save reads it).
    void ApplyRowUnlocks();
    int32_t RowCount() const { return rowCount_; }
    const GallerySoundRow& Row(int32_t i) const { return rows_[i]; }
    int32_t Cursor() const { return cursor_; }
    int32_t Playing() const { return playing_; }
    bool Paused() const { return paused_; }
    bool Looping() const { return loop_; }
    bool DialogOpen() const { return dialogOpen_; }
    const CSceneMessageDlg& Dialog() const { return dialog_; }
    // The sum of the prices of the locked rows for sale, in 64 bits; a
    // negative price is not for sale.
    int64_t BuyAllTotal() const;
    // Whether row i's voice has stopped (tests replace the sound check).
    bool VoiceStopped(int32_t i) const;
    // Whether winner-demo row i has been seen in play, so it can be shown.
    bool DemoAvailable(int32_t i) const;
    // Loads and plays music number on the music thread, after the previous
    // one has been joined.
    void StartBgmThread(int32_t number);
    bool MusicRunning() const;
    GallerySoundAnimations& Animations() { return anims_; }

private:
    friend class GallerySoundLoader;
    const char* Text(int32_t n) const;
    bool ForSale(const GallerySoundRow& row) const;
    void MoveCursor(int32_t direction);
    void Decide();
    void DecideSound(int32_t r);
    void StopPlaying();
    void OpenPurchase(int32_t r);
    void OpenBuyAll();
    void OpenInfo(const char* text, const char* guide);
    void StepDialog();
    void StepVoiceEnd();
    void Close();
    void SetMusicFactor(float factor);
    void GrantTrophy(const GallerySoundRow& row) const;
    void StartDemo(const GallerySoundRow& row);
    void JoinMusic();

    FileText textFile_, soundFile_, demoFile_;
    CsvCellTable textCells_, soundCells_, demoCells_;
    const char* texts_[kGallerySoundTextCount] = {};
    int32_t mode_ = kGallerySoundList;
    bool ready_ = false;
    // The loader was started and its rows not yet taken over.
    bool rowsPending_ = false;
    bool closed_ = false;
    bool closing_ = false;
    int32_t cursor_ = 0;
    int32_t chara_ = -1;
    int32_t playing_ = -1;
    bool loop_ = false;
    bool paused_ = false;
    bool played_ = false;
    int32_t folderFlag_ = -1;
    const char* title_ = nullptr;
    int32_t rowCount_ = 0;
    GallerySoundRow rows_[kGallerySoundRows];
    std::unique_ptr<CSoundEffect_Element> voices_[kGallerySoundRows];
    UiLerpMover cursorMover_, scrollMover_;
    int32_t scroll_ = 0;
    CSceneMessageDlg dialog_;
    bool dialogOpen_ = false;
    bool infoOnly_ = false;
    bool buyAll_ = false;
    int64_t total_ = 0;
    GalleryPatternFiles patternFiles_;
    GallerySoundAnimations anims_;
    GallerySoundLoader loader_;
    std::thread music_;
    std::atomic<bool> musicDone_{true};
    int32_t musicNumber_ = -1;
};

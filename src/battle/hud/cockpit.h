// The battle cockpit: the heads-up display of a battle. Life bars and their
// frame along the top, SP meters along the bottom, portraits and name
// plates, the round timer and label, the player-information lines and the
// effect animations that belong to them.
//
// One cockpit exists at a time, reached through BtlCockpit_Get. It owns its
// elements (made all at once in its constructor: either every element exists
// or there is no cockpit), its textures, its effect pattern data with the
// animations built over it, the fade and slide shared by every element, and
// a draw-state buffer, so that what is drawn is always the state captured at
// the previous draw.
//
// Life of a cockpit:
//   BtlCockpit_Create(kind)            any thread; fully visible, not loaded
//   BtlCockpit_ReadFiles(files, chars)  any thread (a loader thread): reads
//                                       and decodes the pictures and the
//                                       pattern file
//   cockpit->Load(files)               game thread: makes the textures and
//                                       the animations
//   Update / Draw                      each battle frame (cockpit_feed.h)
//   BtlCockpit_Delete                  when the battle's resources go
//
// Coordinates are pixels of the 1280 x 720 reference screen, y downwards.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/hud/cockpit_atlas.h"
#include "battle/hud/cockpit_draw_state.h"
#include "files/snapshot_archive.h"
#include "gfx/dx_texture.h"
#include "gfx/image_pixels.h"
#include "sprite/pani_anime.h"

class CBattleCockpit;
class CBCockpit_HP;
class CBCockpit_Reactor;
class CBCockpit_CharaGrp;
class CBCockpit_Info;
class CBCockpit_PlayerInfo;
class CBCockpit_WinCount;
class DxDrawList;

enum CockpitKind : int32_t {
    kCockpitNormal = 0,
    kCockpitTutorial = 1,
    kCockpitSkillTraining = 2,  // no life bars, portraits or round info
};

// Display states: shown, or every element's drawing suppressed.
constexpr int32_t kCockpitShown = 0;
constexpr int32_t kCockpitHidden = 1;
constexpr int32_t kCockpitHiddenKeepTalk = 2;

enum CockpitFadeMode : int32_t {
    kCockpitFadeIdle = 0,
    kCockpitFadeShowing = 1,
    kCockpitFadeHiding = 2,
};

constexpr int32_t kCockpitBaseLayer = 320;
constexpr int32_t kCockpitUpperLayer = 706;
constexpr int32_t kCockpitMeterLayer = 706;
constexpr int32_t kCockpitLevelFull = 10000;
// How far the top and bottom pieces stand out of view while the HUD is not
// visible.
constexpr int32_t kCockpitSlideDistance = 180;

enum CockpitTexture : int32_t {
    kCockpitTexGauge = 0,  // frames, digits, glyphs, meter frames
    kCockpitTexBars = 2,   // the life and meter bars
    kCockpitTexTop = 3,    // the frame along the top
    kCockpitTextureCount = 5,
};

// The base of every cockpit element: its cockpit and side (0 left, 1 right;
// 0 for the shared elements), the drawing helpers and the per-frame slots.
class IBCockpit_Interface {
public:
    IBCockpit_Interface(CBattleCockpit& cockpit, int32_t side) : cockpit_(cockpit), side_(side) {}
    virtual ~IBCockpit_Interface() = default;
    IBCockpit_Interface(const IBCockpit_Interface&) = delete;
    IBCockpit_Interface& operator=(const IBCockpit_Interface&) = delete;

    virtual void Update() {}
    virtual void Draw() {}
    virtual void DrawExtra() {}
    // A rectangle of cockpit texture N, source and destination of one size,
    // opaque white, at the base layer + delta, scaled to the screen.
    virtual void DrawRect(int32_t texture, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h,
                          int32_t layerDelta) const;
    // The same with the cockpit's fade as alpha and a second colour.
    void DrawRectFaded(int32_t texture, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h,
                       uint32_t secondColour, int32_t layerDelta) const;
    int32_t GetSide() const { return side_; }
    CBattleCockpit& GetCockpit() const { return cockpit_; }

    // The element's snapshot record, for either direction.
    virtual void VisitState(SnapWriter& ar) const = 0;
    virtual void VisitState(SnapReader& ar) = 0;

protected:
    // Pushes the element's record into the buffer, draws the state pushed at
    // the previous draw (when there is one), then puts the live state back.
    template <typename DrawFn>
    void DrawCaptured(BtlDrawStateBuffer& buffer, size_t recordBytes, DrawFn draw);
    // Draws the state the next DrawCaptured on the buffer will draw, pushing
    // nothing: a piece drawn ahead of the element's own draw.
    template <typename DrawFn>
    void DrawAheadOfCapture(const BtlDrawStateBuffer& buffer, size_t recordBytes, DrawFn draw);
    void RestoreFrom(const uint8_t* record, size_t bytes);
    void Capture(uint8_t* record, size_t bytes) const;

    CBattleCockpit& cockpit_;
    int32_t side_;
};

template <typename DrawFn>
void IBCockpit_Interface::DrawCaptured(BtlDrawStateBuffer& buffer, size_t recordBytes, DrawFn draw) {
    std::array<uint8_t, 256> record{};
    Capture(record.data(), recordBytes);
    buffer.Push(record.data(), recordBytes);
    if (buffer.ReadPrevious(record.data(), recordBytes)) RestoreFrom(record.data(), recordBytes);
    draw();
    if (buffer.ReadCurrent(record.data(), recordBytes)) RestoreFrom(record.data(), recordBytes);
}

template <typename DrawFn>
void IBCockpit_Interface::DrawAheadOfCapture(const BtlDrawStateBuffer& buffer, size_t recordBytes, DrawFn draw) {
    // The buffer's current record becomes the previous one at the next push.
    std::array<uint8_t, 256> live{}, drawn{};
    Capture(live.data(), recordBytes);
    if (buffer.ReadCurrent(drawn.data(), recordBytes)) RestoreFrom(drawn.data(), recordBytes);
    draw();
    RestoreFrom(live.data(), recordBytes);
}

// What Load turns into the cockpit's resources: decoded pictures and the
// effect pattern file's bytes, read where blocking does not matter.
struct CockpitFiles {
    std::array<ImagePixels, kCockpitTextureCount> pictures;
    std::array<bool, kCockpitTextureCount> found{};
    std::vector<uint8_t> effectPattern;
    // The TUG gauge's effect patterns (battle/hud/tug_effects.h).
    std::vector<uint8_t> tugPattern;
    // The portraits of both sides (character -1: none).
    std::array<int32_t, 2> characters{-1, -1};
    std::array<ImagePixels, 2> portraits;
    std::array<bool, 2> portraitFound{};
    // The files that could not be read, for the log.
    std::vector<std::string> missing;
};

// Reads and decodes every file of the cockpit and the portraits of the two
// characters (-1: none). False when any file is missing or broken; what was
// read is still kept.
bool BtlCockpit_ReadFiles(CockpitFiles& files, int32_t leftCharacter, int32_t rightCharacter);
// "./grpdat/Cockpit/chara/gauge_chr%03d" for a character number.
std::string BtlCockpit_PortraitPath(int32_t character);

class CBattleCockpit {
public:
    // Every element, in the order win count (a later addition), info, then
    // per side life, meter, portrait, player information. Fully visible,
    // not loaded.
    explicit CBattleCockpit(int32_t kind);
    ~CBattleCockpit();
    CBattleCockpit(const CBattleCockpit&) = delete;
    CBattleCockpit& operator=(const CBattleCockpit&) = delete;

    // Turns the files into textures, pattern data and animations (game
    // thread: textures are made here). A loaded cockpit lets its resources go
    // first. Pieces that were not read stay empty and draw nothing.
    void Load(CockpitFiles& files);
    // Reads the files here and then loads (the game thread's way).
    void Load();
    void ReleaseResources();

    void Update();
    void Draw();
    void StepFade();

    // The alpha scaled by the HUD's visibility level (0 below level 40).
    int32_t FadeAlpha(int32_t alpha) const;
    // How far the top pieces move up and the bottom pieces down.
    int32_t SlideOffset() const;
    void Show(bool immediate);
    void Hide(bool setSlide);
    // Draws the HUD over the talk windows (base layer 706) or under them (320).
    void SetUpperLayer(bool upper);
    void SyncLayerFlag();
    bool IsShown() const {
        return loaded != 0 && displayState != kCockpitHidden && displayState != kCockpitHiddenKeepTalk;
    }
    void ResetForRound();
    // The animations as a load builds them from the loaded patterns, their
    // clocks and the life bars' scrolling at 0, no effect playing: a
    // lesson's retry starts its HUD as the first attempt did.
    void RestartAnimations();
    // Loads the side's portrait (the game thread); a negative side does
    // nothing. A missing picture leaves the side without a character (-1).
    void SetCharacter(int32_t side, int32_t character, int32_t colour);
    void SetTrainingDisplays(bool damage0, bool damage1, bool tutorialDamage, bool attackStatus);
    // Starts the side's named effect animation at a place, when the HUD is
    // in view and no trigger waits.
    void PlayEffect(const char* format, int32_t side, int32_t x, int32_t y);

    // The snapshot: bytes written (0 when it does not fit) and read (0 for a
    // short buffer).
    size_t SaveState(uint8_t* out, size_t room) const;
    size_t LoadState(const uint8_t* in, size_t size);

    // Cockpit texture n; null for an index outside the table or a picture
    // that did not load.
    DxTexHandle Texture(int32_t index) const {
        return index >= 0 && index < kCockpitTextureCount ? textures[size_t(index)] : nullptr;
    }
    // Queues a rectangle into the cockpit's list, scaled to the screen; a
    // piece whose texture did not load draws nothing.
    void QueueRect(DxTexHandle texture, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy, int32_t sw,
                   int32_t sh, uint32_t colour, uint32_t secondColour, int32_t layer) const;

    // Rectangles go to this list (null: the default list).
    DxDrawList* drawList = nullptr;

    int32_t displayState = kCockpitShown;
    int32_t fadeMode = kCockpitFadeIdle;
    float slide = 0.0f;
    int32_t level = kCockpitLevelFull;
    int32_t level2 = kCockpitLevelFull;
    int32_t fadeCounter = 0;
    uint8_t levelDone[2] = {};
    int32_t triggerTimer = 0;
    int32_t loaded = 0;
    std::array<DxTexHandle, kCockpitTextureCount> textures{};
    // The gauge sheets and portraits in one texture, which QueueRect draws
    // them from.
    CockpitAtlas atlas;
    int32_t kind = kCockpitNormal;
    // The effect patterns of the one cockpit there is at a time. A battle
    // snapshot names pattern data by its registry number, and a number
    // taken when the cockpit is made depends on which menus' patterns are
    // alive then, which differs between the machine that recorded a battle
    // and the process that plays it back; the cockpit's data is numbered
    // at the program's start, alike in every run.
    CPaniData& effectData;
    CPaniData_AnimeManager animations;
    int32_t upperLayer = 0;
    int32_t previousUpperLayer = -1;
    int32_t baseLayer = kCockpitBaseLayer;
    int32_t meterLayer = kCockpitMeterLayer;

    std::unique_ptr<CBCockpit_WinCount> winCount;
    std::unique_ptr<CBCockpit_Info> info;
    std::array<std::unique_ptr<CBCockpit_HP>, 2> life;
    std::array<std::unique_ptr<CBCockpit_Reactor>, 2> meter;
    std::array<std::unique_ptr<CBCockpit_CharaGrp>, 2> portrait;
    std::array<std::unique_ptr<CBCockpit_PlayerInfo>, 2> playerInfo;

    // Visits every element that exists in the cockpit's element order: win
    // count, info, then per side life, meter, portrait, player information.
    template <typename Visit>
    void ForEachElement(Visit visit) const;

private:
    static constexpr size_t kDrawStateBytes = 24;
    void EncodeDrawState(uint8_t* record) const;
    void DecodeDrawState(const uint8_t* record);
    void LoadTrainingDisplays();
    void BuildEffectAnimations();
    BtlDrawStateBuffer drawState_;
};

template <typename Visit>
void CBattleCockpit::ForEachElement(Visit visit) const {
    visit(*winCount);
    visit(*info);
    for (size_t side = 0; side < 2; ++side) {
        visit(*life[side]);
        visit(*meter[side]);
        visit(*portrait[side]);
        visit(*playerInfo[side]);
    }
}

// Module level: the current cockpit.
// Makes a cockpit of the kind and makes it current (a current one is deleted
// first); null, with no cockpit current, when it cannot be made.
CBattleCockpit* BtlCockpit_Create(int32_t kind);
void BtlCockpit_Delete();
CBattleCockpit* BtlCockpit_Get();
// A plain-coloured rectangle on `list` among the cockpit's pieces: drawn from
// the current cockpit's white patch, it shares their draws (see
// cockpit_atlas.h); without a cockpit or an atlas, as a solid rectangle.
void BtlCockpit_QueueSolidRect(DxDrawList* list, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour,
                               int32_t layer, int32_t scale);
// The kind for a play kind: skill training 2, tutorial 1, any other 0.
int32_t BtlCockpit_KindForPlayKind(int32_t playKind);
void BtlCockpit_ShakePortrait(int32_t side);
void BtlCockpit_SetPortraitShake(int32_t side, int32_t frames);
void BtlCockpit_MarkLife(int32_t side);
// The current cockpit's display state back to shown, whatever a script's
// view call left it at; nothing without a cockpit.
void BtlCockpit_ResetDisplay();

// The battle-state block: a presence byte, then the cockpit's snapshot.
size_t BtlCockpit_Save(uint8_t* out, size_t room);
size_t BtlCockpit_Load(const uint8_t* in, size_t size);

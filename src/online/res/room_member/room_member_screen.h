// The visual of a player-match room: the member list and the room's
// information and chat windows, the nine members walking in line to their
// places with their reflections at their feet, the next match's two players
// in their panels, the "VS" effect, the members' and the room's effects, and
// the room's line, info and floor layers. The room screen process opens it,
// updates and draws it every frame and closes it with one of three requests.
//
// States: 0 not open, 1 fading out to open, 2 about to fade in, 3 fading in,
// 4 shown, 5 fading out to close, 6 about to fade back, 7 fading back, 8
// closed, 9 closed and left covered (black until reset). The fades are the
// shared screen fade on layer 600 (the second close request fades out on
// layer 1000). Opening with the room flag set starts under the cover that is
// already there and only fades in.
//
// While the room's overlays (its menu, a dialog, the member list) are up
// the room beneath them dims: the room's frame fades its view away and back
// (g_NetRoomViewFade) and a veil over the room's own layers follows it.
//
// A member who is one of the next match's players is drawn by its panel,
// not in the line. A member whose record names no fighter the avatar set
// holds (a fresh player's names none) shows as the set's first fighter in
// colour 0. A player who is ready has a glow at its feet that pulses
// with the value the room gives it; after a room battle each player's side
// can show the win or the lose word over it. The member list's frame shows only while the player has
// the list open.
//
// Rows, player slots, orders and positions come from other players'
// messages: a row outside 0-8 or a position outside 0-10 is ignored, and
// where a member enters from (10 - order) is held to 0-10. Requests for a
// player other than 0 and 1 are ignored.
//
// Game thread only.
#pragma once
#include <array>
#include <cstdint>

#include "net/net_profile.h"
#include "online/dialogs/player_records.h"
#include "online/rows/chara_pair.h"
#include "online/screens/chat/room_chat_window.h"
#include "online/screens/room/room_backdrop.h"
#include "online/screens/room/render_texture.h"
#include "online/screens/room/room_member_list.h"
#include "online/screens/room/win_lose_effects.h"
#include "online/screens/search/room_info_window.h"
#include "online/ui/pos_movers.h"
#include "sprite/pani_anime.h"

enum NetRoomMemberScreenState : int32_t {
    kRoomScreenNotOpen = 0,
    kRoomScreenFadingOutToOpen = 1,
    kRoomScreenAboutToFadeIn = 2,
    kRoomScreenFadingIn = 3,
    kRoomScreenShown = 4,
    kRoomScreenFadingOutToClose = 5,
    kRoomScreenAboutToFadeBack = 6,
    kRoomScreenFadingBack = 7,
    kRoomScreenClosed = 8,
    kRoomScreenCovered = 9,
};

constexpr int32_t kNetRoomPositions = 11;
constexpr int32_t kNetRoomFlagBytes = 8;

// Where a member stands, by position index 0-10: the two places beside the
// table first, then the line back to the door.
struct NetRoomPlace {
    int32_t x, y;
};
constexpr std::array<NetRoomPlace, kNetRoomPositions> kNetRoomPlaces = {{{910, 540},
                                                                          {1010, 540},
                                                                          {640, 483},
                                                                          {583, 402},
                                                                          {501, 458},
                                                                          {444, 377},
                                                                          {362, 433},
                                                                          {305, 352},
                                                                          {222, 408},
                                                                          {166, 327},
                                                                          {83, 383}}};

// One member in the room: its avatar, where it stands and where it walks.
struct NetRoomMemberFigure {
    static constexpr int32_t kWalkFrames = 10;

    enum Walk : int32_t { kStill = 0, kWalking = 1, kStanding = 2 };

    bool used = false;
    int32_t chara = -1;
    NetMemberSlotParam colours;
    NetCharaPairSlot avatar;
    int32_t playerSlot = -1;
    int32_t order = 0;
    int32_t position = 0;
    float x = 0, y = 0;
    float stepX = 0, stepY = 0;
    int32_t framesLeft = 0;
    int32_t walk = kStill;
    int32_t value = 0;
    CPosMover fade;
    CPosMover appear;

    void Reset();
    // At the place at once.
    void StandAt(int32_t place);
    // A straight line to the place, a tenth of the way a frame.
    void WalkTo(int32_t place);
    void Step();
};

// One of the next match's two players. The panel's figure is painted into
// its own 512 x 512 texture every frame, feet at (256, 448), and the texture
// is drawn at the panel's place (and into the floor capture). The texture
// is a render target of the lost-resource registry: a device reset makes it
// again and the next frame paints it again; one that could not be made
// leaves the panel without a picture.
struct NetRoomPlayerPanel {
    static constexpr float kScale = 0.9f;
    static constexpr int32_t kTextureSize = 512;
    static constexpr int32_t kFeetX = 256;
    static constexpr int32_t kFeetY = 448;
    // The pair's two figures and a little more.
    static constexpr int32_t kTextureCommands = 64;

    int32_t state = 1;
    bool active = false;
    int32_t pending = 0;
    int32_t counter = -1;
    int32_t chara = -1;
    NetMemberSlotParam colours;
    NetCharaPair pictures;
    NetRenderTexture texture;
    int32_t x = 0, y = 0;
    float scale = kScale;
};

// The line to the other fighter while the room waits for the next match:
// five bars for its grade and its round trip, drawn over that fighter's
// name plate.
struct NetRoomPeerLine {
    bool shown = false;
    // The other fighter's side (0 or 1).
    int32_t side = 0;
    // 0 not measured, 1 (worst) to 5.
    int32_t grade = 0;
    // Milliseconds; -1 while not measured.
    int32_t pingMs = -1;
};

// A one-shot effect of the online pattern at a place.
struct NetRoomEffect {
    bool loaded = false;
    bool shown = false;
    int32_t x = 0, y = 0;
    CPaniData_AnimeManager set;

    // "Effect" from "network_ef_vs%03d" frames 100-105, 4 frames each, then
    // hidden and stopped.
    void Play(CPaniData* pattern, int32_t atX, int32_t atY);
    // Steps while shown; hides itself once its animation has stopped.
    void Step();
    void Draw(int32_t layer);
    void Release();
};

class NetRoomMemberScreen {
public:
    static constexpr int32_t kFadeFrames = 12;
    static constexpr int32_t kFadeLayer = 600;
    static constexpr int32_t kCoverLayer = 1000;
    static constexpr int32_t kInfoLayer = 200;
    static constexpr int32_t kEffectLayer = 45;
    static constexpr int32_t kFirstRowLayer = 53;
    static constexpr int32_t kVsX = 960;
    static constexpr int32_t kVsY = 540;
    static constexpr int32_t kOpenCaption = 561;
    // The veil of a room whose view is away: over the room's windows and
    // figures, under its overlays' frames.
    static constexpr int32_t kViewVeilLayer = 400;
    static constexpr uint32_t kViewVeilDepth = 160;
    // The peer's line stands this high over the fighters' name plates.
    static constexpr int32_t kPeerLineY = 392;
    static constexpr int32_t kPeerLineLayer = 91;
    static constexpr std::array<NetRoomPlace, 2> kPanelHomes = {{{784, 575}, {1136, 575}}};
    // The fighters' name plates stand above their panels: the left plate's
    // text ends at the first x and the right one's starts at the second,
    // each about half a name's width past its fighter, so that the VS has
    // the room between them.
    static constexpr std::array<int32_t, 2> kPlateEdges = {854, 1066};

    NetRoomMemberScreen();
    ~NetRoomMemberScreen();
    NetRoomMemberScreen(const NetRoomMemberScreen&) = delete;
    NetRoomMemberScreen& operator=(const NetRoomMemberScreen&) = delete;

    // The window byte 1 opens the member list as the owner's (removal
    // allowed); the entry state is the local member's. Starts the fade.
    void Open(uint8_t windowByte, const NetEntryState& entry, uint8_t modeByte, int32_t watchMode,
              uint8_t withRoomFlag);
    void SetWatchMode(int32_t value);
    // One frame: the room's record for the information window, the title
    // text, and which member rows hold a member.
    void Update(const NetRoomInfoRecord& room, const char* title,
                const std::array<bool, kNetRoomMemberRows>& occupied);
    void Draw(const NetRoomInfoRecord& room);
    // Every part let go of and every field back to its start.
    void Reset();

    // Only in states 4 and later.
    void PlaceMember(int32_t chara, const NetMemberSlotParam& colours, int32_t row, int32_t playerSlot,
                     int32_t order, bool entering, int32_t position);
    void MoveMember(int32_t row, int32_t playerSlot, int32_t value, int32_t position, bool stand);

    // Player 0 or 1, state 1-4.
    void RequestPlayerState(int32_t player, int32_t requested);
    bool ApplyPendingRequest(int32_t player);
    void ResetPlayer(int32_t player);
    void ShowVsEffect(bool on);
    // Player 0 or 1: the ready glow's strength (0-255; 0 none).
    void SetReadyGlow(int32_t player, int32_t value);
    // Player 0 or 1: the win (kPopupWin) or lose (kPopupLose) word over its
    // side; true while it rises.
    void ShowResult(int32_t player, int32_t kind);
    // Player 0 or 1: its side's word taken away.
    void ClearResult(int32_t player);
    bool ResultRunning() const;
    void PlayRoomEffect();
    void PlayMemberEffect(int32_t row, int32_t x, int32_t y);

    void RequestClose(int32_t which);
    void SetStarted(bool value) { started = value; }

    int32_t state = kRoomScreenNotOpen;
    uint8_t mode = 0;
    bool open = false;
    std::array<bool, 3> closeRequests{};
    std::array<bool, kNetRoomFlagBytes> flags{};
    bool started = false;
    uint8_t roomFlag = 0;
    bool entryJumps = false;
    int32_t captionPhase = 0;
    int32_t captionValue = 0;
    std::array<int32_t, 2> watchModes = {1, 2};
    NetEntryState entryState;
    NetRoomTitle roomTitle;

    NetRoomMemberList memberList;
    NetRoomInfoWindow infoWindow;
    NetRoomChatWindow chatWindow;
    NetRoomLayers layers;
    std::array<NetRoomMemberFigure, kNetRoomMemberRows> rows;
    std::array<NetRoomPlayerPanel, 2> panels;
    CPaniData_AnimeManager vs;
    bool vsLoaded = false;
    bool vsShown = false;
    std::array<NetRoomEffect, kNetRoomMemberRows> memberEffects;
    NetRoomEffect roomEffect;
    // The ready glows: one frame of the VS light, one set a player.
    std::array<CPaniData_AnimeManager, 2> readyGlowSets;
    std::array<int32_t, 2> readyGlows{};
    std::array<NetPopupMain, 2> results;
    std::array<bool, 2> resultsRunning{};
    // Set by the room's frame each frame.
    NetRoomPeerLine peerLine;

    // The rows in the order they are drawn: by their y, stable.
    std::array<int32_t, kNetRoomMemberRows> DrawOrder() const;

private:
    void StartFade(uint8_t from, uint8_t to, int32_t layer);
    void StepEffects();
    void SetPanelState(NetRoomPlayerPanel& panel, int32_t k);
    void RestartPanel(NetRoomPlayerPanel& panel);
    void DrawRows();
    void DrawPanels();
    void DrawReadyGlows();
    void DrawPeerLine() const;
    void DrawViewVeil() const;
    // The panels' textures and the floor capture let go of.
    void ReleaseTextures();
};

// The room view's fade as the room's frame last left it: 0 away, 255 shown;
// -1 while no room fades its view (the room is drawn in full).
constexpr int32_t kRoomViewUnfaded = -1;
extern int32_t g_NetRoomViewFade;

// The place an entering member starts from: 10 - order, held to 0-10.
int32_t NetRoomMember_EntryPlace(int32_t order);

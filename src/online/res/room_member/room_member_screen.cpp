/*
 * Runs the room screen from one fade to the next: members in a line, two player panels, effects
 * and the windows around them. Open resets everything, builds the pictures and starts a fade;
 * Update steps the animations and moves the state on when a fade ends; Draw queues what the
 * current state shows. Members arrive through PlaceMember, which ignores calls until the screen is
 * shown, and move through MoveMember. A member with player slot 0 or 1 is drawn in a panel, not in
 * the line. RequestClose only raises a flag, which Update acts on once the screen is shown.
 */
#include "online/res/room_member/room_member_screen.h"

#include <algorithm>
#include <cstdio>

#include "flow/scene_fade.h"
#include "gfx/draw_list.h"
#include "online/res/avatar_draw_priority.h"
#include "online/res/avatar_set.h"
#include "online/res/resource_record.h"
#include "online/res/room_member/floor_reflection.h"
#include "online/ui/net_font.h"
#include "online/ui/net_header_anim.h"
#include "online/ui/net_menu_bg.h"
#include "scene/sys_window.h"
#include "sprite/pani_anime_build.h"

namespace {
// The one name the animations of this file are created under; NetRoomEffect::Step finds its
// animation again by it.
constexpr const char* kEffectAnime = "Effect";
// The ready glow: a soft light laid flat on the floor at a ready player's
// feet, under the player (the avatars start at layer 41).
constexpr const char* kReadyGlowFrame = "room_ready_glow";
constexpr int32_t kReadyGlowDrop = 2;
// Between the floor reflection on layer 39 and the avatars.
constexpr int32_t kReadyGlowLayer = 40;
constexpr int32_t kMemberFadeSteps = 5;
constexpr int32_t kPlayerPictureLayer = 41;

// Null while the menu pattern is not loaded, so what is built from it has to cope with having no
// pattern.
CPaniData* MenuPattern() { return g_NetMenuRes.patMenu.loaded ? &g_NetMenuRes.patMenu.data : nullptr; }

bool ValidRow(int32_t row) { return row >= 0 && row < kNetRoomMemberRows; }
bool ValidPlace(int32_t place) { return place >= 0 && place < kNetRoomPositions; }
// Also the test for whether a member stands in a panel: a figure's player slot is -1 after Reset,
// which fails here and keeps the member in the line.
bool ValidPlayer(int32_t player) { return player == 0 || player == 1; }

// The fighter a member is shown as. A fresh player's record names no
// fighter, and a record may name one this game does not have; either would
// leave an empty place in the line or a panel, so such a member shows as the
// first fighter the avatar set holds, in colour 0 (the record's colour
// belongs to the fighter it named). With no avatar loaded at all the record
// stands as it is.
struct ShownFighter {
    int32_t chara;
    NetMemberSlotParam colours;
};
// One walk over the set does both jobs: an exact match returns at once, and the first usable entry
// is remembered in case none comes. With fighters 3 and 7 loaded, a record naming 7 keeps its own
// colours, while one naming 9 becomes fighter 3 with default colours.
ShownFighter ShownFighterOf(int32_t chara, const NetMemberSlotParam& colours) {
    const NetAvatarSet& set = NetAvatarSet_Get();
    const NetAvatarEntry* first = nullptr;
    for (const NetAvatarEntry& entry : set.entries) {
        if (!entry.loaded || !entry.holder) continue;
        if (entry.charaId == chara) return {chara, colours};
        if (!first) first = &entry;
    }
    if (!first) return {chara, colours};
    return {first->charaId, NetMemberSlotParam()};
}

// The position is written into the animations right before drawing, so one set can follow a panel
// or an effect that has moved since the last frame.
void PlaceAnime(CPaniData_AnimeManager& set, int32_t x, int32_t y, int32_t layer) {
    for (auto& anime : set.animations) {
        anime->offsetX = x;
        anime->offsetY = y;
        anime->priority = layer;
    }
}
}  // namespace

// Members enter from the far end of the line: order 0 gives the last place, order 1 the one before
// it. The inner clamp keeps the subtraction from overflowing on extreme orders; the outer one
// turns negative orders into the last place and orders past the line into place 0.
int32_t NetRoomMember_EntryPlace(int32_t order) {
    return std::clamp(kNetRoomPositions - 1 - std::clamp(order, -kNetRoomPositions, kNetRoomPositions), 0,
                      kNetRoomPositions - 1);
}

void NetRoomMemberFigure::Reset() {
    used = false;
    chara = -1;
    colours.Clear();
    avatar.Reset();
    playerSlot = -1;
    order = 0;
    position = 0;
    x = y = stepX = stepY = 0;
    framesLeft = 0;
    walk = kStill;
    value = 0;
    fade.Reset();
    appear.Reset();
}

// The place indexes the table unchecked, so callers pass one that ValidPlace accepts or that
// NetRoomMember_EntryPlace has clamped.
void NetRoomMemberFigure::StandAt(int32_t place) {
    position = place;
    x = float(kNetRoomPlaces[size_t(place)].x);
    y = float(kNetRoomPlaces[size_t(place)].y);
    framesLeft = 0;
    walk = kStill;
}

// From here on position names the destination, not where the figure is. The steps are measured
// from the current x and y, so a figure sent elsewhere in the middle of a walk turns from where it
// stands without a jump.
void NetRoomMemberFigure::WalkTo(int32_t place) {
    position = place;
    stepX = (float(kNetRoomPlaces[size_t(place)].x) - x) / float(kWalkFrames);
    stepY = (float(kNetRoomPlaces[size_t(place)].y) - y) / float(kWalkFrames);
    framesLeft = kWalkFrames;
    walk = kWalking;
}

// The fades advance even for a figure that is not walking. One halted by MoveMember keeps its x
// and y, because only the walking state moves it.
void NetRoomMemberFigure::Step() {
    fade.Update();
    appear.Update();
    if (walk != kWalking) return;
    x += stepX;
    y += stepY;
    // The last step lands on the place exactly, whatever the rounding.
    if (--framesLeft <= 0) StandAt(position);
}

// Releasing first makes a replay start from the beginning. Without a pattern the effect still
// counts as shown, but the next Step finds no animation and hides it.
void NetRoomEffect::Play(CPaniData* pattern, int32_t atX, int32_t atY) {
    Release();
    if (pattern) {
        CPaniData_Anime* anime = PaniAnime_CreateNamed(&set, pattern, kEffectAnime, 7);
        PaniAnime_AddNumberedFrames("network_ef_vs%03d", anime, 100, 6, 4);
        if (anime) anime->AddEndTag(0);
    }
    x = atX;
    y = atY;
    loaded = true;
    shown = true;
}

void NetRoomEffect::Step() {
    if (!loaded || !shown) return;
    set.Update();
    const CPaniData_Anime* anime = set.GetAnime(kEffectAnime);
    // A finished effect is only hidden; its animation set is kept until Release or the next Play.
    if (!anime || anime->stopped) shown = false;
}

void NetRoomEffect::Draw(int32_t layer) {
    if (!loaded || !shown) return;
    PlaceAnime(set, x, y, layer);
    set.Draw();
}

void NetRoomEffect::Release() {
    set.Release();
    loaded = false;
    shown = false;
}

int32_t g_NetRoomViewFade = kRoomViewUnfaded;

NetRoomMemberScreen::NetRoomMemberScreen() { Reset(); }

NetRoomMemberScreen::~NetRoomMemberScreen() { Reset(); }

// Brings the screen back to its unopened state, for the constructor, the destructor and Open
// alike. It reaches beyond this object: the win and lose effects and the view fade are shared, so
// they are reset as well.
void NetRoomMemberScreen::Reset() {
    chatWindow.Reset();
    memberList.Reset();
    memberList.Clear();
    infoWindow.Reset();
    layers.Release();
    for (NetRoomMemberFigure& row : rows) row.Reset();
    for (int32_t p = 0; p < 2; ++p) {
        ResetPlayer(p);
        panels[size_t(p)].texture.ReleaseAndClear();
        panels[size_t(p)].state = 1;
        panels[size_t(p)].x = panels[size_t(p)].y = 0;
    }
    vs.Release();
    vsLoaded = vsShown = false;
    for (CPaniData_AnimeManager& glow : readyGlowSets) glow.Release();
    readyGlows = {};
    results = {};
    resultsRunning = {};
    peerLine = NetRoomPeerLine();
    NetEffects_ReleaseWin();
    NetEffects_ReleaseLose();
    for (NetRoomEffect& effect : memberEffects) effect.Release();
    roomEffect.Release();
    state = kRoomScreenNotOpen;
    mode = 0;
    open = false;
    closeRequests.fill(false);
    flags.fill(false);
    started = false;
    roomFlag = 0;
    entryJumps = false;
    captionPhase = 0;
    captionValue = 0;
    watchModes = {1, 2};
    entryState.Init();
    roomTitle.Clear();
    // A room that fades its view sets it again from its next frame.
    g_NetRoomViewFade = kRoomViewUnfaded;
}

// Levels 255 to 0 uncover the picture and 0 to 255 black it out. The layer is stored beside the
// fade because Draw reads it from there when it queues the cover.
void NetRoomMemberScreen::StartFade(uint8_t from, uint8_t to, int32_t layer) {
    g_SceneFade.layer = layer;
    SceneFade_Start(from, to, kFadeFrames);
}

void NetRoomMemberScreen::Open(uint8_t windowByte, const NetEntryState& entry, uint8_t modeByte, int32_t watchMode,
                               uint8_t withRoomFlag) {
    // Has to come before anything is set: it would wipe the mode, the entry state and the windows
    // opened below. It also drops close requests left from an earlier opening.
    Reset();
    chatWindow.Open();
    mode = modeByte;
    open = true;
    memberList.Open(MenuPattern(), windowByte == 1);
    infoWindow.Open();
    SetWatchMode(watchMode);
    entryState = entry;
    captionValue = kOpenCaption;
    captionPhase = 1;
    layers.Load(MenuPattern());
    NetHeaderAnim::Instance().ShowStatic();
    for (NetRoomPlayerPanel& panel : panels) {
        // Both panels get their own texture here, since DrawPanels paints the pictures into it
        // before copying them to the screen.
        panel.texture.KeepList(NetRoomPlayerPanel::kTextureCommands);
        panel.texture.Create(NetRoomPlayerPanel::kTextureSize, NetRoomPlayerPanel::kTextureSize);
    }
    NetFloorReflection_Create();
    if (CPaniData* pattern = MenuPattern())
        PaniAnime_AddNumberedFrames("network_ef_vs%03d", PaniAnime_CreateNamed(&vs, pattern, kEffectAnime, 6), 0, 6,
                                    20);
    vsLoaded = true;
    vsShown = false;
    if (CPaniData* pattern = MenuPattern()) {
        for (CPaniData_AnimeManager& glow : readyGlowSets)
            if (CPaniData_Anime* anime = PaniAnime_CreateNamed(&glow, pattern, kEffectAnime, 1))
                anime->AddFrame(kReadyGlowFrame, 1);
    }
    NetEffects_BuildWin(MenuPattern());
    NetEffects_BuildLose(MenuPattern());
    roomFlag = withRoomFlag;
    // With the flag the background changes at once and the room fades in. Without it, what is on
    // screen is blacked out first, and Update changes the background only when that fade has
    // ended, so the change stays hidden.
    if (roomFlag) {
        StartFade(255, 0, kFadeLayer);
        NetMenuBg_Get().EnterRoom();
        state = kRoomScreenFadingIn;
    } else {
        StartFade(0, 255, kFadeLayer);
        state = kRoomScreenFadingOutToOpen;
    }
    flags.fill(true);
    started = true;
}

// Called at both ends of a close, covered or faded back, when Draw no longer draws the panels or
// the reflection.
void NetRoomMemberScreen::ReleaseTextures() {
    for (NetRoomPlayerPanel& panel : panels) panel.texture.ReleaseAndClear();
    NetFloorReflection_Release();
}

void NetRoomMemberScreen::SetWatchMode(int32_t value) { watchModes = {value, value}; }

// Request 0 fades out and then back in without the room. Requests 1 and 2 end on a black screen, 1
// with its fade on the cover layer. The flags stay raised until Reset, so a request made during
// the opening fade is honoured once the screen is shown.
void NetRoomMemberScreen::RequestClose(int32_t which) {
    if (which >= 0 && which < 3) closeRequests[size_t(which)] = true;
}

// Runs in whatever state the screen is, so walks and effects go on during fades. The versus effect
// is left out: ShowVsEffect steps it.
void NetRoomMemberScreen::StepEffects() {
    for (size_t p = 0; p < results.size(); ++p) resultsRunning[p] = results[p].Update();
    roomEffect.Step();
    for (NetRoomEffect& effect : memberEffects) effect.Step();
    for (NetRoomMemberFigure& row : rows) row.Step();
}

void NetRoomMemberScreen::Update(const NetRoomInfoRecord& room, const char* text,
                                 const std::array<bool, kNetRoomMemberRows>& occupied) {
    StepEffects();
    switch (state) {
    case kRoomScreenFadingOutToOpen:
        // A false result is taken as the end of the fade, here and in the other fading states.
        if (!SceneFade_Update()) {
            NetMenuBg_Get().EnterRoom();
            state = kRoomScreenAboutToFadeIn;
        }
        break;
    // A state of its own, so the fade in starts one Update after the background was changed.
    case kRoomScreenAboutToFadeIn:
        StartFade(255, 0, kFadeLayer);
        state = kRoomScreenFadingIn;
        break;
    case kRoomScreenFadingIn:
        layers.Update();
        if (!SceneFade_Update()) {
            // Phase 2 is the first one for which Draw passes infoShown as true to the layers; Open
            // sets phase 1, which keeps it false during the fade in.
            captionPhase = 2;
            state = kRoomScreenShown;
        }
        break;
    case kRoomScreenShown:
        layers.Update();
        // Checked ahead of the windows, so on the frame a close begins the title, list, chat and
        // info window are not updated any more.
        if (closeRequests[0] || closeRequests[1] || closeRequests[2]) {
            StartFade(0, 255, closeRequests[1] ? kCoverLayer : kFadeLayer);
            state = kRoomScreenFadingOutToClose;
            break;
        }
        // A name too long for the buffer is cut and still terminated; a null text gives an empty
        // title.
        std::snprintf(roomTitle.name.name, sizeof roomTitle.name.name, "%s", text ? text : "");
        memberList.Update(occupied);
        chatWindow.Update();
        infoWindow.Update(room);
        break;
    case kRoomScreenFadingOutToClose:
        if (!SceneFade_Update()) {
            // The flags are read again at the end of the fade, so a request 1 or 2 that arrives
            // while the screen is already closing still leaves it covered.
            if (closeRequests[1] || closeRequests[2]) {
                ReleaseTextures();
                state = kRoomScreenCovered;
            } else {
                NetMenuBg_Get().Clear();
                state = kRoomScreenAboutToFadeBack;
            }
        }
        break;
    case kRoomScreenAboutToFadeBack:
        StartFade(255, 0, kFadeLayer);
        state = kRoomScreenFadingBack;
        break;
    case kRoomScreenFadingBack:
        if (!SceneFade_Update()) {
            open = false;
            ReleaseTextures();
            state = kRoomScreenClosed;
        }
        break;
    // Not open, covered and closed wait here: nothing in Update leaves them, only a new Open does.
    default:
        break;
    }
}

// Can be called again and again for the same member: the panel is loaded anew only when its
// fighter or colours differ, and the figure only when its fighter differs. The position counts
// only for a new figure; later moves go through MoveMember.
void NetRoomMemberScreen::PlaceMember(int32_t recordChara, const NetMemberSlotParam& recordColours, int32_t row,
                                      int32_t playerSlot, int32_t order, bool entering, int32_t position) {
    if (state < kRoomScreenShown || !ValidRow(row) || !ValidPlace(position)) return;
    // The comparisons below use the fighter shown, not the one recorded. Otherwise a member on the
    // substitute fighter would differ from its record and be loaded again by each call.
    const ShownFighter shown = ShownFighterOf(recordChara, recordColours);
    const int32_t chara = shown.chara;
    const NetMemberSlotParam& colours = shown.colours;
    // Decided when row 0 is placed, before the row is marked used and before the room flag is
    // cleared below, so row 0 has to come first. In a first round without the flag, members stand
    // straight at their places; once row 0 is in use the value turns false and later arrivals walk
    // in.
    if (row == 0) entryJumps = !roomFlag && !rows[0].used && !rows[1].used;

    if (ValidPlayer(playerSlot)) {
        NetRoomPlayerPanel& panel = panels[size_t(playerSlot)];
        if (!panel.active || panel.chara != chara || !panel.colours.Equals(colours)) {
            // ResetPlayer wipes the pending request, yet one made before the panel existed must
            // survive until ApplyPendingRequest below.
            const int32_t pending = panel.pending;
            ResetPlayer(playerSlot);
            panel.pending = pending;
            panel.chara = chara;
            panel.colours = colours;
            panel.pictures.Load(chara, colours, playerSlot);
            panel.x = kPanelHomes[size_t(playerSlot)].x;
            panel.y = kPanelHomes[size_t(playerSlot)].y;
            panel.scale = NetRoomPlayerPanel::kScale;
            // Must be set before ApplyPendingRequest, which discards the request of an inactive
            // panel. RestartPanel also comes first, as it would put the state back to 1.
            panel.active = true;
            RestartPanel(panel);
            ApplyPendingRequest(playerSlot);
        }
    }

    NetRoomMemberFigure& figure = rows[size_t(row)];
    if (!figure.used || figure.chara != chara) {
        figure.Reset();
        figure.used = true;
        figure.chara = chara;
        figure.colours = colours;
        // The two avatars of a fighter alternate between the rows.
        figure.avatar.Load(chara, colours, row % 2);
        figure.fade.StartInt(255, 150, kMemberFadeSteps, 1.0f);
        figure.appear.StartInt(0, 255, kMemberFadeSteps, 1.0f);
        figure.playerSlot = playerSlot;
        figure.order = order;
        // The figure is stood at the entry place first because WalkTo measures its steps from the
        // current x and y, which Reset left at 0.
        if (entering && !entryJumps) {
            figure.StandAt(NetRoomMember_EntryPlace(order));
            figure.WalkTo(position);
        } else {
            figure.StandAt(position);
        }
    }
    // A member who stops being one of the next match's players shows in the
    // line again.
    figure.playerSlot = playerSlot;

    if (row == 0) {
        // Taken only when row 0 is placed, so a row filled later in the same round shows up here
        // at the next one. A room flag still pending overrides the result with all true, once.
        for (size_t i = 0; i < flags.size(); ++i) flags[i] = rows[i].used;
        if (roomFlag) {
            flags.fill(true);
            started = true;
            roomFlag = 0;
        }
    }
}

// With stand set, the figure halts wherever it is and keeps its old destination in position; the
// position argument is then ignored.
void NetRoomMemberScreen::MoveMember(int32_t row, int32_t playerSlot, int32_t value, int32_t position, bool stand) {
    if (!ValidRow(row)) return;
    NetRoomMemberFigure& figure = rows[size_t(row)];
    figure.playerSlot = playerSlot;
    if (stand) {
        figure.walk = NetRoomMemberFigure::kStanding;
        figure.value = value;
        return;
    }
    // Repeating the destination of a walk under way must not restart it: the frame count would
    // begin anew with each call and the figure would never arrive. A halted figure is let through,
    // so the same destination sets it walking again.
    if (!ValidPlace(position) || (position == figure.position && figure.walk == NetRoomMemberFigure::kWalking))
        return;
    figure.WalkTo(position);
}

void NetRoomMemberScreen::RestartPanel(NetRoomPlayerPanel& panel) {
    panel.state = 1;
    panel.counter = -1;
    panel.pictures.SelectMotion(0, true);
    panel.pictures.RestartAnimations();
}

// State k shows motion k - 1, so state 3 selects motion 2 in both picture slots. State 1 restarts
// the panel even when it is already in it, while 2-4 do nothing if already set. Going to 4 leaves
// the counter as it is.
void NetRoomMemberScreen::SetPanelState(NetRoomPlayerPanel& panel, int32_t k) {
    if (k == 1) {
        RestartPanel(panel);
        return;
    }
    if (k < 2 || k > 4 || panel.state == k) return;
    if (k == 2 || k == 3) panel.counter = -1;
    // A picture with fewer than k poses keeps the one it has.
    for (int32_t s = 0; s < 2; ++s) panel.pictures.Slot(s).SelectMotion(k - 1, true);
    panel.state = k;
}

// For a panel without a fighter the request waits, and a later one replaces it; PlaceMember
// applies it after loading the pictures.
void NetRoomMemberScreen::RequestPlayerState(int32_t player, int32_t requested) {
    if (!ValidPlayer(player) || requested < 1 || requested > 4) return;
    NetRoomPlayerPanel& panel = panels[size_t(player)];
    if (!panel.active)
        panel.pending = requested;
    else
        SetPanelState(panel, requested);
}

bool NetRoomMemberScreen::ApplyPendingRequest(int32_t player) {
    if (!ValidPlayer(player)) return false;
    NetRoomPlayerPanel& panel = panels[size_t(player)];
    const int32_t request = panel.pending;
    // Spent whatever the outcome, so an old request cannot come back for the next fighter.
    panel.pending = 0;
    if (!panel.active || request == 0) return false;
    SetPanelState(panel, request);
    return true;
}

// Leaves the panel's state, place and texture alone; Reset and PlaceMember set those where they
// need to.
void NetRoomMemberScreen::ResetPlayer(int32_t player) {
    if (!ValidPlayer(player)) return;
    NetRoomPlayerPanel& panel = panels[size_t(player)];
    panel.pending = 0;
    panel.counter = -1;
    panel.scale = NetRoomPlayerPanel::kScale;
    panel.pictures.Clear();
    panel.active = false;
    panel.chara = -1;
    panel.colours.Clear();
}

// A call with on set also advances the animation one step, and nothing else here does, so the
// caller repeats it for as long as the effect should move.
void NetRoomMemberScreen::ShowVsEffect(bool on) {
    vsShown = on;
    if (vsLoaded && vsShown) vs.Update();
}

void NetRoomMemberScreen::SetReadyGlow(int32_t player, int32_t value) {
    // Kept to one byte because DrawReadyGlows shifts it into the alpha: 128 gives the colour
    // 0x80FFFFFF.
    if (ValidPlayer(player)) readyGlows[size_t(player)] = std::clamp(value, 0, 255);
}

void NetRoomMemberScreen::ShowResult(int32_t player, int32_t kind) {
    if (!ValidPlayer(player)) return;
    results[size_t(player)].Open(kind, player, kPanelHomes[size_t(player)].x);
    // Updated at once so that ResultRunning answers for the new result before the next
    // StepEffects.
    resultsRunning[size_t(player)] = results[size_t(player)].Update();
}

void NetRoomMemberScreen::ClearResult(int32_t player) {
    if (!ValidPlayer(player)) return;
    results[size_t(player)] = NetPopupMain();
    resultsRunning[size_t(player)] = false;
}

bool NetRoomMemberScreen::ResultRunning() const { return resultsRunning[0] || resultsRunning[1]; }

void NetRoomMemberScreen::DrawReadyGlows() {
    for (int32_t p = 0; p < 2; ++p) {
        const NetRoomPlayerPanel& panel = panels[size_t(p)];
        const int32_t value = readyGlows[size_t(p)];
        if (!panel.active || value <= 0) continue;
        CPaniData_AnimeManager& glow = readyGlowSets[size_t(p)];
        PlaceAnime(glow, panel.x, panel.y + kReadyGlowDrop, kReadyGlowLayer);
        for (auto& anime : glow.animations) anime->colour = uint32_t(value) << 24 | 0xFFFFFFu;
        glow.Draw();
    }
}

void NetRoomMemberScreen::PlayRoomEffect() { roomEffect.Play(MenuPattern(), kVsX, kVsY); }

void NetRoomMemberScreen::PlayMemberEffect(int32_t row, int32_t x, int32_t y) {
    if (ValidRow(row)) memberEffects[size_t(row)].Play(MenuPattern(), x, y);
}

// Sorts the rows by screen y, smallest first, so figures lower on the screen are drawn over those
// behind them. With rows 0-2 at y 500, 330 and 410, they come out as 1, 2, 0.
std::array<int32_t, kNetRoomMemberRows> NetRoomMemberScreen::DrawOrder() const {
    std::array<int32_t, kNetRoomMemberRows> order{};
    for (int32_t i = 0; i < kNetRoomMemberRows; ++i) order[size_t(i)] = i;
    // A bubble sort keeps rows of equal height in their row order.
    for (size_t pass = 0; pass + 1 < order.size(); ++pass)
        for (size_t i = 0; i + 1 < order.size() - pass; ++i)
            if (rows[size_t(order[i])].y > rows[size_t(order[i + 1])].y) std::swap(order[i], order[i + 1]);
    return order;
}

void NetRoomMemberScreen::DrawRows() {
    const std::array<int32_t, kNetRoomMemberRows> order = DrawOrder();
    for (size_t n = 0; n < order.size(); ++n) {
        NetRoomMemberFigure& figure = rows[size_t(order[n])];
        // The next match's two players stand in their panels instead.
        if (!figure.used || ValidPlayer(figure.playerSlot)) continue;
        // The place in the sorted order becomes the layer, both on screen and in the reflection's
        // list.
        const int32_t layer = kFirstRowLayer + int32_t(n);
        const int32_t x = int32_t(figure.x);
        // Cut to whole pixels once, so the figure and its mirror image start from the same row:
        // feet at 500 are captured at 3 * 430 - 2 * 500 = 290.
        const int32_t y = int32_t(figure.y);
        figure.avatar.Draw(x, y, 0, layer);
        if (DxDrawList* capture = NetFloorReflection_Capture())
            figure.avatar.DrawCurrent(x, NetFloorReflection_CaptureY(y), 0, layer, capture);
    }
}

// Paints the player's pictures into the panel's own texture, then queues that texture for the
// screen and for the floor reflection. When BeginDraw gives no list only the painting is skipped;
// the copies are still queued.
void NetRoomMemberScreen::DrawPanels() {
    for (int32_t p = 0; p < 2; ++p) {
        NetRoomPlayerPanel& panel = panels[size_t(p)];
        if (!panel.active) continue;
        // The pair draws its figures a layer up: layer 1 of the texture's list.
        if (DxDrawList* list = panel.texture.BeginDraw()) {
            panel.pictures.Draw(NetRoomPlayerPanel::kFeetX, NetRoomPlayerPanel::kFeetY, p, 0, list);
            panel.texture.EndDraw();
        }
        const int32_t layer = NetAvatar_Layer(panel.chara) + 1;
        constexpr int32_t size = NetRoomPlayerPanel::kTextureSize;
        // Shifted by the feet's place inside the texture, so the feet land on the panel's x and y.
        const int32_t x = panel.x - NetRoomPlayerPanel::kFeetX;
        panel.texture.QueueCopyRect(nullptr, x, panel.y - NetRoomPlayerPanel::kFeetY, size, size, 0, 0, size, size,
                                    layer, 0xFF);
        if (DxDrawList* capture = NetFloorReflection_Capture())
            panel.texture.QueueCopyRect(capture, x, NetFloorReflection_CaptureY(panel.y) - NetRoomPlayerPanel::kFeetY,
                                        size, size, 0, 0, size, size, layer, 0xFF);
    }
}

void NetRoomMemberScreen::Draw(const NetRoomInfoRecord& room) {
    // The textures are gone in this state, so a black rectangle is all that is drawn.
    if (state == kRoomScreenCovered) {
        DrawList_AddSolidRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, 0xFF000000u, kCoverLayer, 0);
        return;
    }
    // Queued before the state check, so the fade also shows while the room itself is not drawn, as
    // when the previous screen is blacked out.
    if (g_SceneFade.argb >> 24)
        DrawList_AddSolidRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, g_SceneFade.argb, g_SceneFade.layer, 0);
    // Relies on the order of the state values: the room is drawn from the fade in up to the fade
    // out that closes it.
    if (state < kRoomScreenFadingIn || state > kRoomScreenFadingOutToClose) return;

    const bool infoShown = captionPhase >= 2 && captionPhase <= 10;
    chatWindow.Draw();
    infoWindow.Draw(room);
    // The list's frame stays away until the player opens the list: at rest
    // it would hide the chat's times and senders and the members' line.
    if (memberList.shown) memberList.Draw(NetRoomMemberList::kFrameLayer);
    roomTitle.Draw();
    DrawRows();
    DrawReadyGlows();
    DrawPanels();
    for (const NetPopupMain& result : results) result.Draw();
    DrawPeerLine();
    layers.Draw(infoShown);
    if (vsLoaded && vsShown) {
        PlaceAnime(vs, kVsX, kVsY, kEffectLayer);
        vs.Draw();
    }
    for (NetRoomEffect& effect : memberEffects) effect.Draw(kEffectLayer);
    roomEffect.Draw(kEffectLayer);
    // Comes after the rows and panels, which fill the capture. Render paints and empties that list
    // and notes the bounds that Draw then limits itself to, so the two cannot be swapped.
    if (g_NetFloorReflection.created) {
        NetFloorReflection_Render();
        NetFloorReflection_Draw();
    }
    DrawViewVeil();
}

// The bars grow left to right, lit up to the grade in the grade's colour;
// the round trip follows them. The left fighter's line ends at its plate's
// edge, the right one's starts at its plate's.
void NetRoomMemberScreen::DrawPeerLine() const {
    // A side other than 0 or 1 draws nothing, as it would index past the plate edges.
    if (!peerLine.shown || !ValidPlayer(peerLine.side)) return;
    constexpr int32_t kBars = 5, kBarWidth = 5, kBarGap = 2, kBarStep = 4, kTextGap = 8;
    constexpr uint32_t kGradeColours[] = {0xFFE04040u, 0xFFE04040u, 0xFFE0A030u, 0xFFE0D040u, 0xFF60D060u,
                                          0xFF60D060u};
    constexpr uint32_t kUnlit = 0x80606060u;
    char text[16];
    // The cap keeps the text to at most "9999 ms", well inside the buffer; a negative time means
    // none is known and shows dashes.
    if (peerLine.pingMs >= 0) std::snprintf(text, sizeof text, "%d ms", std::min(peerLine.pingMs, 9999));
    else std::snprintf(text, sizeof text, "-- ms");
    // Set before measuring, so the width used to place the line matches the text drawn; the scale
    // is put back to 100 at the end.
    NetFont_SetDrawSize(NetFont_GlyphHeight(NetFont_GetFont()));
    // Five bars of 5 pixels with four gaps of 2 make 33; the gap after the last bar is taken off.
    const int32_t barsWidth = kBars * (kBarWidth + kBarGap) - kBarGap;
    const int32_t width = barsWidth + kTextGap + NetFont_MeasureText(text);
    const int32_t edge = kPlateEdges[size_t(peerLine.side)];
    const int32_t left = peerLine.side == 0 ? edge - width : edge;
    // Limited to 0-5, which also keeps the index inside the six colours. Grade 3 lights bars 0-2
    // in colour 3 and leaves two unlit.
    const int32_t grade = std::clamp(peerLine.grade, 0, kBars);
    // The bars stand on a common foot and are 4, 8, 12, 16 and 20 high, so the tallest begins
    // exactly at kPeerLineY.
    const int32_t bottom = kPeerLineY + 20;
    for (int32_t bar = 0; bar < kBars; ++bar) {
        const int32_t height = kBarStep * (bar + 1);
        DrawList_AddSolidRect(nullptr, left + bar * (kBarWidth + kBarGap), bottom - height, kBarWidth, height,
                              bar < grade ? kGradeColours[grade] : kUnlit, kPeerLineLayer, 0);
    }
    NetFont_SetColour(0xFFFFFFFFu);
    NetFont_DrawTaggedText(left + barsWidth + kTextGap, kPeerLineY, text, kPeerLineLayer);
    NetFont_SetScale(100, 100);
}

// Darkens the whole screen by how far the view has faded. A fade of 0 gives the full
// kViewVeilDepth as alpha, 255 or more gives none, and a negative value switches the veil off.
void NetRoomMemberScreen::DrawViewVeil() const {
    if (g_NetRoomViewFade < 0) return;
    const uint32_t away = 255u - uint32_t(std::min(g_NetRoomViewFade, 255));
    const uint32_t alpha = away * kViewVeilDepth / 255u;
    // Also reached just below 255, where the whole-number division can round a slight fade down to
    // nothing.
    if (alpha == 0) return;
    DrawList_AddSolidRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, alpha << 24, kViewVeilLayer, 0);
}

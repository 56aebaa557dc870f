/*
 * Fills player cards and steps two small state machines, the VS panel and the waiting window,
 * which share one scheme: opening starts the movers, Update steps them once a frame, and the state
 * moves on when they have come to rest. A close request is only a flag, acted on in the shown
 * state, so one made during opening is held until the opening has ended. Start and Open drop an
 * older request. The VS panel's cards load apart from its states: SetPlayers fills and queues
 * them, and CardShown tells when one is ready.
 */
#include "online/matching/matching_panels.h"

#include "online/matching/window_motion.h"
#include "online/ui/net_font.h"

namespace {

constexpr int32_t kOpacityFull = 100;
constexpr int32_t kAlphaFull = 255;
constexpr int32_t kCaptionX = 640;
constexpr int32_t kCaptionTop = 515;
constexpr int32_t kCaptionCentred = 2;

// The mover runs back from where it stands to its start.
void RunBack(CPosMoverBase& mover) { mover.PlayBackFrom(mover.pos); }

}  // namespace

// Copies into the card what it needs from the source, so the source need not outlive the call. The
// clear comes first because a null partIds or slot skips its part, which then stays as
// PlayerBoardData_Clear left it.
void NetMatchingCard_Fill(CPlayerBoard& card, const NetMatchingCardSource& source) {
    PlayerBoardData_Clear(card);
    card.layoutKind = kNetMatchingCardKind;
    if (source.partIds)
        for (size_t i = 0; i < card.partId.size(); ++i) card.partId[i] = source.partIds[i];
    card.relation = source.own ? 1 : 2;
    // Without a slot the card still has its layout kind, part ids and relation, but no rows, name
    // or account from a player.
    if (!source.slot) return;
    // The player's three card rows: what each shows (its flag byte) and its
    // value triple (the signed id and the two unsigned ones of its place).
    const NetPlayerInfo& info = source.slot->info;
    for (size_t row = 0; row < card.rowKind.size(); ++row) {
        card.rowKind[row] = info.bytes[row];
        card.rowValues[row] = {info.ids[row], int32_t(info.idsB[row]), int32_t(info.idsC[row])};
    }
    NetFont_CopyText(card.nameText, source.slot->info.name);
    card.accountId = source.slot->ref.idRef.accountId;
    card.alertFlag = source.slot->mark;
}

void NetMatchingVsHeader::Move() {
    opacity.Update();
    alpha.Update();
    // Both movers must be at rest before the state changes, so the slower one decides. States 2
    // and 4 stay as they are however often this runs.
    if (!NetMover_AtRest(opacity) || !NetMover_AtRest(alpha)) return;
    if (state == 1) state = 2;
    if (state == 3) state = 4;
}

NetMatchingVsPanel::NetMatchingVsPanel() { Reset(); }

NetMatchingVsPanel::~NetMatchingVsPanel() { Reset(); }

void NetMatchingVsPanel::Reset() {
    ReleaseCards(false);
    for (NetBoardPair& pair : cards) pair.ClearData();
    for (NetReadyEffect& effect : readyEffects) effect.Reset();
    header.opacity.Reset();
    header.alpha.Reset();
    header.state = 0;
    state = kNetPanelIdle;
    reloadPending = false;
    closeRequest = false;
}

// Leaves the cards and reloadPending alone; only the header, the ready effects and the panel's
// state begin anew.
void NetMatchingVsPanel::Start(int32_t centreX, int32_t centreY, int32_t lineHeight, int32_t lineCount,
                               CPaniData* effectPattern) {
    header.opacity.Reset();
    header.alpha.Reset();
    header.centreX = centreX;
    header.centreY = centreY;
    header.lineHeight = lineHeight;
    header.lineCount = lineCount;
    header.opacity.StartInt(0, kOpacityFull, kNetWindowSteps, kNetWindowEase);
    header.alpha.StartInt(0, kAlphaFull, kNetWindowSteps, kNetWindowLinear);
    header.state = 1;
    for (int32_t side = 0; side < 2; ++side) readyEffects[size_t(side)].Init(side, effectPattern);
    closeRequest = false;
    state = kNetPanelOpening;
}

void NetMatchingVsPanel::SetPlayers(const NetMatchingCardSource& first, const NetMatchingCardSource& second,
                                    NetBoardLoader& loader) {
    const NetMatchingCardSource* sources[2] = {&first, &second};
    for (size_t side = 0; side < 2; ++side) {
        NetBoardSlot& shown = cards[side].main;
        // The old card is released before Fill overwrites its content. Only the main card of the
        // pair is touched here.
        shown.Release();
        NetMatchingCard_Fill(shown.card, *sources[side]);
        shown.Queue(loader);
    }
    reloadPending = false;
}

void NetMatchingVsPanel::RegisterCards(NetItemBoards& boards) {
    for (NetBoardPair& pair : cards) pair.AddFallbackToList(boards);
}

void NetMatchingVsPanel::ReleaseCards(bool keepSecond) {
    for (NetBoardPair& pair : cards) pair.Release(keepSecond);
}

bool NetMatchingVsPanel::CardShown(int32_t side) const {
    // The range test stands first so that a side of -1 or 2 gives false and does not index the
    // array.
    return side >= 0 && side < 2 && cards[size_t(side)].main.IsReady();
}

// The ready effects are stepped in the shown state only. An accept mark that rises during opening
// therefore reaches its effect on the first shown frame, and a burst stands still once closing
// begins.
void NetMatchingVsPanel::Update(const std::array<uint8_t, 2>& accepted) {
    switch (state) {
    case kNetPanelOpening:
        header.Move();
        if (header.state == 2) state = kNetPanelShown;
        break;
    case kNetPanelShown:
        if (closeRequest) {
            RunBack(header.opacity);
            RunBack(header.alpha);
            // Move reaches 4, which ends the closing, only from 3; left at 2 the panel would stay
            // closing. The movers are turned round first, and their first step back comes on the
            // next frame.
            header.state = 3;
            state = kNetPanelClosing;
            break;
        }
        header.Move();
        for (size_t side = 0; side < 2; ++side) readyEffects[side].Update(accepted[side]);
        break;
    case kNetPanelClosing:
        header.Move();
        if (header.state == 4) state = kNetPanelClosed;
        break;
    default: break;
    }
}

bool NetMatchingVsPanel::EffectEnded(int32_t side) const {
    if (side < 0 || side > 1) return false;
    const NetReadyEffect& effect = readyEffects[size_t(side)];
    // An effect that is not built counts as not ended, so a caller waiting for both bursts needs a
    // time limit as well.
    return effect.built && effect.HasEnded();
}

NetMatchingInfoPanel::NetMatchingInfoPanel() { Reset(); }

void NetMatchingInfoPanel::Reset() {
    state = kNetPanelIdle;
    closeRequest = false;
    slide.Reset();
    alpha.Reset();
    captionA.Reset();
    captionB.Reset();
    mode = 0;
}

// The Reset also drops an earlier close request and both captions, so a window still showing
// starts again from the bottom.
void NetMatchingInfoPanel::Open(bool secondCaptionFlag, int32_t withMode) {
    Reset();
    mode = withMode;
    slide.StartInt(kNetWindowSlideFrom, 0, kNetWindowSteps, kNetWindowEase);
    alpha.StartInt(0, kAlphaFull, kNetWindowSteps, kNetWindowLinear);
    // The first line stands free, centred on the window's middle.
    captionA.Show(kNetWaitingCaptionA, 0, false, kCaptionCentred);
    captionB.Show(kNetWaitingCaptionB, 0, true, secondCaptionFlag ? 2 : 0);
    state = kNetPanelOpening;
}

bool NetMatchingInfoPanel::MoversAtRest() const { return NetMover_AtRest(slide) && NetMover_AtRest(alpha); }

// captionB is stepped in all three active states because opening and closing both wait for it;
// captionA is stepped only while shown.
void NetMatchingInfoPanel::Update() {
    switch (state) {
    case kNetPanelOpening:
        captionB.Update();
        slide.Update();
        alpha.Update();
        if (MoversAtRest() && captionB.state == kNetCaptionShown) state = kNetPanelShown;
        break;
    case kNetPanelShown:
        captionA.Update();
        captionB.Update();
        if (closeRequest) {
            RunBack(slide);
            RunBack(alpha);
            // Starts captionB's own closing, which the closing state waits for besides the movers.
            // captionA needs no such call: it goes with the slide and alpha that Draw gives it.
            captionB.Finish();
            state = kNetPanelClosing;
        }
        break;
    case kNetPanelClosing:
        captionB.Update();
        slide.Update();
        alpha.Update();
        if (MoversAtRest() && captionB.state == kNetCaptionClosed) state = kNetPanelClosed;
        break;
    default: break;
    }
}

void NetMatchingInfoPanel::Draw(int32_t layer) {
    if (!Showing()) return;
    captionA.x = kCaptionX;
    // With the slide at 720 the line stands at 1235, and at 0 it rests at 515.
    captionA.y = int32_t(slide.pos) + kCaptionTop;
    captionA.layer = layer + 1;
    // White with the mover's alpha in the top byte: 255 gives 0xFFFFFFFF, 128 gives 0x80FFFFFF.
    // The mask wraps and does not clamp, so the alpha has to stay within 0-255.
    captionA.colour = 0x00FFFFFFu | uint32_t(int32_t(alpha.pos) & 0xFF) << 24;
    captionA.Draw();
    captionB.layer = layer + mode;
    captionB.Draw();
}

/*
 * Runs the question, matching dialog and exit of a fighter between two matches as a state machine
 * stepped once a frame by Update. The room is asked and told through the callbacks in room_, while
 * one message window serves the question and the notices alike. The partner and place noted when
 * the question opens are the yardstick for later frames: a difference turns the flow to a notice
 * and then to the ending. The other ways out are a fade to the menus, a timed-out question and a
 * closed or given-up dialog. Begin must come first, as Update does nothing while idle.
 */
#include "online/rooms/postmatch/post_match_entry.h"

#include <algorithm>

#include "flow/scene_fade.h"
#include "online/res/online_csv.h"
#include "online/res/resource_record.h"

namespace {

constexpr int32_t kNoticeKind = 0;    // closes by itself after 180 frames
constexpr int32_t kQuestionKind = 1;  // closes on request
constexpr int32_t kEffectEndedFrames = 10;
constexpr int32_t kEffectLongestFrames = 300;

// Args is deduced from the callback and from the arguments alike, so the types must match exactly;
// this is why callers cast, for example ownPlace from int16_t to int32_t.
template <typename R, typename... Args>
R Ask(const std::function<R(Args...)>& query, Args... args) {
    return query ? query(args...) : R{};
}

template <typename... Args>
void Tell(const std::function<void(Args...)>& entry, Args... args) {
    if (entry) entry(args...);
}

}  // namespace

uint16_t NetPostMatchEntry::LocalMember() const {
    // Ask would give 0 for an empty callback, which PositionOf would look up as a member; the
    // marker makes it answer -1 instead.
    return room_.localMember ? room_.localMember() : kPostMatchNoMember;
}

void NetPostMatchEntry::Reset() {
    window.Release();
    window.Clear();
    state = kPostMatchIdle;
    layer = 0;
    started = 0;
    returned = 0;
    partner = kPostMatchNoMember;
    ownPlace = -1;
    frameCounter = 0;
    closeCounter = 0;
    effectFrames = 0;
    effectEndedFrames = 0;
    noticeCell = 0;
    closingNotice = false;
}

void NetPostMatchEntry::Begin() {
    Reset();
    layer = kPostMatchLayer;
    started = 1;
    state = kPostMatchWaitToAsk;
}

int32_t NetPostMatchEntry::PositionOf(uint16_t member, const NetPostMatchOrder& order) const {
    if (member == kPostMatchNoMember) return -1;
    // A count outside the array is cut to it, so 12 searches nine slots and -3 searches none.
    const int32_t count = std::clamp(order.count, 0, int32_t(order.members.size()));
    for (int32_t p = 0; p < count; ++p)
        if (order.members[size_t(p)] == member) return p;
    return -1;
}

bool NetPostMatchEntry::LocalIsFighter(const NetPostMatchOrder& order) const {
    const int32_t p = PositionOf(LocalMember(), order);
    return p == 0 || p == 1;
}

void NetPostMatchEntry::TellOwner(uint8_t action) {
    if (!Ask(room_.roomBattle)) return;
    // Only a member still at position 0 or 1 reports, so a fighter moved to position 2 sends no
    // withdrawal.
    if (!LocalIsFighter(Ask(room_.order))) return;
    Tell(room_.sendEntryAction, action);
}

// The notice kind closes by itself; states 7 and 8 wait for that, and the ending then waits for
// the owner's reply to the withdrawal sent here.
void NetPostMatchEntry::OpenNotice(int32_t cell, int32_t nextState) {
    Tell(room_.clearVersus);
    TellOwner(kPostMatchWithdraw);
    noticeCell = cell;
    window.Open(kNoticeKind, g_NetMenuRes.Text(kNetPlayerMatchText, cell), nullptr, layer);
    state = nextState;
}

bool NetPostMatchEntry::CheckPartnerGone() {
    const NetPostMatchOrder order = Ask(room_.order);
    const bool localListed = PositionOf(LocalMember(), order) >= 0;
    const bool partnerListed = PositionOf(partner, order) >= 0;
    if (localListed && partnerListed && !Ask(room_.leftMark, 0) && !Ask(room_.leftMark, 1)) return false;
    OpenNotice(kPostMatchPartnerGoneCell, kPostMatchPartnerGone);
    return true;
}

void NetPostMatchEntry::ShowPartnerGone() {
    if (state == kPostMatchWaitToAsk) OpenNotice(kPostMatchPartnerGoneCell, kPostMatchPartnerGone);
}

bool NetPostMatchEntry::CheckPlaceChanged() {
    const NetPostMatchOrder order = Ask(room_.order);
    const int32_t p = PositionOf(LocalMember(), order);
    if (p < 0) return false;
    int32_t cell = 0;
    // With ownPlace 0, a p of 2 gives cell 49 and a p of 1 gives cell 62. If p is still 0, the
    // opponent's slot is checked: a member other than the partner at position 1 gives cell 49 too.
    if (p > 1) {
        cell = kPostMatchPlaceLostCell;
    } else if (p != ownPlace) {
        cell = kPostMatchPlaceMovedCell;
    } else {
        const int32_t other = 1 - p;
        const uint16_t there = other < order.count ? order.members[size_t(other)] : kPostMatchNoMember;
        if (there != kPostMatchNoMember && there != partner) cell = kPostMatchPlaceLostCell;
    }
    if (cell == 0) return false;
    OpenNotice(cell, kPostMatchPlaceChanged);
    return true;
}

bool NetPostMatchEntry::CheckEffectsEnded() {
    if (!Ask(room_.effectsShown)) return false;
    ++effectFrames;
    if (Ask(room_.effectsFinished)) ++effectEndedFrames;
    // Both limits must be passed, not just reached: the fade starts on the 11th frame counted as
    // finished, or on the 301st with the effects shown. The finished frames need not be
    // consecutive, since neither counter goes back before Reset.
    if (effectEndedFrames <= kEffectEndedFrames && effectFrames <= kEffectLongestFrames) return false;
    g_SceneFade.layer = kPostMatchFadeLayer;
    SceneFade_Start(0, 255, kPostMatchFadeFrames);
    state = kPostMatchFading;
    return true;
}

// The answered flag keeps the question from coming back after an entry, and a pending reply holds
// it until the owner has acknowledged the last message.
bool NetPostMatchEntry::ReadyToAsk(const NetPostMatchOrder& order) const {
    if (Ask(room_.entryMode) != 1 || !Ask(room_.roomBattle) || Ask(room_.answered)) return false;
    if (!LocalIsFighter(order) || Ask(room_.ownerReplyPending) || order.count < 2) return false;
    for (int32_t p = 0; p < 2; ++p) {
        const uint16_t member = order.members[size_t(p)];
        if (member == kPostMatchNoMember || !Ask(room_.profileComplete, member) || Ask(room_.leftMark, p)) return false;
    }
    return true;
}

void NetPostMatchEntry::StepVersus() {
    window.Update();
    if (CheckPartnerGone() || CheckPlaceChanged()) return;
    Tell(room_.refreshFighters, int32_t(ownPlace));
    Tell(room_.updateVersus);
    if (CheckEffectsEnded()) return;
    // While the room shows the own fighter as ready, as it still may just after a withdrawal, the
    // choice word is not read.
    if (Ask(room_.fighterReady, int32_t(ownPlace))) return;
    switch (Ask(room_.versusChoice)) {
    case kPostMatchChoiceNone: return;
    case kPostMatchChoiceEnter:
        if (Ask(room_.roomBattle) && LocalIsFighter(Ask(room_.order))) {
            Tell(room_.sendEntryAction, uint8_t(kPostMatchEnter));
            Tell(room_.setAnswered);
        }
        Tell(room_.startLoading);
        state = kPostMatchEntered;
        return;
    case kPostMatchChoiceGiveUp:
        TellOwner(kPostMatchGiveUpPlace);
        Tell(room_.clearVersus);
        frameCounter = 0;
        closeCounter = 0;
        state = kPostMatchEnding;
        return;
    case kPostMatchChoiceClosed: Tell(room_.clearVersus); [[fallthrough]];
    default:
        returned = 0;
        state = kPostMatchFinished;
        return;
    }
}

void NetPostMatchEntry::StepWaitMatch() {
    window.Update();
    if (CheckPartnerGone() || CheckPlaceChanged()) return;
    Tell(room_.refreshFighters, int32_t(ownPlace));
    if (CheckEffectsEnded()) return;
    Tell(room_.updateVersus);
    // Withdrawing is only open until both ready effects have shown.
    if (!Ask(room_.fighterReady, int32_t(ownPlace)) || Ask(room_.effectsShown) || !Ask(room_.cancelPressed)) return;
    Tell(room_.cancelVersusChoice);
    TellOwner(kPostMatchWithdraw);
    Tell(room_.startLoading);
    state = kPostMatchWithdrawing;
}

void NetPostMatchEntry::StepEnding() {
    ++frameCounter;
    if (Ask(room_.ownerReplyPending)) {
        // Equality opens the notice once, on the 30th frame of waiting; a quicker reply ends the
        // flow with no notice at all.
        if (frameCounter == kPostMatchSlowReplyFrames) {
            noticeCell = kPostMatchClosingCell;
            window.Open(kQuestionKind, g_NetMenuRes.Text(kNetPlayerMatchText, kPostMatchClosingCell), nullptr, layer);
            closingNotice = true;
        }
        if (closingNotice) {
            window.Update();
            ++closeCounter;
        }
        return;
    }
    if (!closingNotice) return End();
    window.Update();
    ++closeCounter;
    // closeCounter also ran while the reply was pending, so a reply 50 frames after the notice
    // opened lets it close at once, and one after 5 frames leaves it up until the count reaches
    // 30.
    if (closeCounter >= kPostMatchSlowReplyFrames) window.RequestClose();
    if (window.state == kNetMatchWinClosed) End();
}

void NetPostMatchEntry::End() {
    window.Release();
    window.Clear();
    closingNotice = false;
    returned = 0;
    state = kPostMatchFinished;
}

bool NetPostMatchEntry::Update() {
    switch (state) {
    case kPostMatchWaitToAsk: {
        const NetPostMatchOrder order = Ask(room_.order);
        if (!ReadyToAsk(order)) break;
        const int32_t p = PositionOf(LocalMember(), order);
        partner = order.members[size_t(1 - p)];
        ownPlace = int16_t(p);
        window.Open(kQuestionKind, g_NetMenuRes.Text(kNetPlayerMatchText, kPostMatchQuestionCell),
                    g_NetMenuRes.Text(kNetKeyText, kPostMatchQuestionKeyText), layer);
        frameCounter = 0;
        state = kPostMatchAsking;
        break;
    }
    case kPostMatchAsking: {
        window.Update();
        if (CheckPartnerGone() || CheckPlaceChanged()) break;
        // The limit is tested before the keys, so a press on the 600th frame comes too late. A
        // return to state 1 for another window starts the count anew.
        if (++frameCounter >= kPostMatchQuestionFrames) {
            End();
            break;
        }
        if (Ask(room_.overlayUp)) {
            window.RequestClose();
            state = kPostMatchOverlayUp;
        } else if (Ask(room_.answerKeys)) {
            const NetPostMatchOrder order = Ask(room_.order);
            Tell(room_.startVersus, order.members[0], order.members[1], int32_t(ownPlace));
            state = kPostMatchVersus;
            window.RequestClose();
        }
        break;
    }
    case kPostMatchOverlayUp:
        window.Update();
        if (!Ask(room_.overlayUp)) state = kPostMatchWaitToAsk;
        break;
    case kPostMatchVersus: StepVersus(); break;
    case kPostMatchEntered:
        window.Update();
        Tell(room_.stepLoading);
        if (!Ask(room_.ownerReplyPending)) state = kPostMatchWaitMatch;
        break;
    case kPostMatchWaitMatch: StepWaitMatch(); break;
    case kPostMatchPartnerGone:
    case kPostMatchPlaceChanged:
        window.Update();
        if (window.state != kNetMatchWinClosed) break;
        window.Release();
        window.Clear();
        frameCounter = 0;
        closeCounter = 0;
        state = kPostMatchEnding;
        break;
    case kPostMatchWithdrawing:
        window.Update();
        Tell(room_.stepLoading);
        // The reply is tested first, so effect frames are not counted while it is pending. When
        // the effects end here, CheckEffectsEnded has already set state 11, and its true result
        // keeps state 4 from overwriting it.
        if (!Ask(room_.ownerReplyPending) && !CheckEffectsEnded()) state = kPostMatchVersus;
        break;
    case kPostMatchEnding: StepEnding(); break;
    case kPostMatchFading:
        if (SceneFade_Update()) break;
        Tell(room_.startLoading);
        state = kPostMatchHandOver;
        break;
    case kPostMatchHandOver:
        Tell(room_.stepLoading);
        // Until the items' reset is done the dialog stays up and no return notice goes out; only
        // the loading screen steps.
        if (!Ask(room_.itemResetDone)) break;
        Tell(room_.clearVersus);
        Tell(room_.leaveToMenus);
        Tell(room_.setAnswered);
        Tell(room_.sendReturnNotice);
        returned = 1;
        state = kPostMatchFinished;
        break;
    default: break;
    }
    // The upper bound makes the frame that reaches state 13 already answer false.
    return state >= kPostMatchWaitToAsk && state <= kPostMatchHandOver;
}

void NetPostMatchEntry::Draw() {
    switch (state) {
    case kPostMatchAsking:
    case kPostMatchOverlayUp:
    case kPostMatchPartnerGone:
    case kPostMatchPlaceChanged:
    case kPostMatchEnding: window.DrawIfVisible(); return;
    case kPostMatchVersus:
    case kPostMatchWaitMatch:
        window.DrawIfVisible();
        Tell(room_.drawVersus, layer);
        return;
    case kPostMatchHandOver: SceneFade_Draw(); [[fallthrough]];
    case kPostMatchEntered:
    case kPostMatchWithdrawing:
        window.DrawIfVisible();
        Tell(room_.drawVersus, layer);
        Tell(room_.drawLoading);
        return;
    case kPostMatchFading:
        window.DrawIfVisible();
        Tell(room_.drawVersus, layer);
        SceneFade_Draw();
        return;
    case kPostMatchFinished:
        // After a hand-over the fade stays drawn until Reset clears `returned`; the other endings
        // draw nothing.
        if (returned) SceneFade_Draw();
        return;
    default: return;
    }
}

// The report of a finished online match started from the command line,
// until the online menus and the post-match scene report their own: the two
// machines tell each other they have finished (the finish notices through
// the match's link), then the match is counted and the match variables and
// the online data go to the player's cloud records and the five scores of
// the match to the boards, once. A peer that never answers, or is gone, is
// given up after two resends of the notice and the report goes on.
//
// What the five uploads hold here (the post-match scene will fill its own):
// upload 0 the points of the character played on its board (the character
// number), upload 1 the best points of all characters, upload 2 the rank
// points, upload 3 all wins, upload 4 the best win streak; the details carry
// the match kind 1, the two characters, the rank level, the player's name,
// the frame-rate grade and the colour of the character played.
#pragma once
#include <cstdint>
#include <memory>

#include "net/postmatch/post_match.h"
#include "net/postmatch/score_uploads.h"

class OnlineLink;

NetMatchResult NetMatchReport_Result(int32_t ownChara, int32_t opponentChara, const char* name);

// One machine's report over its open link (whose manager is in the match).
class OnlineMatchReport {
public:
    OnlineMatchReport(OnlineLink& link, uint64_t localId, const NetMatchResult& result,
                   NetPostMatchLinks cloud = NetPostMatch_CloudLinks());
    // The link's reply handler set, the result ready, the notice sent.
    void Begin();
    // The session left with this report: its uploads start unless begun.
    void Leave();
    // Once a frame: true once the report has finished.
    bool Step();
    const NetPostMatch& Pipeline() const { return *post_; }

private:
    OnlineLink& link_;
    // Shared with the link's receive thread, which may still hold its
    // handlers after the report is gone.
    std::shared_ptr<NetPostMatch> post_;
    bool noticesLogged_ = false;
    bool doneLogged_ = false;
};

// The game's one report: begun once per match (a second call does nothing).
void NetMatchReport_Begin(OnlineLink& link, uint64_t localId, int32_t ownChara, int32_t opponentChara);
// The match is left before its end (the other side was lost, or the battle
// waited too long for it): the session's leave (NetManager::RequestLeave)
// with the report, begun here when none was, starting its uploads at once
// without the finish notices: the match counts as played, the cloud records
// show it is no longer in progress. Once per match, as Begin.
void NetMatchReport_Leave(OnlineLink& link, uint64_t localId, int32_t ownChara, int32_t opponentChara);
// true once the report has finished, or when none was begun.
bool NetMatchReport_Step();
void NetMatchReport_Reset();

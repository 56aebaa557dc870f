// The announcements' pattern files: every frame the calls of
// src/battle/hud/announce_build.cpp name, as keyframes of placed pictures (the
// calls blend each frame into the next, so the words slide and zoom
// smoothly between them). Frames a call ends on that show nothing are
// patterns whose pictures are clear, so every name a call asks for exists.
#pragma once
#include "sprite/pat_writer.h"

constexpr const char* kAnnounceRoundFile = "grpdat/Announce/round_d00.pat";
constexpr const char* kAnnounceTutorialFile = "grpdat/Announce/round_tutorial00.pat";
// The VS screen's badge (a PNG picture).
constexpr const char* kAnnounceVsBadgeFile = "grpdat/Vs/vs_badge00.png";

// The round call of every round (the first round's opening with the
// version number), "Fight", the KO calls (K.O., the match-deciding K.O.,
// double K.O., time up) and the winner calls (1P or 2P wins, perfect,
// draw) with the bands behind them.
PatFileDesc Announce_RoundPatterns();
// The lessons' success and failure calls.
PatFileDesc Announce_TutorialPatterns();

// What an online match's battle leaves behind once the online menus are
// back from it: the online overlay menu (the room's menu over the battle),
// the battle's kept objects (both sides' battle records, the rollback
// session and the match session's two channels) and, with the hand-over,
// the session's battle words that named the match (the menus have read them
// to choose how they come back).
//
// The channels go back to rest here, not only when the next match begins:
// a channel still open on the last match's peer would acknowledge the next
// match's first messages, which that peer may send before this machine has
// begun the match, and they would never come again.
#pragma once

void NetBattle_ReleaseAfterMatch(bool handOver);

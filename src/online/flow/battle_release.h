// What an online match's battle leaves behind once the online menus are
// back from it: the online overlay menu (the room's menu over the battle),
// the battle's kept objects (both sides' battle records and the rollback
// session) and, with the hand-over, the session's battle words that named
// the match (the menus have read them to choose how they come back). The
// match session's channels close with the session's reset, which the menus'
// return runs before the room or the top menu takes input again.
#pragma once

void NetBattle_ReleaseAfterMatch(bool handOver);

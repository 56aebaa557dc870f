// Battle objects 4-10 as talk actors: a talk loads a character of the
// character table into a slot (its pictures on the talk's loader thread, its
// scripts and object on the game thread), places, turns and drives it, and
// releases it when the talk ends; a talk may hide the battle's own
// characters meanwhile.
#pragma once

struct TalkServices;

void Flow_FillTalkActorServices(TalkServices& services);

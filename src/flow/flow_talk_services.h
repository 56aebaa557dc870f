// What the talk engine reads of the battle's records, handed over at the
// flow's start: the game mode and its talk prefixes, the player side's
// character and its arcade route; and the boot's release of every scene
// releases the talk.
#pragma once

void Flow_InstallTalkServices();

// The online menus' music choice, one record for every online screen: what
// the player chose (in the list's form: a BGM number, -1 random, -2 silence),
// the slot whose music was loaded last, whether the piece playing was drawn
// at random and for which slot, and a change in the background that waits
// for its end. The choice remembered between visits lives in the system
// save's network block in the saved form, where -1 and -2 are swapped
// (-1 silence, -2 random).
#pragma once
#include <cstdint>
#include <limits>

struct NetMenuBgmState {
    int32_t choice = 0;
    int32_t lastSlot = 0;
    bool randomChosen = false;
    int32_t randomSlot = -1;
    // A change started the music loader and has not been polled to its end.
    bool loadStarted = false;
    int32_t playingBeforeChange = std::numeric_limits<int32_t>::max();
};
extern NetMenuBgmState g_NetMenuBgm;

// The list's form to the saved form and back (the same swap of -1 and -2).
int32_t NetMusic_SwapForm(int32_t id);
// The remembered choice (saved form) and whether the online menus were
// entered before.
int32_t NetMusic_Remembered();
bool NetMusic_IsRemembered();

// A visit's start: the choice from the remembered one. The first visit
// chooses the online theme (41) and marks the setting; a remembered random
// piece draws once (the draw is dropped, the generator moves on); a number
// the BGM table rejects becomes 41. The remembered value is written back.
void NetMusic_BeginSelection();
// The player picks list entry `index` for slot 0 (other slots, an index past
// the list, a list not built yet or a change still loading do nothing). The
// random entry draws a piece. When the piece differs from the one playing,
// the music loader opens it; NetMusic_PollChange then waits for it.
void NetMusic_SelectEntry(int32_t slot, int32_t index);
// True while a change loads. At its end: plays the new piece when the
// current number changed, remembers the choice, false.
bool NetMusic_PollChange();
// Remembers the choice (saved form) and returns it (list form).
int32_t NetMusic_StoreChoice();
// A piece of the list drawn with the list's own generator.
int32_t NetMusic_RandomEntry();
// The first list position whose id is the choice (0 when none).
int32_t NetMusic_GetChoicePosition();
// The entry's name; "" past the list.
const char* NetMusic_GetEntryName(int32_t index);
// Stops the menu music and releases its stream.
void NetMusic_StopMenuMusic();

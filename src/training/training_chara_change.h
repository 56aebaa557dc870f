// The character change the training menu offers: the characters, stage and
// music chosen on its character page go into the battle records and the
// selection slots, from which the battle is built anew. The player's side
// chooses first, so it keeps its colour (when its new character offers it),
// and the dummy's colour makes way when the two would look alike.
#pragma once

// Applies the choices stored by the menu. A side whose chosen character is
// not a selectable one keeps its own. When a character changed, the
// bound-recovery moves (moves of the old dummy) are cleared.
void TrainingMode_ApplyCharaChange();

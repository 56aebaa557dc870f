// Ties movie playback (gfx/dx_movie.h, below the sound layer) into the
// running game: movie sound goes to the game's sound output, the frame step
// advances the movie's playing flag and sleeps longer while it is set, a
// device reset reopens a running movie at the music volume, and the movie
// goes with the global resources.
#pragma once

void Movie_Register();

// Game pads through SDL. SDL's joystick functions are only ever called on the
// main thread, which pumps SDL's events: it opens and closes controllers as
// they come and go, and before every frame (at the keyboard poll the game
// thread waits for) it reads every open controller into a snapshot. The game
// thread reads only that snapshot, under a lock, through the backend below.
//
// Controllers SDL knows as game controllers (its built-in database, the
// SDL_GAMECONTROLLERCONFIG variable and "gamecontrollerdb.txt" in the game or
// user folder) become XInput-style pads in user slots 0-3; every other
// joystick is a DirectInput-style controller.
#pragma once

#include "platform/input/pad_backend.h"

// Main thread. Starts SDL's game-controller system and opens the controllers
// already attached; false when SDL cannot read controllers (the game then
// runs on the keyboard alone).
bool GamePads_Start();
void GamePads_Stop();
// Main thread: opens or closes a controller on SDL's device events; other
// events are ignored.
void GamePads_HandleEvent(const void* sdlEvent);
// Main thread: reads every open controller into the snapshot.
void GamePads_Poll();

// The backend over the snapshot (any thread).
PadBackend& PadBackend_Sdl();

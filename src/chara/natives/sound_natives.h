// The sound family: the table "BSound" through which battle scripts play
// and stop sound effects of the common list "normal_se" or of the current
// object's own list (named by its player number), read an element's user
// parameter and buffer size, choose the battle music and start the music,
// effect and voice fades; and the constants "BMvSoundConst". The natives
// keep no state: what a rollback must restore lives in the sound modules
// and the battle's random generator.
#pragma once

class CSquirrel;

void SoundNatives_Register(CSquirrel& host);

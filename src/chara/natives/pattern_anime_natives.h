// The family "tPAni": the pattern-animation classes for scripts of the
// battle VM. "CDat" is a pattern-animation data set, "CAnime" an animation
// built frame by frame with jumps, tags, mode changes and sound cues, and
// "CAniManager" a list of named animations that updates and draws them.
// Animations a manager hands out belong to it and must not be used after
// its "Finalize"; a name it does not hold gives a shared placeholder
// animation without data set. The constants "tPAniConst" name the jump
// conditions and interpolation kinds.
#pragma once

class CSquirrel;

void PatternAnimeNatives_Register(CSquirrel& host);

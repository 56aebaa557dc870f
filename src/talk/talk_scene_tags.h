// The scene tags of talk scripts: what is seen and heard around the message.
// Character, background, event and speaker pictures; the extra fades, the
// screen shake and the effect layer; music, voice and sound-effect channels;
// battle objects standing in the talk as actors, with the stage behind them.
// Each handler checks its items and hands the work to the engine. A slot,
// channel or object number outside its table, or a value outside the range
// a tag names, does nothing.
#pragma once
#include <cstddef>

class CD3DXTalkMessageDraw;
class TalkEngine;

// text: at the '@' of "\@NAME@". Runs the tag when it is a scene tag and
// answers where reading resumes (the end of the walk when it stops the
// pass); null when it is none or is not taken as a tag ("@CHARA_VIEW@" with
// a value other than 0 or 1).
char* TalkSceneTags_Run(TalkEngine& engine, CD3DXTalkMessageDraw& draw, char* text);
// The length of the scene tag's name at text ("@NAME@"), 0 when it is none.
size_t TalkSceneTags_NameLength(const char* text);

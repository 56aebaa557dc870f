// The flow and text tags of talk scripts: jumps, calls and returns, labels
// searched for by "@IF_GOTO@", choices, the text table's "@TEXT_ID@", the
// engine's commands and notices, the message font size, page sending and
// the free-text message.
#pragma once
#include <cstdint>

class CD3DXTalkMessageDraw;

// text: at the '@' of "\@NAME@". Runs the tag when it is one of these and
// answers where reading resumes (the end of the walk when it jumps or
// stops); null when it is none of them or is not taken as a tag.
char* TalkFlowTags_Run(CD3DXTalkMessageDraw& draw, char* text);

// The position just behind the label ':"label"' in the zero-terminated text,
// searched from its start; the text's end when it holds no such label, its
// start for an empty label.
const char* TalkLabel_Find(int32_t kind, const char* text, const char* label);

// The length of the message at text: up to the line breaks in front of the
// next "\k" or "\l", or up to the first empty line; -1 when the text ends
// before either.
int32_t TalkMessage_Length(int32_t kind, const char* text);

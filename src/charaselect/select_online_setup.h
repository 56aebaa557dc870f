// Character select's online set-up: in a room battle's select every member
// must show the same two fighters' choices. The room keeps them alike (each
// player's machine reports every change of its own fighter, the room's host
// sends the whole record on) and copies them into this record; the select
// reports its local fighter through the sender the online rooms hand over.
#pragma once
#include <cstdint>
#include <string>

#include "charaselect/select_records.h"

// The character kCharaSelOnlineNoPick: the side has picked nobody yet.
constexpr uint8_t kCharaSelOnlineNoPick = 0xFF;

struct CharaSelOnlineChoice {
    uint8_t value1 = 0;  // the character picked, or kCharaSelOnlineNoPick
    uint8_t value2 = 0;  // its colour
    uint8_t decided = 0;
};

struct CharaSelOnlineSetup {
    // The select belongs to a room battle, played from this side (-1: the
    // machine only watches).
    bool active = false;
    int32_t localSide = -1;
    CharaSelOnlineChoice side[kCharaSelSides];
    CharaSelOnlineChoice shared;
    // The local fighter's choice as last reported.
    CharaSelOnlineChoice sent;
    bool sentOnce = false;
    // The scene the select hands over to once both fighters are decided
    // and have shown so for kCharaSelOnlineHoldFrames (-1: the select's
    // own way on to the battle); finished is set then, with both fighters
    // in the select slots.
    int32_t afterScene = -1;
    bool finished = false;
};
// The online menus' own select: the player picks the fighter and colour
// their online matches bring, and no battle follows. Once the player's side
// has decided (the choice stays in its select slot), or cancel has left
// before a pick, the select goes back to afterScene with done set, and
// picked telling which. The online menus clear it.
struct CharaSelOnlinePick {
    bool active = false;
    int32_t afterScene = -1;
    bool done = false;
    bool picked = false;
};
extern CharaSelOnlinePick g_CharaSelOnlinePick;
// Whether the select draws a side's panel and cursor: the online menus'
// pick is the first player's alone, and the other side, which takes no
// part, does not show.
bool CharaSelOnline_SideShown(int32_t side);

// Frames a room battle's select shows both fighters decided before it hands
// over: everyone sees the last pick land.
constexpr int32_t kCharaSelOnlineHoldFrames = 30;
extern CharaSelOnlineSetup g_CharaSelOnlineSetup;

using CharaSelOnlineSender = void (*)(uint8_t side, uint8_t value1, uint8_t value2, bool decided);
void CharaSelOnline_SetSender(CharaSelOnlineSender sender);
// Once a frame of the select: the local side's choice, when it changed
// since it was last reported (or was never reported), goes to the sender;
// a side still choosing has picked nobody. Nothing outside a room battle or
// for a machine that only watches.
void CharaSelOnline_ReportLocal(const CharaSelSideRecord (&sides)[kCharaSelSides]);
// A side the room plays from another machine (both sides, on a machine that
// only watches) follows the room's choice instead of a pad: nobody picked
// yet or a character the table cannot select leaves it choosing; a pick
// shows with its colour (in the side's colour range), decided once the
// room says so. False, with nothing changed, for a side played here or
// outside a room battle.
bool CharaSelOnline_FollowRoom(int32_t side, CharaSelSideRecord* record);
// In a room battle's select the side played here reads this machine's one
// pad (pad 0), whichever side it plays, and a decided fighter is final: the
// other machines may have taken it already.
bool CharaSelOnline_Active();

// What a room battle's select runs of the room's screens, handed over by the
// online rooms; an empty entry does nothing and answers false.
struct CharaSelOnlineFrame {
    // Once a frame, after the select has stepped and drawn: the room's menu
    // opens on its button, steps and draws over the select.
    void (*overlay)() = nullptr;
    // The room's menu shows: it takes the pad, and no side reads it.
    bool (*padTaken)() = nullptr;
    // The room's name of the member who plays a side; false without one.
    bool (*sideName)(int32_t side, std::string* name) = nullptr;
};
void CharaSelOnline_SetFrame(const CharaSelOnlineFrame& frame);
// The room's menu over a room battle's select; nothing in any other select.
void CharaSelOnline_StepOverlay();
// In a room battle's select, while the room's menu shows.
bool CharaSelOnline_PadTaken();
// In a room battle's select: the name the room gives the side's player.
bool CharaSelOnline_SideName(int32_t side, std::string* name);

// Small questions the battle asks of the game-mode record, the per-side
// battle records and the network session's state: the player side's stage,
// start words and talk kind, the opponent side's record, and whether the
// battle is played online, watched, or recorded.
#pragma once
#include <cstdint>

#include "chara/state/battle_side_record.h"

// Talk kinds of the player's character.
constexpr int32_t kCharaTalkNone = 0;
constexpr int32_t kCharaTalkOwn = 1;
constexpr int32_t kCharaTalkForced = 2;

// 2 when forced (force 1); otherwise 1 when the character-table entry of
// the player side's selected character has its talk flag ("CPartFlag"),
// else 0 (also for no such entry).
int32_t GameMode_GetCharaTalkKind(int32_t force);
// The opponent of the player side's current stage-table entry; -1 when the
// table is not loaded or the stage index is past its count.
int32_t GameMode_GetStageOpponent();
// The player side's stage index + 1.
int32_t GameMode_GetStageNumber();
// The character the player side picked on the select screen (-1 none).
int32_t GameMode_GetPlayerSelChara();
// Start argument A and the title word.
int32_t GameMode_GetStartArg();
int32_t GameMode_GetWord2();
// The battle version read at boot (major x 100 + minor x 10 + patch; 0 when
// the file was missing or unreadable).
int32_t BtlVersion_Get();

BTL_PLAYER_RECORD& BtlRecord_GetPlayerSide();
BTL_PLAYER_RECORD& BtlRecord_GetOpponentSide();
// Both records' side numbers 0 and 1, no selected character (colour 0) and
// their entry timers owned by their sides.
void BtlRecord_ResetIdentity();

// Online: a side played on the other machine (or every side while
// watching), watching, room play (mode kind 2), ranked play of sub-kind 1
// or 2, sub-kind 1 of ranked play without the online-battle test, and the
// room overlay open in room play or a local room.
bool BtlNet_IsRemoteSide(int32_t side);
bool BtlNet_IsSpectating();
bool BtlNet_IsModeKind2();
bool BtlNet_IsMode1Sub1();
bool BtlNet_IsMode1Sub2();
bool BtlNet_IsMode1Sub1State();
bool BtlNet_IsRoomOverlayOpen();
// The replay recorder is recording this battle.
bool BtlReplay_IsRecording();

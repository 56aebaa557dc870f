/*
 * Defines the battle records, indexed by side number 0 or 1.
 */
#include "chara/battle_side_record.h"

BTL_PLAYER_RECORD g_BtlPlayerRecords[kBtlSideCount];

// The stage list: stages 0-99 read once at start-up from the script table
// "BgList" of "./bg/BgList.txt", their display names from the language's
// "./bg/BgList_str.txt", the select screen's stage order, and the queries
// the select screens, courses and the battle make on them.
//
// A missing list leaves every stage absent; a member whose folder is named
// but does not exist is skipped. Stage 0 always exists as the select
// screen's random position, and stage 99 as "BG99" when the list leaves it
// out; neither is drawn at random or in versus.
#pragma once
#include <cstdint>

#include "stage/bg_list_entry.h"

constexpr int32_t kBgStageCount = 100;
// The select order holds at most this many stages; a longer "BgSelectList"
// is cut there.
constexpr int32_t kBgSelectListMax = 184;
constexpr const char* kBgListPath = "./bg/BgList.txt";
constexpr const char* kBgNamesPath = "./bg/BgList_str.txt";
// The folder every stage folder lies in.
constexpr const char* kBgBaseFolder = "bg";
// The common background menus and select screens show.
constexpr int32_t kBgCommonStage = 0xFFFF;

// 1 when the list file was there, else 0 (and the list stays empty).
int32_t BtlBg_LoadStageList();
// Names from the names file; false (names as the list gave them) without it.
bool BtlBg_LoadStageNames();
void BtlBg_ReloadStageList();
void BtlBg_FreeStageList();

// Stage n's name written into buffer (at least 64 bytes): nothing for n < 0,
// the system word of the random position for 0.
void BtlBg_GetStageName(char* buffer, int32_t n);
const BgListEntry* BtlBg_GetStageEntry(int32_t n);
bool BtlBg_StageExists(int32_t n);
bool BtlBg_IsSelectable(int32_t n);
bool BtlBg_IsRandomEligible(int32_t n);
bool BtlBg_IsVsEligible(int32_t n);
int32_t BtlBg_GetStageSelTex(int32_t n);
int32_t BtlBg_GetSelectListEntry(int32_t i);
int32_t BtlBg_GetSelectListCount();
// The stage a battle on n branches to: the entry's branch stage when it is
// set and either fighter is its branch character (or the stage cannot be
// selected and names one); else -1.
int32_t BtlBg_GetBranchStage(int32_t fighterA, int32_t n, int32_t fighterB);
// value <= 0: value; else the lowest stage whose branch stage is value, or
// value when there is none.
int32_t BtlBg_FindStageByBranch(int32_t value);
// "bg/<folder>/" of stage n, or "bg65535/" of the common background; empty
// for a stage that does not exist.
void BtlBg_MakeStageFolder(int32_t n, char* buffer, int32_t size);

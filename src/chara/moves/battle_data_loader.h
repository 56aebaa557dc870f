// Loading a fighter's scripts into the battle VM: its status script into its
// status record, its command script into its skill command list, its move
// script into its move list. A character's scripts live in its folder as
// "<name>_sc_<n>.txt", "<name>_cmd_<n>.txt" and "<name>_mv_<n>.txt", where n
// is the selection (0 for the usual one).
//
// File variants are tried in this order, the first that exists is read:
//   1. "<folder>/<name>_sc_<n>.txt"   (n = 0 and n = 9 are the "_0" and "_9" forms)
//   2. "<folder>/<name>_sc.txt"
//   3. "<folder>/<name>_sc_0.txt"     (when n is not 0)
// and the same for "_cmd" and "_mv". A missing or broken script never stops
// the battle: the fighter goes without a status record (every reader then
// uses its default), with an empty skill command list or with a move list
// that calls nothing, and a log line names the file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class PLAYER_DATA;

// The variant paths of one kind of script ("sc" or "mv"), in the order they
// are tried.
std::vector<std::string> CharaScript_VariantPaths(const char* folder, const char* name, const char* kind,
                                                  int32_t selection);
// The first of those variants that exists; "" when none does.
std::string CharaScript_Find(const char* folder, const char* name, const char* kind, int32_t selection);

// Reads the status script into the fighter's status record. 1 when a
// record was made, 0 when no variant exists (the fighter has none).
// `problem` (when given) gets why the script is not usable, "" when it is
// (see CharaStatusData_LoadFromBuffer_Sq).
int32_t CharaSelect_LoadStatusScript(PLAYER_DATA& player, const char* folder, const char* name, int32_t selection,
                                     std::string* problem = nullptr);
// Gives the fighter a new skill command list and a new move list and loads
// its command script under the name's "_CommandTable" root table, then its
// move script under "_MoveTable", with the fighter as the scripts' current
// object while they run. 1 when the move script ran.
int32_t CharaSelect_LoadBattleData(PLAYER_DATA& player, const char* folder, const char* name, int32_t selection);

// Removes the fighter's skill command list and move list from the battle VM
// and frees them. Both must go before the battle VM does.
void Player_ReleaseScripts(PLAYER_DATA& player);

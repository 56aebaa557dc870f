// The store names of the rank-match pictures' twelve players (accounts 1-12),
// set apart because the id drawer's header and the list table's records
// declare players under the same names.
#pragma once

void RankMatchPicture_NamePlayers(bool on);

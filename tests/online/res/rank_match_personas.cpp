/*
 * Gives ids 1 to 12 fixed names and other ids an empty one, through a persona lookup that is
 * installed or removed on request.
 */
#include "rank_match_personas.h"

#include <cstdint>
#include <string>

#include "online/ui/net_player_text.h"

namespace {

const char* const kNames[] = {"Aster", "Briar", "Caden", "Dalia", "Emrys", "Fenna",
                              "Garrow", "Hollis", "Ilse", "Jory", "Kestrel", "Lumen"};

std::string PersonaOf(uint64_t id) { return id >= 1 && id <= 12 ? kNames[id - 1] : ""; }

}  // namespace

void RankMatchPicture_NamePlayers(bool on) { NetMenu_SetPersonaLookup(on ? PersonaOf : nullptr); }

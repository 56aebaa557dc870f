/*
 * Switches a fixed account-to-name lookup on and off for tests.
 */
#include "persona_names.h"

#include <cstdint>
#include <string>

#include "online/ui/net_player_text.h"

namespace {
std::string Persona(uint64_t account) { return account == 1 ? "Kestrel" : "Marlow"; }
}  // namespace

// False passes null in Persona's place.
void MatchingTest_NamePersonas(bool on) { NetMenu_SetPersonaLookup(on ? Persona : nullptr); }

// The store identity of the local player: a random 64-bit user id made once
// and kept in the user folder, the store's server time (the system clock) and
// the store client's language.
#pragma once
#include <cstdint>
#include <string>

// The user id, created and kept in "<user folder>/store_user.txt" on first use.
// Never 0. When the file cannot be written the id lives for this run only.
uint64_t StoreUser_Id();
// Forgets the id read so far (tests that change the user folder).
void StoreUser_Reset();

// Unix seconds.
int64_t StoreUser_ServerTime();

// The store client's language name ("english", "japanese", ...), as the
// player set it with StoreUser_SetLanguage or in the "language=" line of the
// same file; "english" when neither says.
std::string StoreUser_Language();
void StoreUser_SetLanguage(const std::string& language);

// The player's persona name (UTF-8): the "name=" line of the same file, else
// the system account's login name; empty when neither gives one.
std::string StoreUser_PersonaName();

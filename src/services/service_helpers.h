// Small pieces the network-service layer shares: the store client's language
// as an index, the account-id record the session layer names users by, and
// the game-session notice texts ("000:" and a value).
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The store's language names in index order: japanese 0, english 1,
// tchinese 2, schinese 3, koreana 4, french 5, italian 6, german 7, spanish 8.
// A name outside the table, or none, is 1 (english). Names compare exactly.
int32_t StoreLanguage_IndexOf(const char* name);
// The index of the store client's language.
int32_t StoreLanguage_Index();

// A store user as the session layer names one: the 64-bit account id, its
// decimal text and the platform word.
struct NpAccountIdRecord {
    bool valid = false;
    uint64_t account_id = 0;
    uint32_t platform = 0;
    char text[21] = {};  // "%llu" of the id, the longest u64 being 20 digits
};

NpAccountIdRecord NpAccountIdRecord_FromId(uint64_t account_id, uint32_t platform);

// "000:value", the game-session notice; the length written with its
// terminating zero, or 0 when out cannot hold it.
size_t NpNotice_Format(int32_t value, char* out, size_t size);
// Whether text is a notice.
bool NpNotice_HasPrefix(std::string_view text);
// The notice's value; none for a text that is not a notice or whose value is
// not a whole number in range.
std::optional<int32_t> NpNotice_Value(std::string_view text);

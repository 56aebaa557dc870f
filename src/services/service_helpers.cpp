/*
 * Conversions that keep no state of their own; the language index is asked of the store anew on
 * each call. The notice functions are a pair: formatting 42 gives "000:42", and reading that text
 * gives 42 back.
 */
#include "services/service_helpers.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/store/store_user.h"

namespace {

// A name's position is the index returned, so reordering or inserting entries changes what callers
// get.
constexpr const char* kStoreLanguages[] = {"japanese", "english", "tchinese", "schinese", "koreana",
                                           "french",   "italian", "german",   "spanish"};
constexpr int32_t kEnglish = 1;
constexpr std::string_view kNoticePrefix = "000:";

}  // namespace

int32_t StoreLanguage_IndexOf(const char* name) {
    if (!name) return kEnglish;
    for (int32_t i = 0; i < int32_t(std::size(kStoreLanguages)); ++i)
        if (std::strcmp(name, kStoreLanguages[i]) == 0) return i;
    return kEnglish;
}

int32_t StoreLanguage_Index() { return StoreLanguage_IndexOf(StoreUser_Language().c_str()); }

NpAccountIdRecord NpAccountIdRecord_FromId(uint64_t account_id, uint32_t platform) {
    NpAccountIdRecord record;
    record.valid = true;
    record.account_id = account_id;
    record.platform = platform;
    std::snprintf(record.text, sizeof record.text, "%" PRIu64, account_id);
    return record;
}

size_t NpNotice_Format(int32_t value, char* out, size_t size) {
    // Width 3 with value 0 prints "000". For 42 the text has 6 characters, so size must be at
    // least 7, and 7 is returned.
    const int written = std::snprintf(out, size, "%0*d:%d", 3, 0, value);
    if (written < 0 || size_t(written) >= size) return 0;
    return size_t(written) + 1;
}

// substr stops at the end of a short text, which then simply compares unequal.
bool NpNotice_HasPrefix(std::string_view text) { return text.substr(0, kNoticePrefix.size()) == kNoticePrefix; }

std::optional<int32_t> NpNotice_Value(std::string_view text) {
    if (!NpNotice_HasPrefix(text)) return std::nullopt;
    text.remove_prefix(kNoticePrefix.size());
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "000:12x" and "000:" give none, as does 2147483648,
    // while "000:-5" gives -5.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

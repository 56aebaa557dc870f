// libFuzzer entry: any bytes as a tutorial talk. The first byte picks the
// code page (0 Japanese, 1 English) and whether a string key exists for
// "/key" texts; the rest is the talk text up to its first zero.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "files/string_list.h"
#include "tutorial/ex_string_keys.h"
#include "tutorial/tutorial_talk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    ExStringKeys_List().Clear();
    if (data[0] & 2) ExStringKeys_List().Add("key", "Keyed text");
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    CTutorialTalk* parsed = nullptr;
    if (!CTutorialTalk_Parse(text.c_str(), &parsed, data[0] & 1)) std::abort();
    const std::unique_ptr<CTutorialTalk> talk(parsed);
    for (const auto& item : talk->items) {
        if (item->Type() != kTalkItemMessage && item->Type() != kTalkItemTalk) continue;
        if (static_cast<const CTutorialTalk_TextItem&>(*item).Text().size() > kTutorialTalkTextMax) std::abort();
    }
    return 0;
}

// Fuzz target over the text readers that see data files and players' text
// (see text_readers_exercise.h), with word lists loaded from a scratch folder.
#include "files/text/text_readers_exercise.h"
#include "platform/os/folders.h"
#include "support/temp_folder.h"

namespace {

// A word filter with words, a growing conversion and phone numbers, loaded
// from a scratch game folder as the game loads its own.
void LoadWordLists() {
    static const TempFolder folder("talvorin-fuzz");
    folder.Write("System/str_jp/bannedword.txt", "bad\r\nAB\r\n\x83\x4A\x83\x5E\r\n");
    folder.Write("System/str_jp/InputCharacterConvertTable.csv",
                 "\x82\x60,A\r\n\x82\x63,DDDDDDDDDDDDDDDDDDDDDDDDDDDDDD\r\n");
    folder.Write("System/str_jp/bannedPhoneNumber.txt", "1\r\n2\r\n34\r\n");
    Os_SetGameFolder(folder.Path().string());
    WordFilter_SetTextKind(0);
    WordFilter_LoadBannedWords();
    WordFilter_LoadConvertTable();
    WordFilter_LoadPhoneNumbers();
    WordFilter_NormalizeBannedWords();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool loaded = (LoadWordLists(), true);
    (void)loaded;
    text_readers::Exercise(data, size);
    return 0;
}

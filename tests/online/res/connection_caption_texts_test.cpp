// The connection caption's texts in both languages of the staged sample
// game: each line a room's wait can show (alone, waiting to play, queued,
// ready and queued, ready) and the two fixed lines read a text from the key
// guides' table, the composite ones both of their parts, and the Japanese
// table holds its own texts, not the English ones.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "files/dx_file.h"
#include "files/lang_path.h"
#include "online/res/caption.h"
#include "online/res/online_csv.h"
#include "online/res/status_caption.h"
#include "online/rooms/room_upkeep.h"
#include "platform/os/folders.h"

namespace {

TEST(ConnectionCaptionTexts, EveryLineOfTheWaitHasItsTextInBothLanguages) {
    Os_SetGameFolder(TALVORIN_STAGED_GAME);
    const int32_t lines[] = {kStatusAlone,       kStatusPlayerWaits, kStatusQueued,
                             kStatusReadyQueued, kStatusReady,       kStatusCaptionFixedMessage,
                             kStatusCaptionFixedVariantMessage};
    std::map<int32_t, std::string> english;
    for (const char* language : {"en/", "jp/"}) {
        SCOPED_TRACE(language);
        DxFile_SetSearchPath(kLangPathLanguageSlot, language);
        NetCsvTables tables;
        ASSERT_TRUE(tables.Read(kNetKeyText));
        for (const int32_t id : lines) {
            const int32_t row = NetCaption_MessageRow(id);
            std::string text;
            for (int32_t part = 0; part < (NetCaption_IsComposite(id) ? 2 : 1); ++part) {
                const char* cell = tables.Cell(kNetKeyText, row + part);
                EXPECT_TRUE(cell && *cell) << "message " << id << " part " << part;
                text += cell ? cell : "";
            }
            if (english.count(id)) EXPECT_NE(text, english[id]) << "message " << id;
            else english[id] = text;
        }
    }
    DxFile_SetSearchPath(kLangPathLanguageSlot, "en/");
}

}  // namespace

// talvorin-announce-art: paints the battle's announcements.
//
//   talvorin-announce-art GAMEDIR
//
// writes GAMEDIR/grpdat/Announce/round_d00.pat (the round calls, "Fight",
// the KO and winner calls) and round_tutorial00.pat (the lessons' calls), and
// the VS screen's badge GAMEDIR/grpdat/Vs/vs_badge00.png.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "announce_calls.h"
#include "announce_pictures.h"
#include "gfx/image_pixels.h"
#include "sprite/pat_file.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

void Write(const PatFileDesc& desc, const fs::path& path) {
    const std::vector<uint8_t> bytes = PatFile_Write(desc);
    // What is written must read back cleanly with the game's reader.
    PAniLoadResult result;
    std::unique_ptr<PAniDataRecord> check(PAniData_ParseMemory(bytes.data(), bytes.size(), false, &result));
    if (!check || result != PAniLoadResult::Ok) throw ToolError("the written file does not read back", path);
    Tool_WriteFile(path, bytes);
}

int Run(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: talvorin-announce-art GAMEDIR\n");
        return 2;
    }
    const fs::path game = argv[1];
    Write(Announce_RoundPatterns(), game / kAnnounceRoundFile);
    Write(Announce_TutorialPatterns(), game / kAnnounceTutorialFile);
    std::vector<uint8_t> badge;
    if (!Png_Encode(Announce_PaintVsBadge(), &badge, true)) throw ToolError("cannot encode", game / kAnnounceVsBadgeFile);
    Tool_WriteFile(game / kAnnounceVsBadgeFile, badge);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-announce-art", argc, argv, Run); }

// talvorin-lesson-recording: writes a lesson recording ("NNNmvp.dat",
// "NNNmvc.dat") from a text listing of input words, with the game's own
// recording writer.
//
//   talvorin-lesson-recording LISTING OUT
//
// The listing, one entry a line ('#' starts a comment):
//   track N                      the words that follow go to track N (0-7)
//   DIRECTION BUTTONS FRAMES     the input held for FRAMES frames: the stick
//                                direction as on a number pad (5 neutral,
//                                6 forward) and the button bits in hex
// Words before the first "track" line go to track 0.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tool_main.h"
#include "tutorial/lesson_recording.h"
#include "tutorial/lesson_recording_file.h"

namespace {

TutorialDummyData ReadListing(const std::filesystem::path& path) {
    std::istringstream text(Tool_ReadFile(path));
    TutorialDummyData data;
    TutorialDummyTrack* track = &data.tracks[0];
    int lineNumber = 0;
    for (std::string line; std::getline(text, line);) {
        ++lineNumber;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        const std::string where = "line " + std::to_string(lineNumber);
        if (first == "track") {
            int index = -1;
            if (!(words >> index) || index < 0 || index >= kTutorialDummyTracks) throw ToolError("bad track number at " + where, path);
            track = &data.tracks[size_t(index)];
            continue;
        }
        int direction = -1;
        unsigned buttons = 0;
        int frames = 0;
        std::istringstream(first) >> direction;
        if (!(words >> std::hex >> buttons >> std::dec >> frames) || direction < 0 || direction > 9 || buttons > 0xFF ||
            frames <= 0 || frames > kTutorialDummyTrackMax) {
            throw ToolError("expected DIRECTION BUTTONS FRAMES at " + where, path);
        }
        for (int i = 0; i < frames; ++i) track->words.push_back(uint16_t(direction << 8 | buttons));
        track->count = int32_t(track->words.size());
    }
    return data;
}

int Run(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: talvorin-lesson-recording LISTING OUT\n");
        return 2;
    }
    std::vector<uint8_t> bytes;
    TutorialDummy_Write(ReadListing(argv[1]), bytes);
    Tool_WriteFile(argv[2], bytes);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-lesson-recording", argc, argv, Run); }

// talvorin-lesson-recording: writes a lesson recording ("NNNmvp.dat",
// "NNNmvc.dat") from a text listing of input words (lesson_recording_listing.h)
// with the game's own recording writer.
//
//   talvorin-lesson-recording LISTING OUT
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "lesson_recording_listing.h"
#include "tool_main.h"
#include "tutorial/lesson_recording_file.h"

namespace {

int Run(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: talvorin-lesson-recording LISTING OUT\n");
        return 2;
    }
    TutorialDummyData data;
    std::string problem;
    if (!LessonListing_Read(Tool_ReadFile(argv[1]), data, problem)) throw ToolError(problem, argv[1]);
    std::vector<uint8_t> bytes;
    TutorialDummy_Write(data, bytes);
    Tool_WriteFile(argv[2], bytes);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-lesson-recording", argc, argv, Run); }

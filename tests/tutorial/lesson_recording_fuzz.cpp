// libFuzzer entry: any bytes as a lesson recording file. A file the reader
// takes must write back to a file that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "tutorial/lesson_recording_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<TutorialDummyData> recording(TutorialDummy_Parse(data, size));
    if (!recording) return 0;
    std::vector<uint8_t> written;
    TutorialDummy_Write(*recording, written);
    std::unique_ptr<TutorialDummyData> again(TutorialDummy_Parse(written.data(), written.size()));
    if (!again) std::abort();
    for (size_t i = 0; i < recording->tracks.size(); ++i) {
        if (again->tracks[i].words != recording->tracks[i].words) std::abort();
    }
    return 0;
}

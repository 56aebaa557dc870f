/*
 * Turns the listing into per-frame input words, one line at a time. A track line only moves the
 * pointer that later input lines append through, so a track named twice carries on after its
 * earlier words.
 */
#include "lesson_recording_listing.h"

#include <cstdint>
#include <sstream>

bool LessonListing_Read(const std::string& text, TutorialDummyData& data, std::string& problem) {
    std::istringstream lines(text);
    TutorialDummyTrack* track = &data.tracks[0];
    int lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNumber;
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        const std::string where = " at line " + std::to_string(lineNumber);
        if (first == "track") {
            int index = -1;
            if (!(words >> index) || index < 0 || index >= kTutorialDummyTracks) {
                problem = "bad track number" + where;
                return false;
            }
            track = &data.tracks[size_t(index)];
            continue;
        }
        int direction = -1;
        unsigned buttons = 0;
        int frames = 0;
        std::istringstream(first) >> direction;
        // The hex mode sticks to the stream, so without std::dec a frame count of 10 would read as
        // 16.
        if (!(words >> std::hex >> buttons >> std::dec >> frames) || direction < 0 || direction > 9 || buttons > 0xFF ||
            frames <= 0 || frames > kTutorialDummyTrackMax) {
            problem = "expected DIRECTION BUTTONS FRAMES" + where;
            return false;
        }
        // Direction 6 with buttons 01 for 3 frames appends 0x0601 three times.
        for (int i = 0; i < frames; ++i) track->words.push_back(uint16_t(direction << 8 | buttons));
        track->count = int32_t(track->words.size());
    }
    return true;
}

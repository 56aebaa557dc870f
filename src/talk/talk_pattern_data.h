// The talk pattern data ("BattleRes/talk/st_pat/story_a00.pat", placed at the
// screen centre) and what the talk's animation objects ask of a pattern
// animation: whether it has frames, has reached its end tag, plays, and its
// alpha and layer. An animation that does not play keeps its frame (it is
// held at speed 0) and is still drawn.
#pragma once
#include <cstdint>
#include <cstddef>
#include <memory>
#include <vector>

class CPaniData;
class CPaniData_Anime;

constexpr const char kTalkPatternPath[] = "BattleRes/talk/st_pat/story_a00.pat";

// Frame durations in seconds of animation time, which advances 1/60 a frame.
constexpr float kTalkFrameFifth = 1.0f / 5.0f;
constexpr float kTalkFrameSixth = 1.0f / 6.0f;
constexpr float kTalkFrameSeventh = 1.0f / 7.0f;
constexpr float kTalkFrameEighth = 1.0f / 8.0f;

class TalkPatternData {
public:
    TalkPatternData();
    ~TalkPatternData();
    TalkPatternData(const TalkPatternData&) = delete;
    TalkPatternData& operator=(const TalkPatternData&) = delete;

    // Drops the held data for a new, empty one.
    void ResetPatternData();
    // Loads the talk pattern data and places it at (640, 360); false when
    // the file cannot be read (the data is then empty).
    bool LoadPatternData();
    // The talk pattern file's bytes (any thread); false when it cannot be read.
    static bool ReadPatternFile(std::vector<uint8_t>* bytes);
    // Parses read bytes with their textures (the drawing thread) and places
    // the data at (640, 360); false for data that is no pattern file.
    bool LoadPatternMemory(const uint8_t* bytes, size_t size);
    CPaniData* Data() const { return data_.get(); }

private:
    std::unique_ptr<CPaniData> data_;
};

bool TalkAnime_HasFrames(const CPaniData_Anime* anime);
// The animation stopped at its end tag.
bool TalkAnime_Ended(const CPaniData_Anime* anime);
bool TalkAnime_Playing(const CPaniData_Anime* anime);
void TalkAnime_SetPlaying(CPaniData_Anime* anime, bool playing);
// The alpha byte of the animation's colour.
void TalkAnime_SetAlpha(CPaniData_Anime* anime, int32_t alpha);
// An empty frame list, played from its start and shown.
void TalkAnime_ClearFrames(CPaniData_Anime* anime);
// Appends the end tag that keeps the last frame shown.
void TalkAnime_AddEnd(CPaniData_Anime* anime);
void TalkAnime_SetLayer(CPaniData_Anime* anime, int32_t layer);

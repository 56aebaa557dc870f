// What a talk reads before it begins, on its loader thread: the notice
// formats of "System/str_jp/GetWindow.csv", the script's own text table (the
// ".csv" beside the script), the back log's rows of
// "System/str_jp/BackLog.csv" and its picture, and the talk pattern data.
// The loader only reads files and decodes pixels; the textures are made on
// the game thread from the hand-over before the load's completion step.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gfx/dx_texture.h"
#include "gfx/image_pixels.h"

class TalkPatternData;

constexpr const char* kTalkGetWindowPath = "System/str_jp/GetWindow.csv";
constexpr const char* kTalkBackLogPath = "System/str_jp/BackLog.csv";
constexpr const char* kTalkBackLogPicture = "BattleRes/talk/st_grp/talk00";
constexpr int32_t kTalkGetWindowRows = 3;
constexpr int32_t kTalkBackLogRows = 40;
constexpr int32_t kTalkTextTableRows = 128;
// BackLog rows the talk itself shows.
constexpr int32_t kTalkBackLogSkipRow = 7;

struct TalkTextRow {
    int32_t number = 0;
    std::string first;
    std::string second;
};

struct TalkStartTables {
    std::string getWindow[kTalkGetWindowRows];
    std::vector<TalkTextRow> textTable;
    bool textTableLoaded = false;
    std::string backLog[kTalkBackLogRows];
    DxTexHandle backLogPicture = nullptr;

    // Loader thread: each reader leaves empty texts for a missing file.
    void LoadGetWindow();
    // The ".csv" of the script path; rows up to the first with a missing
    // cell, at most 128.
    void LoadTextTable(const char* scriptPath);
    void LoadBackLogRows();
    const char* BackLogRow(int32_t row) const;
    const TalkTextRow* FindText(int32_t number) const;
    // Game thread: frees the picture and empties every text.
    void Release();
};

// Pictures decoded by the loader and the pattern file it read, waiting for
// the game thread, which makes their textures.
class TalkHandOver {
public:
    // Loader thread.
    void AddPicture(ImagePixels&& pixels, DxTexHandle* target);
    void AddPatternFile(std::vector<uint8_t>&& bytes, TalkPatternData* target);
    // Game thread: every texture made and the pattern data parsed; false
    // when a pattern file could not be parsed.
    bool Drain();
    // Drops what waits without making textures.
    void Clear();

private:
    struct Picture {
        ImagePixels pixels;
        DxTexHandle* target = nullptr;
    };
    struct Pattern {
        std::vector<uint8_t> bytes;
        TalkPatternData* target = nullptr;
    };
    std::mutex mutex_;
    std::vector<Picture> pictures_;
    std::vector<Pattern> patterns_;
};

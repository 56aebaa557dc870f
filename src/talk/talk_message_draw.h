// The talk interpreter: a tag-aware font manager whose hooks carry out a
// talk script while they lay its message text out into the message page.
//
// Script text is 8-bit text in the code page of the message font, one
// buffer ending at a zero byte. Each RunUntilStop reads from where the last
// one stopped, draws the text into the page line by line and stops at the
// first escape, tag or page rule that asks the engine to act; StopCode and
// the two stop arguments say what (TalkStopCode). The engine acts, clears the
// page when a page ended (ResetPage), and runs the next pass.
//
// The language, in the order each character is looked at:
// - a speaker line: the rest of the line is a key of the speaker-name table
//   (or a shown name, '@' and a key); it names the speaker and is not drawn.
//   Only the first of a pass counts.
// - CR and TAB are ignored; LF ends a line that has text and is ignored
//   otherwise, so lines holding only tags or comments leave no empty line.
//   A CR LF directly followed by another line break ends the page as "\k".
// - "//" comments to the line end, "/*" ... "*/" comments nest.
// - ':"name"' is a label and '["name"]' names the speaker; neither is drawn.
// - '$' draws the next character as it stands.
// - '\' starts an escape ("\k" page end, "\p" key wait, "\e" end, waits,
//   hidden text "\{...\}") or a tag "\@NAME@<items>" (talk_flow_tags.h, then
//   the font manager's own tags); an unknown tag is drawn as text.
// Every scan steps over a two-byte character whole, so a second byte that
// equals '\', '"', ',', '>', '@' or a line break never acts as one.
#pragma once
#include <cstdint>
#include <string>

#include "gfx/font_manager_tags.h"
#include "talk/talk_name_table.h"

class CMessageTexture;
class TalkEngineOps;

enum TalkStopCode : int32_t {
    kTalkStopRunning = -1,
    kTalkStopEnd = 0,
    kTalkStopPage = 1,
    kTalkStopKey = 2,
    kTalkStopWaitAll = 3,
    kTalkStopWaitMusic = 4,
    kTalkStopWaitVoice = 5,
    kTalkStopWaitSound = 6,
    kTalkStopWaitScript = 7,
    kTalkStopWaitFrames = 8,
    kTalkStopChoice = 9,
    kTalkStopCall = 10,
    kTalkStopReturn = 11,
};

// The message font's bitmap-font slot.
constexpr int32_t kTalkMessageFontSlot = 2;
// The "@TEXT_ID@" replacement text: first text, a line break, second text.
constexpr uint32_t kTalkReplacementBytes = 1024;
// A speaker line longer than this is text (no key is that long).
constexpr uint32_t kTalkSpeakerLineMax = 2047;
// Jumps one pass may take before the script counts as stuck in a loop and
// ends.
constexpr int32_t kTalkJumpsPerPass = 1024;

// How the message is laid out: font slots and heights, the emphasis line
// offset, the x where lines start, the ruby band above each line (-1: the
// ruby height), the line height (-1: font height plus ruby band), whether
// the page is cleared, the first line's text id, where reading starts and
// the glyph offsets of the message font.
struct TalkLayoutValues {
    int32_t rubyFontSlot = kTalkMessageFontSlot;
    int32_t emphasisFontSlot = kTalkMessageFontSlot;
    int32_t fontHeight = 0;
    int32_t rubyHeight = 0;
    int32_t emphasisHeight = 0;
    int32_t emphasisLineOffset = 0;
    int32_t lineOffsetX = 0;
    int32_t rubyBand = -1;
    int32_t lineHeight = -1;
    bool clearPage = true;
    int32_t textId = 0;
    uint32_t startOffset = 0;
    int32_t glyphOffsetX = 0;
    int32_t glyphOffsetY = 0;
};

class CD3DXTalkMessageDraw : public CD3DXFontManageEx {
public:
    CD3DXTalkMessageDraw();

    // No stop, no engine or page, the name table empty, speaker lines on.
    void Reset();
    void Attach(TalkEngineOps* engine, CMessageTexture* page);
    // Reads text (length bytes, a zero at or before length) from now on and
    // sets the fonts and the page up for it. The text stays the caller's and
    // is written to (the long-bar escape rewrites itself).
    void SetUp(char* text, uint32_t length, const TalkLayoutValues& values);
    // The script's file, named in the log when the script jumps without end.
    void SetSourceName(const std::string& name) { sourceName_ = name; }
    // One pass; without a page or a device it does nothing and leaves the
    // stop as it was.
    void RunUntilStop();
    // A pass over another text whose end gives stop 1; the script's read
    // position stays where it was.
    void LayOutText(char* text, uint32_t length);
    // Empties the page and starts its first line again.
    void ResetPage();
    // What the page shows as text to lay out again: the drawn characters and
    // tags of every pass since the page was emptied, a "\n" escape for each
    // line end.
    const std::string& PageText() const { return pageText_; }

    int32_t StopCode() const { return stop_; }
    int32_t StopArg1() const { return arg1_; }
    int32_t StopArg2() const { return arg2_; }
    // Where reading stands in the current text (the replacement text while
    // a "@TEXT_ID@" redirect is read).
    uint32_t ReadOffset() const { return source_.offset; }
    bool Redirected() const { return redirect_; }

    TalkNameTable& Names() { return names_; }
    bool LoadNameTable(int32_t kind) { return names_.Load(kind); }
    // Plain text (back-log entries): speaker lines are not looked for.
    void SetPlainMode(bool on) { plainMode_ = on; }

    // For the tag handlers.
    TalkEngineOps* Engine() const { return engine_; }
    int32_t Kind() const;
    // Sets the stop and records the width of the line so far; the line
    // stays open.
    void SetStop(int32_t code, int32_t arg1, int32_t arg2);
    // Ends the walk: reading goes on at position (anywhere in the current
    // text) in this pass, or the next one after a stop. Answers what a hook
    // hands back to end the walk.
    char* EndWalkAt(const char* position);
    // The current text's start.
    char* TextStart() const { return source_.start; }
    // Reads first, a line break and second instead of the script until they
    // end, then goes on at resume; answers as EndWalkAt.
    char* Redirect(const std::string& first, const std::string& second, const char* resume);
    // The large message font ("@FONT_SIZE_CHANGE@") or the set-up one.
    void UseLargeFont(bool large);

protected:
    int32_t OnSpecialChar(GlyphCursor& cursor) override;
    void OnNewLine(GlyphCursor& cursor) override;
    char* OnAtTag(GlyphCursor& cursor, char* text) override;
    char* OnEscape(GlyphCursor& cursor, char* text) override;
    void SetCursor(GlyphCursor& cursor) override;
    void BeforeGlyph(GlyphCursor& cursor) override;
    void AfterGlyph(GlyphCursor& cursor) override;

private:
    std::string sourceName_;
    struct Source {
        char* start = nullptr;
        uint32_t length = 0;
        uint32_t offset = 0;
    };

    void RunPass(int32_t endCode);
    // The bytes of a speaker line at text that was taken, or 0.
    int32_t TakeSpeakerLine(const char* text);
    int32_t OnLineFeed(GlyphCursor& cursor, const char* text);
    int32_t OnBracketSpeaker(const char* text);
    // Stop 1 and a fresh line state.
    void SetPageEndStop();
    // Records the width, then moves to the page's next line slot.
    void EndLine(GlyphCursor* cursor);
    void TakeLineSlot();
    void RecordWidth(int32_t width);
    // Whether an empty line follows the line break at text.
    bool EmptyLineFollows(const char* text) const;
    void ApplyFont(int32_t height, int32_t lineHeight, int32_t glyphX, int32_t glyphY);
    // Moves what the pass recorded since the last take into the page text.
    void TakeRecorded();

    TalkEngineOps* engine_ = nullptr;
    CMessageTexture* page_ = nullptr;
    int32_t stop_ = 0;
    int32_t arg1_ = 0;
    int32_t arg2_ = 0;
    bool speakerTaken_ = false;
    bool lineHasText_ = false;
    bool plainMode_ = false;
    // The page's last width is this line's (a later record replaces it).
    bool lineRecorded_ = false;
    TalkNameTable names_;

    Source source_;
    Source saved_;
    bool redirect_ = false;
    char replacement_[kTalkReplacementBytes] = {};

    TalkLayoutValues values_;
    int32_t lineHeight_ = 0;
    int32_t glyphX_ = 0;
    int32_t glyphY_ = 0;
    int32_t lineX_ = 0;
    int32_t lineY_ = 0;
    int32_t penX_ = 0;
    int32_t lineWidth_ = 0;

    // The walk in progress: the end of its text, where it asked reading to
    // go on, and where its last step left off.
    char* walkEnd_ = nullptr;
    const char* walkResume_ = nullptr;
    const char* walkAfter_ = nullptr;

    std::string pageText_;
    size_t recordedTaken_ = 0;
};

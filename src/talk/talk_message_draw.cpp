/*
 * Walks a talk script and draws it onto a message page one pass at a time. After Attach and SetUp,
 * a pass starts at the source's offset, draws through the base font manager and goes on until a
 * hook or the end of the text sets a stop code. A hook that must leave the text early names a
 * resume position, which becomes the next offset. Pen, line width and line slot live in members,
 * so a later pass can carry on in the middle of a line.
 */
#include "talk/talk_message_draw.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "files/code_page.h"
#include "files/string_utility.h"
#include "gfx/message_texture.h"
#include "gfx/text_scanner.h"
#include "platform/os/log.h"
#include "talk/talk_engine_ops.h"
#include "talk/talk_flow_tags.h"
#include "talk/talk_tag_items.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int32_t kLargeFontHeight = 36;
constexpr int32_t kLargeLineExtra = 41;
constexpr char kEndOfFile = 0x1A;

bool StartsWith(const char* text, const char* literal) { return std::strncmp(text, literal, std::strlen(literal)) == 0; }

FontDesc GothicDesc(int32_t height) {
    FontDesc desc;
    desc.height = height;
    desc.quality = kFontQualityAntialiased;
    std::snprintf(desc.faceName, sizeof desc.faceName, "%s", "MS Gothic");
    return desc;
}

// The one-digit wait escapes: d from the character behind the name, a
// channel outside 0-2 meaning channel 0.
int32_t Channel(char digit) {
    const int32_t d = digit - '0';
    return d >= 0 && d <= 2 ? d : 0;
}
}  // namespace

CD3DXTalkMessageDraw::CD3DXTalkMessageDraw() { Reset(); }

void CD3DXTalkMessageDraw::Reset() {
    stop_ = arg1_ = arg2_ = 0;
    engine_ = nullptr;
    page_ = nullptr;
    lineHasText_ = false;
    speakerTaken_ = false;
    names_.Clear();
    plainMode_ = false;
    lineRecorded_ = false;
    source_ = saved_ = Source{};
    redirect_ = false;
}

void CD3DXTalkMessageDraw::Attach(TalkEngineOps* engine, CMessageTexture* page) {
    engine_ = engine;
    page_ = page;
}

int32_t CD3DXTalkMessageDraw::Kind() const { return GlyphDrawer_Kind(&drawer); }

void CD3DXTalkMessageDraw::SetUp(char* text, uint32_t length, const TalkLayoutValues& values) {
    values_ = values;
    if (values_.rubyBand == -1) values_.rubyBand = values_.rubyHeight;
    if (values_.lineHeight == -1) values_.lineHeight = values_.fontHeight + values_.rubyBand;
    drawer.fontIndex = kTalkMessageFontSlot;
    GlyphDrawer_SetDesc(&drawer, GothicDesc(values_.fontHeight));
    SetRubyDesc(GothicDesc(values_.rubyHeight), values_.rubyFontSlot);
    emphasisDrawer.fontIndex = values_.emphasisFontSlot;
    SetEmphasisDesc(GothicDesc(values_.emphasisHeight), values_.emphasisHeight, values_.emphasisLineOffset);
    GlyphDrawer_SetColour(&drawer, kWhite);
    lineHeight_ = values_.lineHeight;
    glyphX_ = values_.glyphOffsetX;
    glyphY_ = values_.glyphOffsetY;
    if (page_) {
        page_->SetLayout(values_.lineOffsetX, values_.rubyBand, lineHeight_);
        if (values_.clearPage) page_->ClearAll();
        page_->nextTextId = values_.textId;
    }
    lineRecorded_ = lineHasText_ = false;
    TakeLineSlot();
    const uint32_t size = text ? uint32_t(strnlen(text, length)) : 0;
    source_ = {text, size, std::min(values_.startOffset, size)};
    redirect_ = false;
}

void CD3DXTalkMessageDraw::RunUntilStop() { RunPass(kTalkStopEnd); }

// Lays out a separate text on the same page, then puts the script's reading position back,
// including a replacement in progress. The text's end counts as a page stop, and the stop code
// stays as this pass left it.
void CD3DXTalkMessageDraw::LayOutText(char* text, uint32_t length) {
    const Source script = source_;
    const Source saved = saved_;
    const bool redirect = redirect_;
    source_ = {text, text ? uint32_t(strnlen(text, length)) : 0, 0};
    redirect_ = false;
    RunPass(kTalkStopPage);
    source_ = script;
    saved_ = saved;
    redirect_ = redirect;
}

void CD3DXTalkMessageDraw::RunPass(int32_t endCode) {
    if (!page_ || !page_->sheet || !source_.start) return;
    if (Target() != page_->sheet) SetTarget(page_->sheet);
    BeginTarget();
    if (!Begun()) return;
    recordedTaken_ = 0;
    speakerTaken_ = false;
    stop_ = kTalkStopRunning;
    int32_t jumps = 0;
    while (stop_ == kTalkStopRunning) {
        char* at = source_.start + source_.offset;
        if (source_.offset >= source_.length || *at == 0) {
            // A used-up replacement hands back to the position saved by Redirect; only the end of
            // a text that is no replacement becomes a stop.
            if (redirect_) {
                source_ = saved_;
                redirect_ = false;
                continue;
            }
            SetStop(endCode, 0, 0);
            break;
        }
        walkEnd_ = source_.start + source_.length;
        walkResume_ = nullptr;
        walkAfter_ = at;
        DrawText(lineX_, lineY_, at, GlyphDrawer_Colour(&drawer), 0);
        const char* next = walkResume_ ? walkResume_ : walkAfter_;
        // After a redirect source_ is already the replacement, so the distance is measured in the
        // new text and comes out as 0.
        source_.offset = uint32_t(std::clamp<ptrdiff_t>(next - source_.start, 0, source_.length));
        // A script that jumps back and forth without ever stopping would
        // hold the game in this pass for good: it ends instead.
        if (walkResume_ && stop_ == kTalkStopRunning && ++jumps > kTalkJumpsPerPass) {
            Log_Line("talk: %s jumps %d times without a stop (last at byte %u); the script ends there",
                     sourceName_.empty() ? "(a script)" : sourceName_.c_str(), kTalkJumpsPerPass, source_.offset);
            SetStop(kTalkStopEnd, 0, 0);
        }
    }
    TakeRecorded();
    EndTarget();
}

// recordedTaken_ marks how far the recording was copied, so the calls at line ends and the one at
// the pass end add a character only once.
void CD3DXTalkMessageDraw::TakeRecorded() {
    const std::string& recorded = RecordedText();
    // Line ends are the page text's own escapes; the terminator is no text.
    for (size_t i = recordedTaken_; i < recorded.size(); ++i)
        if (recorded[i] != '\n' && recorded[i] != '\r' && recorded[i] != 0) pageText_ += recorded[i];
    recordedTaken_ = recorded.size();
}

void CD3DXTalkMessageDraw::ResetPage() {
    pageText_.clear();
    // What was recorded before the reset counts as taken and stays out of the new page's text.
    recordedTaken_ = RecordedText().size();
    lineHasText_ = lineRecorded_ = false;
    if (page_) page_->ClearAll();
    ResetRuby();
    TakeLineSlot();
}

void CD3DXTalkMessageDraw::TakeLineSlot() {
    int32_t x = 0, y = 0;
    if (page_) page_->FindSlot(&x, &y);
    lineX_ = x + glyphX_;
    lineY_ = y + glyphY_;
    penX_ = lineX_;
    lineWidth_ = 0;
}

// A line may be measured more than once, for instance at a key stop and again at its end; the flag
// passed to the page is 1 for those repeats.
void CD3DXTalkMessageDraw::RecordWidth(int32_t width) {
    if (page_) page_->SetLineWidth(width, lineRecorded_ ? 1 : 0);
    lineRecorded_ = true;
}

void CD3DXTalkMessageDraw::SetStop(int32_t code, int32_t arg1, int32_t arg2) {
    stop_ = code;
    arg1_ = arg1;
    arg2_ = arg2;
    if (lineWidth_ > 0) RecordWidth(lineWidth_);
}

void CD3DXTalkMessageDraw::SetPageEndStop() {
    // This must come before the line state is cleared, because SetStop records lineWidth_.
    SetStop(kTalkStopPage, 0, 0);
    lineHasText_ = false;
    lineWidth_ = 0;
    penX_ = lineX_;
}

void CD3DXTalkMessageDraw::EndLine(GlyphCursor* cursor) {
    // Every line gets its width, an empty one 0, so that the page's widths
    // stay in step with its line ids.
    RecordWidth(lineWidth_);
    // The line's own characters have to be in the page text before its break is added.
    TakeRecorded();
    pageText_ += "\\n";
    lineRecorded_ = lineHasText_ = false;
    TakeLineSlot();
    if (cursor) {
        cursor->lineStartX = cursor->penX = lineX_;
        cursor->lineStartY = cursor->penY = lineY_;
    }
}

// Ends the running walk from within a hook: the walk gets its own text end, and RunPass reads on
// at position. walkEnd_ was set when the walk began, so it still fits after Redirect has swapped
// the source.
char* CD3DXTalkMessageDraw::EndWalkAt(const char* position) {
    walkResume_ = position;
    return walkEnd_;
}

char* CD3DXTalkMessageDraw::Redirect(const std::string& first, const std::string& second, const char* resume) {
    saved_ = source_;
    // The resume point is measured in the old source, so this has to happen before source_
    // changes.
    saved_.offset = uint32_t(std::clamp<ptrdiff_t>(resume - source_.start, 0, source_.length));
    const std::string text = first + "\n" + second;
    const size_t length = std::min(text.size(), size_t(kTalkReplacementBytes - 1));
    std::memcpy(replacement_, text.data(), length);
    replacement_[length] = 0;
    source_ = {replacement_, uint32_t(length), 0};
    redirect_ = true;
    return EndWalkAt(replacement_);
}

void CD3DXTalkMessageDraw::ApplyFont(int32_t height, int32_t lineHeight, int32_t glyphX, int32_t glyphY) {
    drawer.pixelSize = height;
    lineHeight_ = lineHeight;
    glyphX_ = glyphX;
    glyphY_ = glyphY;
    // The page keeps its own base and only the line height changes. The new glyph offsets take
    // effect when the next line slot is taken.
    if (page_) page_->SetLayout(page_->xBase, page_->yBase, lineHeight_);
    GlyphDrawer_SetColour(&drawer, kWhite);
}

void CD3DXTalkMessageDraw::UseLargeFont(bool large) {
    if (!large) {
        ApplyFont(values_.fontHeight, values_.lineHeight, values_.glyphOffsetX, values_.glyphOffsetY);
        return;
    }
    int32_t x = 0, y = 0;
    if (engine_) engine_->GlyphOffsets(1, &x, &y);
    ApplyFont(kLargeFontHeight, values_.rubyBand + kLargeLineExtra, x, y);
}

void CD3DXTalkMessageDraw::SetCursor(GlyphCursor& cursor) {
    CD3DXFontManageEx::SetCursor(cursor);
    // Puts the pen behind the last glyph, so that a pass resumed within a line does not start over
    // at its left edge.
    cursor.penX = penX_;
}

void CD3DXTalkMessageDraw::BeforeGlyph(GlyphCursor& cursor) {
    if (cursor.drawable) lineHasText_ = true;
}

void CD3DXTalkMessageDraw::AfterGlyph(GlyphCursor& cursor) {
    CD3DXFontManageEx::AfterGlyph(cursor);
    penX_ = cursor.penX + cursor.advance;
    lineWidth_ = std::max(lineWidth_, penX_ - cursor.lineStartX);
    // At least one byte is passed, so a glyph that reports none consumed still moves the reading
    // position on.
    walkAfter_ = cursor.text + cursor.index + std::max(cursor.consumed, 1);
}

void CD3DXTalkMessageDraw::OnNewLine(GlyphCursor& cursor) { EndLine(&cursor); }

bool CD3DXTalkMessageDraw::EmptyLineFollows(const char* text) const {
    const int32_t first = StrUtil_LineEndLength(text, 0, 2);
    return first > 0 && StrUtil_LineEndLength(text + first, 0, 2) > 0;
}

// Takes a whole line as a speaker if its key is in the name list, at most once a pass, and returns
// its length, or 0 to leave it alone. "Old Man@smith" has its '@' at 7, looks up the five bytes
// "smith" and shows "Old Man"; without '@' the whole line is the key and the entry's own text is
// shown.
int32_t CD3DXTalkMessageDraw::TakeSpeakerLine(const char* text) {
    if (plainMode_ || speakerTaken_ || names_.Count() == 0) return 0;
    const int32_t kind = Kind();
    uint32_t length = 0;
    int32_t at = -1;
    while (text[length] != 0 && text[length] != kEndOfFile && text[length] != '\r' && text[length] != '\n') {
        if (length >= kTalkSpeakerLineMax) return 0;
        const uint32_t size = Text_CharLength(kind, text + length);
        if (size == 1 && text[length] == '@' && at < 0) at = int32_t(length);
        length += size;
    }
    if (length == 0 || length > kTalkSpeakerLineMax) return 0;
    const char* key = at >= 0 ? text + at + 1 : text;
    const uint32_t keyLength = at >= 0 ? length - uint32_t(at) - 1 : length;
    const int32_t found = names_.Find(key, keyLength);
    if (found < 0) return 0;
    const TalkNameEntry& entry = names_.Entry(found);
    char shown[kTalkSpeakerLineMax + 1];
    if (at >= 0) {
        std::memcpy(shown, text, size_t(at));
        shown[at] = 0;
    } else {
        std::snprintf(shown, sizeof shown, "%s", entry.shown);
    }
    if (engine_) engine_->SetNamePlate(shown, entry.a, entry.b);
    // A speaker line followed by an empty line is a message without words: marking text makes
    // OnLineFeed act on the break instead of dropping it.
    if (EmptyLineFollows(text + length)) lineHasText_ = true;
    speakerTaken_ = true;
    return int32_t(length);
}

int32_t CD3DXTalkMessageDraw::OnLineFeed(GlyphCursor& cursor, const char* text) {
    if (!lineHasText_) return 1;
    // A break right before \k or \l would open an empty line in front of the page end, so it is
    // dropped.
    if (text[1] == '\\' && (text[2] == 'k' || text[2] == 'l')) return 1;
    const bool afterCr = text > source_.start && text[-1] == '\r';
    const int32_t next = StrUtil_LineEndLength(text + 1, 0, 2);
    // An empty line ends the page. In "A\r\n\r\nB" the feed at 2 finds a break of 2 bytes behind
    // it, so reading resumes at 5, on the B. Without a preceding '\r' the feed only ends the line.
    if (afterCr && next > 0) {
        SetPageEndStop();
        return int32_t(EndWalkAt(text + 1 + next) - text);
    }
    EndLine(&cursor);
    return 1;
}

int32_t CD3DXTalkMessageDraw::OnBracketSpeaker(const char* text) {
    const int32_t kind = Kind();
    const char* quote = text + 1;
    while (*quote && *quote != '"' && *quote != ',' && *quote != '>') quote += Text_CharLength(kind, quote);
    if (*quote == '"') {
        char name[kTalkItemMax + 1];
        TextScan scan{kind, text + 1};
        TextScan_ReadQuoted(scan, name, sizeof name, false, nullptr);
        if (engine_) engine_->SetNamePlate(name, 0, 0);
    }
    const char* p = text;
    while (*p && *p != ']') p += Text_CharLength(kind, p);
    if (*p == ']') ++p;
    if (EmptyLineFollows(p)) lineHasText_ = true;
    return int32_t(p - text);
}

// Answers the bytes used up here and keeps them out of the recorded text; a character that nothing
// here uses goes to the base.
int32_t CD3DXTalkMessageDraw::OnSpecialChar(GlyphCursor& cursor) {
    const char* text = cursor.text + cursor.index;
    if (const int32_t speaker = TakeSpeakerLine(text)) {
        cursor.record = 0;
        return speaker;
    }
    const int32_t kind = Kind();
    int32_t used = 0;
    switch (text[0]) {
    case '\n': used = OnLineFeed(cursor, text); break;
    case '\r':
    case '\t': used = 1; break;
    case '/': {
        const char* p = text + 2;
        if (text[1] == '/') {
            while (*p && *p != '\r' && *p != '\n') p += Text_CharLength(kind, p);
        } else if (text[1] == '*') {
            for (int32_t depth = 1; *p && depth > 0;) {
                if (p[0] == '/' && p[1] == '*') {
                    ++depth;
                    p += 2;
                } else if (p[0] == '*' && p[1] == '/') {
                    --depth;
                    p += 2;
                } else {
                    p += Text_CharLength(kind, p);
                }
            }
        } else {
            break;
        }
        used = int32_t(p - text);
        break;
    }
    case ':': {
        char label[kTalkItemMax + 1];
        TextScan scan{kind, text + 1};
        TextScan_ReadQuoted(scan, label, sizeof label, false, nullptr);
        used = int32_t(scan.position - text);
        break;
    }
    case '[': used = OnBracketSpeaker(text); break;
    case '$':
        if (text[1] == 0) break;
        // Drawn as it stands, a two-byte character whole.
        cursor.literal = true;
        used = 1;
        break;
    default: break;
    }
    if (used) {
        cursor.record = 0;
        return used;
    }
    return CD3DXFontManageEx::OnSpecialChar(cursor);
}

char* CD3DXTalkMessageDraw::OnAtTag(GlyphCursor& cursor, char* text) {
    // Flow tags are tried before the engine's scene tags, and the base gets what neither took; a
    // null answer passes the tag on.
    if (char* end = TalkFlowTags_Run(*this, text)) return end;
    if (engine_)
        if (char* end = engine_->RunSceneTag(*this, text)) return end;
    return CD3DXFontManageEx::OnAtTag(cursor, text);
}

// text stands behind the backslash. The answer is where the walk goes on; a stop answers with the
// walk's end and keeps its resume position for the next pass.
char* CD3DXTalkMessageDraw::OnEscape(GlyphCursor& cursor, char* text) {
    const auto stopAt = [this](int32_t code, int32_t arg1, int32_t arg2, const char* resume) {
        SetStop(code, arg1, arg2);
        return EndWalkAt(resume);
    };
    // The one-digit forms take the character behind the name, never the end.
    const auto digitEnd = [text](size_t name) { return text + name + (text[name] ? 1 : 0); };
    // "<n>" behind the name: whether it is there, n, and the text up to the
    // next '>' passed in any case.
    const auto waitItem = [this, text](size_t name, int32_t* n, const char** end) {
        TextScan scan{Kind(), text + name};
        const bool open = *scan.position == '<';
        *n = 0;
        if (open) {
            ++scan.position;
            TextScan_ReadInt(scan, n, false);
        }
        TextScan_SkipPastClose(scan);
        *end = scan.position;
        return open;
    };
    int32_t n = 0;
    const char* end = nullptr;
    switch (text[0]) {
    case 'k':
        SetPageEndStop();
        return EndWalkAt(text + 1);
    case 'l':
        if (engine_) engine_->SetPageScroll();
        SetPageEndStop();
        return EndWalkAt(text + 1);
    // Unlike the page ends, a key stop keeps pen and width, so the next pass can go on in the same
    // line.
    case 'p': return stopAt(kTalkStopKey, 0, 0, text + 1);
    case 'e': return stopAt(kTalkStopEnd, 0, 0, text + 1);
    case '{': {
        TextScan scan{Kind(), text + 1};
        TextScan_SkipPastText(scan, "\\}");
        return const_cast<char*>(scan.position);
    }
    case '}': return text + 1;
    default: break;
    }
    // The longer name has to be tested before its prefix "aw", or the form with a digit would
    // never be reached.
    if (StartsWith(text, "awx")) return stopAt(kTalkStopWaitAll, text[3] - '0', 0, digitEnd(3));
    if (StartsWith(text, "aw")) return stopAt(kTalkStopWaitAll, 0, 0, text + 2);
    // The character behind the name is used up even when it is no channel: "bgmw7" waits on
    // channel 0 and resumes behind the 7.
    if (StartsWith(text, "bgmw")) return stopAt(kTalkStopWaitMusic, Channel(text[4]), 0, digitEnd(4));
    if (StartsWith(text, "vpw")) return stopAt(kTalkStopWaitVoice, Channel(text[3]), 0, digitEnd(3));
    if (StartsWith(text, "spw")) return stopAt(kTalkStopWaitSound, Channel(text[3]), 0, digitEnd(3));
    if (StartsWith(text, "sqw")) {
        waitItem(3, &n, &end);
        return stopAt(kTalkStopWaitScript, n, 0, end);
    }
    if (StartsWith(text, "wk") || text[0] == 'w') {
        const bool keyEnds = text[1] == 'k';
        // "wk<30>" stops with arguments 1 and 30, "w<30>" with 0 and 30; without the '<' nothing
        // stops and the walk goes on behind the next '>'.
        if (waitItem(keyEnds ? 2 : 1, &n, &end)) return stopAt(kTalkStopWaitFrames, keyEnds ? 1 : 0, n, end);
        return const_cast<char*>(end);
    }
    return CD3DXFontManageEx::OnEscape(cursor, text);
}

/*
 * Keeps finished talk pages as entries and shows them as a scrolling full-screen list with one
 * selected entry, whose voice can be replayed. AddPage gives an entry its content rows and selects
 * it. Step runs the fades, moves the selection, renders the entries near the view and positions
 * page and plates; Draw paints the state Step left. Content and screen meet in one rule: a row's
 * screen y is row * lineHeight + scroll, so scroll falls towards newer pages. Init comes before
 * AddPage, since it reads lineHeight and creates the sheet.
 */
#include "talk/talk_back_log.h"

#include <algorithm>

#include "gfx/draw_list.h"
#include "scene/menu_sound.h"
#include "scene/net_sprite_rects.h"
#include "scene/sys_window.h"
#include "talk/talk_cg_params.h"
#include "talk/talk_font_draw_info.h"
#include "talk/talk_message_config.h"

namespace {
constexpr int32_t kLogScreenW = 1280;
constexpr int32_t kLogScreenH = 720;
// The sheet holds the rows in view with room for the entries that stand
// half out of it at either edge.
constexpr int32_t kSheetHeight = 1024;
constexpr int32_t kViewTop = 100;
constexpr int32_t kViewBottom = 620;
constexpr int32_t kPageX = 144;
constexpr int32_t kPlateRise = 49;
constexpr int32_t kHoldRepeatAfter = 20;
constexpr int32_t kHoldRepeatEvery = 3;
constexpr int32_t kMoveFrames = 3;
// Draw submits the page before the dimming rectangle, so the stacking rests on these numbers and
// not on call order: dimming, highlight, the log's own layer 799, then the bars.
constexpr int32_t kDimLayer = 796;
constexpr int32_t kHighlightLayer = 797;
constexpr int32_t kBarLayer = 800;
constexpr int32_t kCaptionY = 688;
constexpr int32_t kScrollX = 1251;
// The frame's box spans the screen from its left edge to x 1248; the sheet
// leaves its first 16 columns clear, so it shows from x 16.
constexpr int32_t kFrameRight = 1248;
constexpr int32_t kVoiceMarkX = 24;

uint32_t LogColour(int32_t a, uint32_t rgb) { return uint32_t(std::clamp(a, 0, 255)) << 24 | rgb; }

int32_t OffsetY() { return TalkConfig_Value(kTalkBackLogOffsetY); }
}  // namespace

CTalkBackLog::CTalkBackLog() {
    entries.reserve(kBackLogMaxEntries);
    Reset();
}

void CTalkBackLog::Reset() {
    state = scroll = selected = previous = moveFrames = frameTop = frameHeight = 0;
    entries.clear();
    page.Release();
    for (int32_t i = 0; i < kBackLogPlates; ++i) {
        plates[i].Reset();
        plateInUse[i] = false;
    }
    firstVisible = lastVisible = 0;
    dim = alpha = holdUp = holdDown = pulse = 0;
    for (CTalkSoundVoice& voice : voices) voice.RefreshVolume();
}

void CTalkBackLog::Clear() {
    page.Release();
    for (int32_t i = 0; i < kBackLogPlates; ++i) {
        plates[i].Release();
        plateInUse[i] = false;
    }
    entries.clear();
    pendingSpeaker.clear();
    for (CTalkSoundVoice& voice : voices) voice.ReleaseBuffer();
}

void CTalkBackLog::Init(TalkEngineOps* owner, int32_t languageWord) {
    Clear();
    Reset();
    lineHeight = TalkConfig_MessageLineHeight();
    if (page.Create(0, kLogScreenW, kSheetHeight)) {
        page.layer = kBackLogLayer;
        page.SetLayout(0, TalkConfig_Value(kTalkBackLogRubyFontH), lineHeight);
        page.ClearAll();
    }
    for (CTalkCharaName& plate : plates) {
        plate.Setup(languageWord);
        plate.texture.layer = kBackLogLayer;
    }
    owner_ = owner;
    languageWord_ = languageWord;
    layout_.Attach(owner, &page);
    layout_.SetPlainMode(true);
}

int32_t CTalkBackLog::ContentHeight() const {
    if (entries.empty()) return 0;
    const TalkBackLogEntry& last = entries.back();
    return (last.firstRow + last.Lines() + 1) * lineHeight;
}

// The scroll at which the last text row ends at the screen bottom plus the configured offset. With
// offset 0, content of 1000 gives -280, while content of 160 gives 560.
int32_t CTalkBackLog::LowestScroll() const { return kLogScreenH + OffsetY() - ContentHeight(); }

int32_t CTalkBackLog::HighestScroll() const {
    // Without a speaker the first entry's name row is blank, so the limit lets it lie one row
    // above the view top. The result is never below LowestScroll, which keeps the clamp in Follow
    // valid; for a short log both limits are equal and nothing scrolls.
    const int32_t c = !entries.empty() && entries.front().speaker.empty() ? kViewTop - lineHeight : kViewTop;
    return LowestScroll() < c ? c : LowestScroll();
}

int32_t CTalkBackLog::EntryAtRow(int32_t row) const {
    for (int32_t i = 0; i < int32_t(entries.size()); ++i) {
        const TalkBackLogEntry& e = entries[size_t(i)];
        // The 2 stands for the name row and the gap row: firstRow 0 with 3 lines takes rows 0 to
        // 4, and row 5 belongs to the next entry. Rows past the end fall to the last entry.
        if (row < e.firstRow + e.Lines() + 2) return i;
    }
    return entries.empty() ? 0 : int32_t(entries.size()) - 1;
}

void CTalkBackLog::AddPage(const std::string& text, const std::vector<int32_t>& lineWidths,
                           const TalkVoiceRecord& voice) {
    // Returns before the waiting speaker name is used, so that name stays for the next page that
    // has lines.
    if (lineWidths.empty()) return;
    if (entries.size() >= size_t(kBackLogMaxEntries)) {
        // The oldest page goes; the later ones keep the rows they were laid
        // out on, and everything is rendered again.
        for (int32_t i = 0; i < int32_t(entries.size()); ++i) Unrender(i);
        // Erasing shifts the indices, so each entry's rows and plate are given back first, while
        // its index still fits.
        entries.erase(entries.begin());
        page.ClearAll();
        for (int32_t i = 0; i < kBackLogPlates; ++i) plateInUse[i] = false;
    }
    TalkBackLogEntry entry;
    entry.speaker = pendingSpeaker;
    entry.text = text.substr(0, kBackLogTextMax);
    entry.widths = lineWidths;
    // Rows continue from the last entry even after older ones were dropped: after firstRow 5 with
    // 3 lines the next entry starts at 10.
    if (!entries.empty()) entry.firstRow = entries.back().firstRow + entries.back().Lines() + 2;
    entry.voice = voice;
    entries.push_back(std::move(entry));
    pendingSpeaker.clear();
    RebuildWidths();
    scroll = LowestScroll();
    moveFrames = 0;
    selected = previous = int32_t(entries.size()) - 1;
    frameTop = entries.back().TopRow() * lineHeight;
    frameHeight = entries.back().RowHeight() * lineHeight;
}

void CTalkBackLog::RebuildWidths() {
    // Widths by content row: 0 for each name and gap row, the line widths
    // between them.
    page.widthsFrozen = false;
    page.widths.clear();
    for (const TalkBackLogEntry& e : entries) {
        // Fills the rows of dropped entries with 0, so that an index into widths stays a content
        // row. For the entries after the first the size already matches firstRow.
        page.widths.resize(size_t(e.firstRow), 0);
        page.widths.push_back(0);
        page.widths.insert(page.widths.end(), e.widths.begin(), e.widths.end());
        page.widths.push_back(0);
    }
    page.widthsFrozen = true;
}

// Scroll and selection are left alone, so the log opens on the newest page after AddPage, or else
// where it was last left. The hold counters restart, so a key already down counts as a fresh
// press.
void CTalkBackLog::Open() {
    dim = alpha = 0;
    state = kOpening;
    holdUp = holdDown = 0;
}

void CTalkBackLog::Restore() {
    if (page.sheetWidth <= 0) return;
    page.RestoreTexture();
    page.ClearAll();
    RebuildWidths();
    for (int32_t p = 0; p < kBackLogPlates; ++p) {
        plates[p].Restore();
        plateInUse[p] = false;
    }
    for (TalkBackLogEntry& e : entries) {
        // The sheets were just cleared, so the flags are reset directly instead of through
        // Unrender. RenderRange then sees these entries as not drawn and lays them out again.
        e.rendered = false;
        e.plate = -1;
    }
    if (state != kClosed) RenderRange();
}

void CTalkBackLog::StopVoices() {
    for (CTalkSoundVoice& voice : voices) voice.Stop();
}

int32_t CTalkBackLog::Step(TalkKeyRecord& keys, bool instant) {
    ++pulse;
    for (CTalkSoundVoice& voice : voices) voice.FadeStep();
    switch (state) {
    case kOpening:
        dim += 10;
        // The text fades in faster than the scene dims: alpha goes 20, 40, 60, 100 in four steps,
        // while dim needs ten, and only then are keys read.
        alpha = alpha + 20 >= 80 ? 100 : alpha + 20;
        if (dim >= 100) {
            dim = alpha = 100;
            state = kOpen;
        }
        break;
    case kOpen: {
        // Runs before the entry is looked up, so a decide in the same step plays the voice of the
        // entry just moved to.
        StepSelection(keys, instant);
        const TalkBackLogEntry* entry =
            selected >= 0 && size_t(selected) < entries.size() ? &entries[size_t(selected)] : nullptr;
        if (keys.Take(kTalkKeyDecide) && entry && entry->voice.has) {
            StopVoices();
            voices[std::clamp(entry->voice.channel, 0, 2)].PlayVoice(entry->voice.file.c_str(), entry->voice.level);
        }
        if (keys.Take(kTalkKeyCancel)) {
            dim = alpha = 100;
            state = kClosing;
            MenuSound_Play(kMenuSoundBack);
            StopVoices();
        }
        break;
    }
    case kClosing:
        alpha = std::max(alpha - 20, 0);
        // From 100 this takes ten steps, the text being gone after five. The step that brings dim
        // to 0 still returns 1; the next one finds kClosedAgain and returns 0.
        if (dim - 10 < 1) {
            dim = alpha = 0;
            state = kClosedAgain;
        } else {
            dim -= 10;
        }
        break;
    case kClosedAgain: return 0;
    default: break;
    }
    // Needs the scroll settled above, and comes before the plate loop so that a plate assigned in
    // this step gets its position at once.
    RenderRange();
    page.drawX = kPageX - TalkFontDrawInfo_Get(kTalkFontGlyphX);
    page.drawY = scroll;
    for (const TalkBackLogEntry& e : entries) {
        if (!e.rendered || e.plate < 0) continue;
        plates[e.plate].texture.drawX = kPageX;
        plates[e.plate].texture.drawY = (e.firstRow + 1) * lineHeight + scroll - kPlateRise;
    }
    return 1;
}

void CTalkBackLog::StepSelection(TalkKeyRecord& keys, bool instant) {
    if (entries.empty()) return;
    if (moveFrames > 0) {
        --moveFrames;
    } else {
        int32_t step = 0;
        if (keys.pressed[kTalkKeyHeldUp] == 1) {
            holdDown = 0;
            ++holdUp;
            // Moves on count 1, then on 21, 24, 27 and so on. An animated move also pauses the
            // count for three steps, so a held key then moves every six steps, or every three with
            // instant.
            if (holdUp == 1 || (holdUp > kHoldRepeatAfter && (holdUp - kHoldRepeatAfter - 1) % kHoldRepeatEvery == 0))
                step = -1;
        } else if (keys.pressed[kTalkKeyHeldDown] == 1) {
            holdUp = 0;
            ++holdDown;
            if (holdDown == 1 ||
                (holdDown > kHoldRepeatAfter && (holdDown - kHoldRepeatAfter - 1) % kHoldRepeatEvery == 0))
                step = 1;
        } else {
            holdUp = holdDown = 0;
        }
        const int32_t next = std::clamp(selected + step, 0, int32_t(entries.size()) - 1);
        if (next != selected) {
            MenuSound_Play(kMenuSoundMove);
            moveFrames = instant ? 0 : kMoveFrames;
            previous = selected;
            selected = next;
        }
    }
    const TalkBackLogEntry& target = entries[size_t(selected)];
    const int32_t top = target.TopRow() * lineHeight, height = target.RowHeight() * lineHeight;
    if (moveFrames > 0) {
        // Covers a quarter of the remaining way per step, then snaps: a distance of 160 shrinks to
        // 120, 90, 68 and, once moveFrames is 0, to nothing.
        frameTop += (top - frameTop) / 4;
        frameHeight += (height - frameHeight) / 4;
    } else {
        frameTop = top;
        frameHeight = height;
    }
    Follow();
}

void CTalkBackLog::Follow() {
    const int32_t d = OffsetY();
    // The top limit is applied after the bottom one, so an entry taller than the view shows its
    // beginning. The final clamp can override both: for the last entry the bottom limit asks for
    // 100 less than LowestScroll, and the clamp brings it back.
    if (frameTop + frameHeight + scroll > d + kLogScreenH - kViewTop) scroll = d + kLogScreenH - kViewTop - frameTop - frameHeight;
    if (frameTop + scroll < kViewTop) scroll = kViewTop - frameTop;
    scroll = std::clamp(scroll, LowestScroll(), HighestScroll());
}

void CTalkBackLog::RenderRange() {
    if (entries.empty() || lineHeight <= 0) return;
    const int32_t last = int32_t(entries.size()) - 1;
    // Scroll exceeds 100 only when the whole log fits, so all entries are taken. Otherwise the
    // range starts 200 pixels above the view top: with lineHeight 40 and scroll -500 it is rows 10
    // to 28, at screen y -100 to 620.
    const int32_t first = scroll > kViewTop ? 0 : EntryAtRow(std::max((-scroll - kViewTop) / lineHeight, 0));
    const int32_t end = scroll > kViewTop ? last : EntryAtRow(std::max((kViewBottom - scroll) / lineHeight, 0));
    // Entries out of range go first, which frees their plates for those rendered next.
    for (int32_t i = 0; i <= last; ++i)
        if (entries[size_t(i)].rendered && (i < first || i > end)) Unrender(i);
    for (int32_t i = first; i <= end; ++i)
        if (!entries[size_t(i)].rendered) RenderEntry(i);
    firstVisible = first;
    lastVisible = end;
}

void CTalkBackLog::Unrender(int32_t index) {
    TalkBackLogEntry& e = entries[size_t(index)];
    if (!e.rendered) return;
    std::vector<int32_t> ids;
    for (int32_t row = e.firstRow; row < e.firstRow + e.Lines() + 2; ++row) ids.push_back(row);
    if (page.sheet) page.EraseTexts(ids.data(), int32_t(ids.size()));
    if (e.plate >= 0) {
        plates[e.plate].ClearText();
        plateInUse[e.plate] = false;
    }
    e.plate = -1;
    e.rendered = false;
}

void CTalkBackLog::RenderEntry(int32_t index) {
    TalkBackLogEntry& e = entries[size_t(index)];
    TalkLayoutValues values;
    values.fontHeight = TalkConfig_Value(kTalkBackLogNormalFontH);
    values.rubyHeight = TalkConfig_Value(kTalkBackLogRubyFontH);
    values.emphasisHeight = TalkConfig_Value(kTalkBackLogEmphasisFontH);
    values.emphasisLineOffset = TalkConfig_Value(kTalkBackLogEmphasisAddY);
    values.lineOffsetX = TalkConfig_Value(kTalkBackLogFontOffsetX);
    values.lineHeight = lineHeight;
    values.rubyFontSlot = values.emphasisFontSlot = 0;
    // Other entries share the page, so it must not be cleared here. Text ids start at the row
    // after the name row, in the same row numbering by which Unrender erases.
    values.clearPage = false;
    values.textId = e.firstRow + 1;
    values.glyphOffsetX = TalkFontDrawInfo_Get(kTalkFontGlyphX);
    values.glyphOffsetY = TalkFontDrawInfo_Get(kTalkFontGlyphY);
    std::vector<char> text(e.text.begin(), e.text.end());
    text.push_back(0);
    layout_.SetUp(text.data(), uint32_t(text.size()), values);
    layout_.LayOutText(text.data(), uint32_t(text.size()));
    // The middle of a text row below its ruby, kept for the voice mark in Draw: heights 24 and 10
    // give 12 + 10 + 1 = 23.
    rowOffset = values.fontHeight / 2 + values.rubyHeight + 1;
    // Only 16 names show at once: an entry past them keeps its text and
    // goes without its plate.
    e.plate = -1;
    for (int32_t p = 0; p < kBackLogPlates; ++p) {
        if (plateInUse[p]) continue;
        if (!e.speaker.empty()) plates[p].SetText(e.speaker.c_str(), 0, TalkNamePlateParam{});
        plateInUse[p] = true;
        e.plate = p;
        break;
    }
    e.rendered = true;
}

void CTalkBackLog::Draw(const char* caption, DxTexHandle picture) {
    if (state == kClosed) return;
    const int32_t a = alpha * 255 / 100;
    page.colour = LogColour(a, 0xFFFFFF);
    page.secondColour = LogColour(a, 0);
    page.RenderLines(-1);
    for (int32_t p = 0; p < kBackLogPlates; ++p)
        if (plateInUse[p]) plates[p].RenderText();
    DrawList_AddSolidRect(nullptr, 0, 0, kLogScreenW, kLogScreenH, LogColour(2 * dim, 0), kDimLayer, 0);
    if (caption && *caption) SysWin_DrawCaptionBar(kCaptionY, caption, LogColour(a, 0xFFFFFF), kBarLayer);
    const int32_t d = OffsetY(), view = kViewBottom - kViewTop + d, content = ContentHeight();
    if (LowestScroll() < HighestScroll())
        SysWin_DrawScrollBar(kScrollX, kViewTop, HighestScroll() - scroll, view, content, 0, d + kViewBottom, a, pulse,
                             kBarLayer);
    const uint32_t white = LogColour(a, 0xFFFFFF);
    if (!entries.empty()) {
        const int32_t top = frameTop + scroll;
        // The sheet's nine-part frame, as the online screens draw their
        // boxes; without the sheet the entry goes unframed.
        if (picture) NetMenu_DrawLogBox(top, kFrameRight, frameHeight, picture, white);
        DrawList_AddSolidRect(nullptr, 14, top, 1224, frameHeight, LogColour(a / 4, 0x80A0FF), kHighlightLayer, 0);
    }
    if (!picture) return;
    DrawList_AddTexRect(nullptr, picture, 0, 0, 896, 80, 0, 0, 896, 80, white, 0, kBarLayer, 1);
    // The last 128 columns of the title strip are stretched to 384, so that 896 + 384 fills the
    // screen width.
    DrawList_AddTexRect(nullptr, picture, 896, 0, 384, 80, 896, 0, 128, 80, white, 0, kBarLayer, 1);
    // The range dates from the last RenderRange, which leaves it unchanged on an empty log, hence
    // the extra check against the size.
    for (int32_t i = firstVisible; i <= lastVisible && i < int32_t(entries.size()); ++i) {
        const TalkBackLogEntry& e = entries[size_t(i)];
        if (!e.voice.has) continue;
        // The mark is 32 high, so taking off 16 centres it on rowOffset. It stands beside the name
        // row, or beside the first text row when there is no speaker.
        const int32_t y = scroll + (e.firstRow + (e.speaker.empty() ? 1 : 0)) * lineHeight + rowOffset - 16;
        DrawList_AddTexRect(nullptr, picture, kVoiceMarkX, y, 64, 32, 577, 97, 64, 32, white, 0, kBackLogLayer, 1);
    }
}

/*
 * Gives the customize screens their common tools: stepped slides, pictures and pattern animations,
 * the card preview, text and frame drawing, and one message dialog. Pictures and patterns load in
 * two stages, where Decode or Read takes in the file and Make or Adopt then turns it into what is
 * drawn. The card preview is filled from the local player's record with at most one part swapped
 * for the one being tried. The dialog and its open flag are shared by the callers, so a second
 * opening replaces the first.
 */
#include "playercard/customize/customize_menu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "playercard/card/player_board.h"
#include "playercard/customize/customize_texts.h"
#include "playercard/record/player_result.h"
#include "scene/scene_message_dlg.h"
#include "scene/sys_window.h"
#include "sound/sound_effect_manager.h"
#include "sprite/pani_anime_build.h"
#include "sprite/pat_file.h"
#include "systext/number_text.h"
#include "systext/tagged_text.h"

namespace {
constexpr int32_t kBalanceX = 1208, kBalanceY = 47;
constexpr int32_t kKeyGuideY = 688;
constexpr int32_t kGuildPlateBase = 2;
// The customize cards show their info rows with values; the player-info
// menu's cards preview the rows' labels instead.
constexpr int32_t kValueLayout = 0;
// Info-row kinds of the record's totals: matches and wins with the rate,
// matches, wins, the rate.
constexpr int32_t kRowRecord = 2, kRowMatches = 3, kRowWins = 4, kRowRate = 5;
constexpr int32_t kEnterFrames = 4, kLoopFrames = 45;

// The row of the totals in the record, whose entry 27 sums the wins.
constexpr int32_t kTotalsRow = kPlayerResultCharas - 1;

// Set by CustomizeMenu_OpenDialog and cleared when the dialog finishes or is dismissed;
// CustomizeMenu_DismissDialog does nothing while it is false.
bool g_dialogOpen = false;

// The guild as the record holds it, whichever plate base it shows now: a
// card that previews plate base 2 shows the guild that base carries.
std::string GuildText(const PlayerResultRecord& record) {
    const char* text = reinterpret_cast<const char*>(record.block.data() + prb::kGuild);
    // strnlen bounds the read, so a name that fills all kGuildBytes without a terminator is still
    // read correctly.
    return std::string(text, strnlen(text, prb::kGuildBytes));
}

}  // namespace

void Customize_Cue(int32_t cue) { SoundEffect_GetManager().Play("normal_se", cue); }

// Sets the target along with the position, because CustomizeView_Follow measures from the target,
// and drops any slide under way.
void CustomizeSlide::Place(int32_t px, int32_t py) {
    x = targetX = px;
    y = targetY = py;
    stepsLeft = 0;
}

// Slides from the present position, even in the middle of an earlier slide. steps must not be 0,
// since both distances are divided by it.
void CustomizeSlide::Start(int32_t px, int32_t py, int32_t steps) {
    targetX = px;
    targetY = py;
    // Integer division drops the remainder: from 0 to 10 in 4 steps gives a step of 2, so the
    // slide passes 2, 4 and 6 and the last step jumps to 10.
    stepX = (px - x) / steps;
    stepY = (py - y) / steps;
    stepsLeft = steps;
}

void CustomizeSlide::Advance() {
    if (stepsLeft <= 0) return;
    // The last step takes the target itself instead of adding, which makes up for the remainder
    // lost in Start.
    if (--stepsLeft == 0) {
        x = targetX;
        y = targetY;
    } else {
        x += stepX;
        y += stepY;
    }
}

// Moves the view just far enough to bring the cell back inside the band. With band.right 500 and
// the target at 0, a cell at 620 gives a new target of 120, while a cell at 400 leaves it alone.
void CustomizeView_Follow(CustomizeSlide& view, int32_t cellX, int32_t cellY, bool firstColumn, bool firstRow,
                          const CustomizeScrollBand& band, int32_t frames) {
    // Works from the target and not the moving position, so a cursor step made during a slide
    // builds on where the view will come to rest.
    int32_t x = view.targetX, y = view.targetY;
    if (cellX - x < band.left) x = cellX - band.left;
    if (cellX - x > band.right) x = cellX - band.right;
    if (cellY - y < band.top) y = cellY - band.top;
    if (cellY - y > band.bottom) y = cellY - band.bottom;
    // The first column and row pull the view fully back to 0, overriding what the band gave.
    if (firstColumn) x = 0;
    if (firstRow) y = 0;
    // An unchanged target must not call Start, which would stretch a running slide by giving it a
    // fresh count of frames.
    if (x != view.targetX || y != view.targetY) view.Start(x, y, frames);
}

void CustomizePicture::Decode(const char* path) {
    // A failed decode leaves empty pixels, so nothing from an earlier picture or a partial read
    // reaches Make.
    if (!DxImage_Decode(path, &pixels)) pixels = ImagePixels{};
}

// Replaces the texture with one made from the decoded pixels, then drops the pixels; another
// picture needs a new Decode first.
void CustomizePicture::Make() {
    Release();
    if (pixels.width > 0) texture = DxTex_CreateFromPixels(pixels);
    pixels = ImagePixels{};
}

void CustomizePicture::Release() {
    if (texture) DxTex_Release(texture);
    texture = nullptr;
}

void CustomizePatterns::Read(const char* path) { file.Load(path); }

// Parses the bytes that Read loaded and then frees them. The old data goes first, so without a
// loaded file the patterns end up empty.
void CustomizePatterns::Adopt() {
    data.Free();
    if (file.Data())
        data.Adopt(PAniData_ParseMemory(reinterpret_cast<const uint8_t*>(file.Data()), file.Size(), true));
    file.Free();
}

void CustomizePatterns::Release() {
    // The animations were created from data, so they are released before it.
    anims.Release();
    data.Free();
    file.Free();
}

// Returns null when the animation cannot be created. Play, Place and Show accept null, so callers
// may pass the result on unchecked.
CPaniData_Anime* CustomizeAnim_New(CustomizePatterns& patterns, const char* name, int32_t reserve, int32_t priority,
                                   int32_t x, int32_t y) {
    CPaniData_Anime* anime = PaniAnime_CreateNamed(&patterns.anims, &patterns.data, name, reserve);
    if (!anime) return nullptr;
    anime->priority = priority;
    CustomizeAnim_Place(anime, x, y);
    anime->visible = 1;
    return anime;
}

CPaniData_Anime* CustomizeAnim_Still(CustomizePatterns& patterns, const char* name, const char* frame, int32_t priority,
                                     int32_t x, int32_t y) {
    // Reserves two entries, the frame and its end tag.
    CPaniData_Anime* anime = CustomizeAnim_New(patterns, name, 2, priority, x, y);
    if (!anime) return nullptr;
    anime->AddFrame(frame, 1.0f);
    anime->AddEndTag(1);
    return anime;
}

CPaniData_Anime* CustomizeAnim_Loop(CustomizePatterns& patterns, const char* name, const char* format, int32_t first,
                                    int32_t count, int32_t duration, int32_t priority, int32_t x, int32_t y) {
    // One entry more than the frames, for the jump back to the first.
    CPaniData_Anime* anime = CustomizeAnim_New(patterns, name, count + 1, priority, x, y);
    if (!anime) return nullptr;
    PaniAnime_AddNumberedFrames(format, anime, first, count, duration);
    anime->AddJumpToIndex(0);
    return anime;
}

CPaniData_Anime* CustomizeAnim_Cursor(CustomizePatterns& patterns, const char* name, const char* active,
                                      const char* inactive, int32_t priority, int32_t x, int32_t y) {
    // The 32 entries are exactly what follows: 6 labels, 21 frames and 5 end or jump tags. Raise
    // the number when adding to the sequence.
    CPaniData_Anime* anime = CustomizeAnim_New(patterns, name, 32, priority, x, y);
    if (!anime) return nullptr;
    // An item that is not chosen shows no cursor.
    anime->AddLabel("NO_SELECT");
    PaniAnime_AddNumberedFrames(active, anime, 0, 1, kEnterFrames);
    anime->AddEndTag(0);
    // START has no end tag, so after its four frames it runs on into the WAIT loop.
    anime->AddLabel("START");
    PaniAnime_AddNumberedFrames(active, anime, 0, 4, kEnterFrames);
    anime->AddLabel("WAIT");
    PaniAnime_AddNumberedFrames(active, anime, 100, 4, kLoopFrames);
    anime->AddTagJump("WAIT");
    anime->AddLabel("END");
    PaniAnime_AddNumberedFrames(active, anime, 200, 4, kEnterFrames);
    anime->AddEndTag(0);
    anime->AddLabel("SUB_START");
    PaniAnime_AddNumberedFrames(inactive, anime, 0, 4, kEnterFrames);
    anime->AddEndTag(1);
    anime->AddLabel("SUB_END");
    PaniAnime_AddNumberedFrames(inactive, anime, 200, 4, kEnterFrames);
    // Leaving the inactive look returns to the active loop without playing START again.
    anime->AddTagJump("WAIT");
    CustomizeAnim_Play(anime, "NO_SELECT");
    return anime;
}

// Clears the stopped flag and the frame time before the jump, so an animation that has already
// ended plays again from the label.
void CustomizeAnim_Play(CPaniData_Anime* anime, const char* label) {
    if (!anime) return;
    anime->stopped = 0;
    anime->frameTime = 0.0f;
    anime->visible = 1;
    anime->GoToLabel(label);
}

void CustomizeAnim_Place(CPaniData_Anime* anime, int32_t x, int32_t y) {
    if (!anime) return;
    anime->offsetX = x;
    anime->offsetY = y;
}

void CustomizeAnim_Show(CPaniData_Anime* anime, bool shown) {
    if (anime) anime->visible = shown ? 1 : 0;
}

void CustomizeMenu_SetBoardFromProfile(CPlayerBoard& board, int32_t frame, int32_t panel, int32_t chara, int32_t base,
                                       const char* name, const char* title, const char* comment, const char* guild,
                                       int32_t wins) {
    PlayerBoardData_Clear(board);
    board.partId = {frame, panel, chara, base};
    // A null text leaves the field as the clear left it; a long one is cut to fit and still
    // terminated. Passing the text through "%s" keeps percent signs in names from being read as
    // conversions.
    const auto copy = [](char* out, size_t size, const char* text) {
        if (text) std::snprintf(out, size, "%s", text);
    };
    copy(board.nameText, sizeof board.nameText, name);
    copy(board.titleText, sizeof board.titleText, title);
    copy(board.commentText, sizeof board.commentText, comment);
    copy(board.guildText, sizeof board.guildText, guild);
    board.wins = wins;
    board.score = -1;
    board.matches = -1;
}

namespace {
// The card's rows as the local player chose them. The rows of the record's
// totals take the totals from the record; the others show what the record
// last brought from the lobby service (the rank points, the recent results
// and the single-play bests are kept there).
void FillRows(CPlayerBoard& board, const PlayerResultRecord& local) {
    const int32_t matches = PlayerResult_Played(local, kTotalsRow, kPlayerResultPlayable);
    const int32_t wins = PlayerResult_Won(local, kTotalsRow, kPlayerResultPlayable);
    for (int32_t row = 0; row < kBoardRows; ++row) {
        const int32_t kind = int32_t(PlayerResult_Word(local, prb::kInfoItems + 4 * size_t(row)));
        board.rowKind[size_t(row)] = uint8_t(std::clamp(kind, 0, 255));
        PlayerBoardRowValues& values = board.rowValues[size_t(row)];
        const PlayerInfoRowValues& kept = local.infoRows[row];
        values = PlayerBoardRowValues{kept.values[0], kept.values[1], kept.values[2]};
        // These two kinds replace all three values, while the next two replace value1 alone and
        // keep the rest. With 20 matches and 12 wins, kind 2 shows 20, 12, 0 and kind 4 puts 12 in
        // value1.
        if (kind == kRowRecord || kind == kRowRate) values = PlayerBoardRowValues{matches, wins, 0};
        if (kind == kRowMatches) values.value1 = matches;
        if (kind == kRowWins) values.value1 = wins;
    }
}
}  // namespace

// Shows id in place of the saved part of kind part; a part outside the picture kinds, such as -1,
// swaps nothing and shows the saved card.
void CustomizeMenu_FillBoard(CPlayerBoard& board, int32_t part, int32_t id, bool title) {
    const PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    int32_t parts[kBoardPictureKinds];
    for (int32_t kind = 0; kind < kBoardPictureKinds; ++kind)
        parts[kind] = kind == part ? id : PlayerResult_GetCardPart(local, kind);
    // The guild shows while the shown plate base is 2, the one that carries it.
    const std::string guild = parts[kCardKindPlateBase] == kGuildPlateBase ? GuildText(local) : "";
    board.layoutKind = kValueLayout;
    // The text pointers need to last only for this call, because the board copies the characters
    // into its own arrays.
    CustomizeMenu_SetBoardFromProfile(board, parts[0], parts[1], parts[2], parts[3], local.displayName,
                                      title ? PlayerResult_GetTitle(local).c_str() : "",
                                      PlayerResult_GetComment(local).c_str(), guild.c_str(),
                                      PlayerResult_Won(local, kTotalsRow, kPlayerResultPlayable));
    FillRows(board, local);
}

void CustomizeMenu_RefreshBoard(CPlayerBoard& board, int32_t part, int32_t id, bool title) {
    // The textures belong to the parts shown so far, so they are released before the ids change.
    board.ReleaseTextures(true);
    CustomizeMenu_FillBoard(board, part, id, title);
    board.IsReady(false);
}

void CustomizeMenu_DrawBoard(CPlayerBoard& board, int32_t x, int32_t y, int32_t layer) {
    board.posX = x;
    board.posY = y;
    board.layer = layer;
    board.alpha = 255;
    board.Draw();
}

void CustomizeMenu_DrawText(int32_t x, int32_t y, const char* text, uint32_t colour, int32_t layer,
                            CustomizeAlign align) {
    if (!text || !*text) return;
    const DxTexHandle marks = SysGlyph_GetTexture();
    switch (align) {
    case CustomizeAlign::Left: SysText_DrawTaggedAligned(x, y, text, marks, colour, layer, false, -1, -1, -1); break;
    case CustomizeAlign::Centre: SysText_DrawTaggedCentred(x, y, text, marks, colour, layer, false, -1, -1, -1); break;
    case CustomizeAlign::Right: SysText_DrawTaggedRight(x, y, text, marks, colour, layer, false, -1, -1, -1); break;
    }
}

// x is the right edge of the text, so the unit stays in place as the number grows.
void CustomizeMenu_DrawPoints(int32_t x, int32_t y, uint32_t value, uint32_t colour, int32_t layer) {
    char number[32];
    FormatNumberWithCommas(value, number, sizeof number);
    char text[48];
    std::snprintf(text, sizeof text, "%s IP", number);
    CustomizeMenu_DrawText(x, y, text, colour, layer, CustomizeAlign::Right);
}

void CustomizeMenu_DrawBalance(uint32_t colour, int32_t layer) {
    CustomizeMenu_DrawPoints(kBalanceX, kBalanceY, PlayerResult_GetIp(), colour, layer);
}

void CustomizeMenu_DrawKeyGuide(uint32_t colour, int32_t layer, const char* text) {
    char guide[256];
    if (!text) {
        // The button tags are arguments and not part of the format, where their percent signs
        // would be taken for conversions.
        std::snprintf(guide, sizeof guide, "%s%s %s%s %s%s", "%DPAD_V%", CustomizeTextOrEmpty(55), "%OK%",
                      CustomizeTextOrEmpty(56), "%CANCEL%", CustomizeTextOrEmpty(57));
        text = guide;
    }
    SysWin_DrawCaptionBar(kKeyGuideY, text, colour, layer);
}

// Draws a box between the given edges, with a 96 pixel band above top and a 64 pixel band below
// bottom.
void CustomizeMenu_DrawListFrame(DxTexHandle texture, uint32_t colour, int32_t left, int32_t top, int32_t right,
                                 int32_t bottom, int32_t layer) {
    if (!texture) return;
    constexpr int32_t kTopBand = 96, kBottomBand = 64, kSlice = 32, kPiece = 960;
    const int32_t width = right - left;
    const auto piece = [&](int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
        if (w > 0 && h > 0) DrawList_AddTexRect(nullptr, texture, x, y, w, h, sx, sy, sw, sh, colour, 0, layer, 1);
    };
    // A 32 pixel slice is stretched over the whole width, and the 960 pixel piece then covers the
    // right end at its own size.
    piece(left, top - kTopBand, width, kTopBand, 0, 544, kSlice, kTopBand);
    piece(right - kPiece, top - kTopBand, kPiece, kTopBand, 64, 544, kPiece, kTopBand);
    piece(left, top, width, bottom - top, 0, 640, 1024, 32);
    piece(left, bottom, kPiece, kBottomBand, 0, 672, kPiece, kBottomBand);
    // Fills what the 960 pixel piece leaves: 192 pixels at a width of 1152, and nothing at 960 or
    // less, where piece skips it.
    piece(left + kPiece, bottom, width - kPiece, kBottomBand, 992, 672, kSlice, kBottomBand);
}

CSceneMessageDlg& CustomizeMenu_Dialog() {
    static CSceneMessageDlg dialog;
    return dialog;
}

bool CustomizeMenu_DialogOpen() { return g_dialogOpen; }

void CustomizeMenu_OpenDialog(int32_t buttons, std::initializer_list<const char*> lines, const char* keyGuide) {
    CSceneMessageDlg& dialog = CustomizeMenu_Dialog();
    // Clears what the previous use left, such as its message lines, before the new ones are added.
    dialog.Reset();
    dialog.SetButtons(buttons, kDlgResultDeclined);
    for (const char* line : lines) dialog.AddMessageLine(line);
    dialog.SetKeyGuide(keyGuide);
    dialog.SetInputPlayer(1, 0);
    dialog.Open();
    g_dialogOpen = true;
}

// Returns true on the step that finds the dialog finished. It does not reset the dialog, so the
// caller can still read the result from CustomizeMenu_Dialog.
bool CustomizeMenu_StepDialog() {
    CSceneMessageDlg& dialog = CustomizeMenu_Dialog();
    dialog.Update();
    if (!dialog.finished) return false;
    g_dialogOpen = false;
    return true;
}

// Closes an open dialog without waiting for an answer, for a screen that ends while one is up.
void CustomizeMenu_DismissDialog() {
    if (!g_dialogOpen) return;
    CSceneMessageDlg& dialog = CustomizeMenu_Dialog();
    dialog.Close(1);
    dialog.Reset();
    g_dialogOpen = false;
}

// What the single-player menu shows: the animations the loader's pattern
// files give (background, icons, cursors, the name line, the portraits), the
// six mode rows and the records panel's fades, and their drawing order.
#include <algorithm>
#include <cstdio>

#include "battle/records/chara_table.h"
#include "gfx/draw_list.h"
#include "menu/single/single_menu.h"
#include "scene/sys_window.h"
#include "sprite/pani_anime_build.h"
#include "sprite/pat_file.h"
#include "systext/tagged_text.h"

namespace {
// Origin for the full-screen pieces and for the layout's icon positions, which are offsets from
// it.
constexpr int32_t kVisCentreX = 640;
constexpr int32_t kVisCentreY = 360;
constexpr int32_t kVisIconFrame = 5;
constexpr int32_t kVisIconInFrame = 3;
constexpr int32_t kVisIconLayer = 18;
constexpr int32_t kVisCursorLayer = 19;
constexpr int32_t kVisPortraitLayer = 15;
// The plates use this layer, the cursor band the next one and the labels the one after.
constexpr int32_t kVisRowLayer = 21;
constexpr int32_t kVisEffectLayer = 16;
constexpr int32_t kVisRowX = 20;
constexpr int32_t kVisRowY = 152;
constexpr int32_t kVisRowStep = 48;
constexpr int32_t kVisRowWidth = 480;
constexpr int32_t kVisRowHeight = 40;
// A full fade takes 11 frames: ten steps reach 250 and the clamp supplies the rest.
constexpr int32_t kVisFadeStep = 25;
// The panel leaves faster than it comes: 255 / 51 is exactly 5 frames.
constexpr int32_t kVisPanelOutStep = 51;
constexpr int32_t kVisNameY = 640;
constexpr int32_t kVisNameGridX = 210;
constexpr int32_t kVisNameModeX = 680;

// Moves a pattern from the loader into the animation data. The file bytes are gone afterwards, so
// whether a file was read has to be noted before this call.
void VisAdopt(CPaniData& data, FileText& text) {
    if (text.Data())
        data.Adopt(PAniData_ParseMemory(reinterpret_cast<const uint8_t*>(text.Data()), text.Size(), true));
    text.Free();
}

// Null when the animation cannot be created, so callers add frames only behind a test and a
// missing piece is simply not shown.
CPaniData_Anime* VisMake(CPaniData_AnimeManager& list, CPaniData& data, const char* name, int32_t layer, int32_t x,
                      int32_t y) {
    CPaniData_Anime* anime = PaniAnime_CreateNamed(&list, &data, name, 16);
    if (!anime) return nullptr;
    anime->priority = layer;
    anime->offsetX = x;
    anime->offsetY = y;
    anime->visible = 1;
    return anime;
}

// A format that numbers frames of a named piece: "<name>_%03d".
void VisIconFormat(char* out, size_t size, const char* name, bool hidden) {
    // The doubled percent sign survives this pass: "abc" becomes "abc_%03d", or "abc_%03dh" when
    // hidden, and the picture number is filled in later.
    std::snprintf(out, size, hidden ? "%s_%%03dh" : "%s_%%03d", name);
}

void VisBuildBack(CSingleMenuCS& m) {
    SingleMenuVisuals& v = m.visuals;
    if (CPaniData_Anime* bg = VisMake(v.back, v.gridData, "Single_Bg", 10, kVisCentreX, kVisCentreY)) {
        // The numbers are first picture, count and frames for each: csel_bg100 to csel_bg111, 300
        // frames apiece, then the jump starts over.
        PaniAnime_AddNumberedFrames("csel_bg%03d", bg, 100, 12, 300);
        bg->AddJumpToIndex(0);
    }
    if (CPaniData_Anime* building = VisMake(v.back, v.gridData, "Single_Buiding", 11, kVisCentreX, kVisCentreY))
        PaniAnime_AddNumberedFrames("csel_building%03d", building, 10, 1, 60);
    if (CPaniData_Anime* effect = VisMake(v.back, v.menuData, "Single_BgEffect", 12, kVisCentreX, kVisCentreY)) {
        PaniAnime_AddNumberedFrames("sp_bgef%03d", effect, 0, 6, 4);
        effect->AddJumpToIndex(0);
    }
    if (CPaniData_Anime* dust = VisMake(v.back, v.menuData, "Single_Dust", 14, kVisCentreX, kVisCentreY)) {
        PaniAnime_AddNumberedFrames("sp_dust%03d", dust, 0, 12, 60);
        dust->AddJumpToIndex(0);
    }
    // The records panel's ground, faded with the panel.
    if (CPaniData_Anime* info = VisMake(v.back, v.menuData, "Single_Info", 23, kVisCentreX, kVisCentreY)) {
        PaniAnime_AddNumberedFrames("sp_info%03d", info, 0, 1, 60);
        info->AddEndTag(1);
        // Alpha is the top byte, so the panel's ground starts transparent and StepVisuals raises
        // it with panelAlpha.
        info->colour = 0x00FFFFFFu;
    }
    if (CPaniData_Anime* line = VisMake(v.back, v.menuData, "Single_Line", 17, kVisCentreX, kVisCentreY)) {
        PaniAnime_AddNumberedFrames("sp_name_line%03d", line, 0, 6, 4);
        line->AddEndTag(1);
        // The line and the portraits carry the same three labels, because SingleMenu_PlayPortrait
        // sends both to one name. Each section closes with an end tag so that play does not run on
        // into the next.
        line->AddLabel("ChangeModeSelect");
        // The 36 frames match kGridOpenWait, so the line starts to change about when the rows
        // appear.
        PaniAnime_AddNumberedFrames("sp_name_line%03d", line, 100, 1, 36);
        PaniAnime_AddNumberedFrames("sp_name_line%03d", line, 100, 4, 4);
        line->AddEndTag(1);
        line->AddLabel("ChangeCharaSelect");
        PaniAnime_AddNumberedFrames("sp_name_line%03d", line, 200, 4, 4);
        line->AddEndTag(1);
        line->AddLabel("End");
        // Picture 103 is the last one of the change to the mode list, so a restored menu shows the
        // finished pose without playing the change.
        PaniAnime_AddNumberedFrames("sp_name_line%03d", line, 103, 1, 4);
        line->AddEndTag(1);
    }
}

// Needs portraitLoaded and the adopted portrait data. The layout index is also the character
// number and forms the animation names by which the cursors are looked up later.
void VisBuildIcons(CSingleMenuCS& m) {
    SingleMenuVisuals& v = m.visuals;
    const IconLayoutList& layout = m.loader.load.layout;
    v.introLength = 0;
    for (size_t i = 0; i < layout.size(); ++i) {
        const IconLayoutEntry& entry = layout[i];
        const int32_t x = entry.x + kVisCentreX, y = entry.y + kVisCentreY;
        char name[48], format[64];
        std::snprintf(name, sizeof name, "CharaIcon_%zu", i);
        VisIconFormat(format, sizeof format, entry.icon, !BtlCharaTbl_IsSelectable(int32_t(i)));
        // An entry that gives no picture count still gets one picture.
        const int32_t frames = std::max(entry.patternCount, 1);
        // A fighter's own picture file holds its icon, painted from its art;
        // the grid's pattern keeps a plain one for a fighter without one.
        const bool own = i < size_t(kSinglePortraitSlots) && v.portraitLoaded[i];
        CPaniData& iconData = own ? v.portraitData[i] : v.gridData;
        if (CPaniData_Anime* icon = VisMake(v.icons, iconData, name, kVisIconLayer, x, y)) {
            PaniAnime_AddNumberedFrames(format, icon, 0, frames, kVisIconFrame);
            icon->AddEndTag(1);
            icon->AddLabel("out");
            // Runs backwards from picture 3 at most: 6 pictures play 3, 2, 1, 0, and 2 pictures
            // play 1, 0.
            for (int32_t f = std::min(3, frames - 1); f >= 0; --f) PaniAnime_AddNumberedFrames(format, icon, f, 1, 5);
            icon->AddEndTag(0);
            icon->AddLabel("in");
            PaniAnime_AddNumberedFrames(format, icon, 0, frames, kVisIconInFrame);
            icon->AddEndTag(1);
            // The layout counts the delay in 60ths of a second, so 30 becomes 0.5.
            icon->startDelay = float(entry.delay) / 60.0f;
        }
        // The intro lasts until the slowest icon is done: a delay of 20 with 4 pictures needs 20 +
        // 4 * 5 = 40 frames. An empty layout leaves 0, so the grid does not wait.
        v.introLength = std::max(v.introLength, entry.delay + frames * kVisIconFrame);
        std::snprintf(name, sizeof name, "Single_Cursor_%zu", i);
        if (CPaniData_Anime* cursor = VisMake(v.cursors, v.gridData, name, kVisCursorLayer, x, y)) {
            cursor->AddLabel("in");
            PaniAnime_AddNumberedFrames("cursor_0_1p_%03d", cursor, 0, 2, 30);
            cursor->AddTagJump("in");
            // After the flash, picture 2 for 16 frames and then 0 and 1 for 20 each, the cursor
            // drops back into its normal loop.
            cursor->AddLabel("flash");
            PaniAnime_AddNumberedFrames("cursor_0_1p_%03d", cursor, 2, 1, 16);
            PaniAnime_AddNumberedFrames("cursor_0_1p_%03d", cursor, 0, 2, 20);
            cursor->AddTagJump("in");
            cursor->visible = 0;
        }
    }
}

// Both pieces start hidden at a provisional place: StepVisuals puts the band on the current row
// each frame, and PlayDecideEffect places the effect.
void VisBuildRows(CSingleMenuCS& m) {
    SingleMenuVisuals& v = m.visuals;
    if (CPaniData_Anime* band = VisMake(v.rows, v.menuData, "Mode_CursorBand", kVisRowLayer + 1, kVisRowX, kVisRowY)) {
        PaniAnime_AddNumberedFrames("mode_cursor%03d", band, 100, 2, 3);
        PaniAnime_AddNumberedFrames("mode_cursor%03d", band, 110, 1, 3);
        band->AddEndTag(1);
        band->visible = 0;
    }
    if (CPaniData_Anime* effect = VisMake(v.rows, v.menuData, "Cursor_Effect", kVisEffectLayer, kVisRowX, kVisRowY)) {
        PaniAnime_AddNumberedFrames("Lcursor_ketteief_%03d", effect, 0, 4, 20);
        effect->AddEndTag(0);
        effect->visible = 0;
    }
}

void VisBuildPortraits(CSingleMenuCS& m) {
    SingleMenuVisuals& v = m.visuals;
    for (int32_t chara = 0; chara < kSinglePortraitSlots; ++chara) {
        // No animation is made without a file, so looking up that portrait later gives null and
        // the fighter shows neither face nor name.
        if (!v.portraitLoaded[chara]) continue;
        char name[32], format[48];
        std::snprintf(name, sizeof name, "Sinface_%d", chara);
        if (CPaniData_Anime* face = VisMake(v.portraits, v.portraitData[chara], name, kVisPortraitLayer, kVisCentreX,
                                         kVisCentreY)) {
            std::snprintf(format, sizeof format, "face_sp%03d_%%03d", chara);
            PaniAnime_AddNumberedFrames(format, face, 0, 1, 60);
            face->AddEndTag(1);
            face->AddLabel("ChangeModeSelect");
            // Picture 0 is the grid's pose and picture 1 the mode list's; "End" shows picture 1 as
            // well.
            PaniAnime_AddNumberedFrames(format, face, 1, 1, 60);
            face->AddEndTag(1);
            face->AddLabel("ChangeCharaSelect");
            PaniAnime_AddNumberedFrames(format, face, 0, 1, 60);
            face->AddEndTag(1);
            face->AddLabel("End");
            PaniAnime_AddNumberedFrames(format, face, 1, 1, 60);
            face->AddEndTag(1);
        }
    }
}

// Plays from a label; an end tag reached before may have stopped it.
void VisPlayLabel(CPaniData_Anime* anime, const char* label) {
    // Lookups by name are passed in directly, so a piece that was not built arrives here as null.
    if (!anime) return;
    anime->stopped = 0;
    anime->GoToLabel(label);
}

void VisSetAlpha(CPaniData_Anime* anime, int32_t alpha) {
    if (anime) anime->colour = uint32_t(std::clamp(alpha, 0, 255)) << 24 | 0xFFFFFFu;
}

// The sign of the fade picks the direction and 0 holds the alpha. Only the way out has a
// selectable step.
int32_t VisFadeStep(int32_t alpha, int32_t fade, int32_t outStep) {
    if (fade > 0) return std::min(alpha + kVisFadeStep, 255);
    if (fade < 0) return std::max(alpha - outStep, 0);
    return alpha;
}

// The portrait of the cursor character: shown once the preview thread has
// seen the cursor.
int32_t VisPortraitChara(const CSingleMenuCS& m) {
    // The colour select shows no portrait from here.
    if (m.sub == kSingleColour) return -1;
    // On the grid the portrait follows the cursor; in the other sub-states it stays with the
    // chosen fighter.
    return SingleMenu_EntryChara(m, m.sub == kSingleGrid ? m.cursor : m.chara);
}

CPaniData_Anime* VisCursorPortrait(const CSingleMenuCS& m) {
    const int32_t chara = VisPortraitChara(m);
    if (chara < 0) return nullptr;
    char name[32];
    std::snprintf(name, sizeof name, "Sinface_%d", chara);
    return m.visuals.portraits.GetAnime(name);
}

void VisDrawRows(const CSingleMenuCS& m) {
    if (m.sub != kSingleModeList && m.sub != kSingleOptionPage) return;
    // Follows the phase counter directly instead of a stored alpha: frame 4 of appearing gives
    // 100.
    const int32_t alpha = m.phase == kSinglePhaseAppearing ? std::min(m.phaseFrames * kVisFadeStep, 255)
                          : m.phase == kSinglePhaseClosing ? std::max(255 - m.phaseFrames * kVisFadeStep, 0)
                                                            : 255;
    for (int32_t row = 0; row < kSingleModeRows; ++row) {
        const int32_t y = kVisRowY + kVisRowStep * row;
        const bool current = row == m.row;
        const uint32_t plate = current ? 0x00D0A040u : 0x00283850u;
        // The plate is always a little see-through: at full alpha 255 * 0xD0 / 255 gives 208. The
        // current row is shifted right by 24.
        DrawList_AddSolidRect(nullptr, kVisRowX + (current ? 24 : 0), y, kVisRowWidth, kVisRowHeight,
                              uint32_t(alpha * 0xD0 / 255) << 24 | plate, kVisRowLayer, 0);
        const char* label = SingleMenuRows_TopLabel(m.rows, row);
        if (label)
            SysText_DrawTaggedScaled(kVisRowX + 40 + (current ? 24 : 0), y + 4, label, SysGlyph_GetTexture(),
                                     uint32_t(alpha) << 24 | (current || SingleMenu_RowLeads(row) ? 0xFFFFFFu : 0x909090u),
                                     kVisRowLayer + 2, false, 100, 100, -1);
    }
}
}  // namespace

// Runs on the game thread once the loader is joined, since it empties the loader's files. The
// patterns must be adopted before the build steps, which create their animations from them.
void SingleMenu_BuildVisuals(CSingleMenuCS& m) {
    SingleMenuLoad& load = m.loader.load;
    SingleMenuVisuals& v = m.visuals;
    VisAdopt(v.gridData, load.gridPattern);
    VisAdopt(v.menuData, load.menuPattern);
    for (int32_t chara = 0; chara < kSinglePortraitSlots; ++chara) {
        // Read before VisAdopt frees the text; afterwards every slot would look empty.
        v.portraitLoaded[chara] = load.portraitPatterns[chara].Data() != nullptr;
        VisAdopt(v.portraitData[chara], load.portraitPatterns[chara]);
    }
    VisBuildBack(m);
    VisBuildIcons(m);
    VisBuildRows(m);
    VisBuildPortraits(m);
    // Brings a remembered cursor into the layout and hands it to the preview thread. The inner max
    // keeps the upper bound at 0 for an empty layout, since clamp needs bounds in order.
    SingleMenu_SetCursor(m, std::clamp(m.cursor, 0, std::max(int32_t(load.layout.size()) - 1, 0)));
}

void SingleMenu_ShowCursor(CSingleMenuCS& m, int32_t entry, bool shown) {
    char name[32];
    std::snprintf(name, sizeof name, "Single_Cursor_%d", entry);
    CPaniData_Anime* cursor = m.visuals.cursors.GetAnime(name);
    // Leaves a cursor that is already in the wanted state alone; otherwise StepGrid's call on each
    // frame would restart its animation.
    if (!cursor || cursor->visible == int32_t(shown)) return;
    cursor->visible = shown ? 1 : 0;
    if (shown) VisPlayLabel(cursor, "in");
}

// A label restarts each icon from there. Without one the icons play on and the cursor flashes, and
// hiding the icons hides all cursors too.
void SingleMenu_PlayIcons(CSingleMenuCS& m, const char* label, bool visible) {
    for (auto& icon : m.visuals.icons.animations) {
        icon->visible = visible ? 1 : 0;
        if (label) VisPlayLabel(icon.get(), label);
    }
    if (!visible)
        for (auto& cursor : m.visuals.cursors.animations) cursor->visible = 0;
    else if (!label) {
        char name[32];
        std::snprintf(name, sizeof name, "Single_Cursor_%d", m.cursor);
        VisPlayLabel(m.visuals.cursors.GetAnime(name), "flash");
    }
}

void SingleMenu_PlayPortrait(CSingleMenuCS& m, const char* label) {
    for (auto& face : m.visuals.portraits.animations) {
        // Hidden even without a label; StepVisuals alone turns the right face on again.
        face->visible = 0;
        if (label) VisPlayLabel(face.get(), label);
    }
    VisPlayLabel(m.visuals.back.GetAnime("Single_Line"), label ? label : "ChangeCharaSelect");
}

void SingleMenu_PlayDecideEffect(CSingleMenuCS& m) {
    CPaniData_Anime* effect = m.visuals.rows.GetAnime("Cursor_Effect");
    if (!effect) return;
    // Aims at the middle of the row: for row 2, y is 152 + 96 + 20 = 268.
    effect->offsetY = kVisRowY + kVisRowStep * m.row + kVisRowHeight / 2;
    effect->offsetX = kVisRowX + kVisRowWidth / 2;
    effect->visible = 1;
    effect->stopped = 0;
    // Rewinds the effect, which has run to its end after an earlier decide.
    effect->SetTagIndex(0);
}

void SingleMenu_StepVisuals(CSingleMenuCS& m) {
    SingleMenuVisuals& v = m.visuals;
    if (v.introFrames < v.introLength) ++v.introFrames;
    m.gridAlpha = VisFadeStep(m.gridAlpha, m.gridFade, kVisFadeStep);
    // Tested after the step: a fade-out starting at 255 is already at 230 here. Tested before it,
    // a new fade would be cancelled at once.
    if (m.gridAlpha == 0 || m.gridAlpha == 255) m.gridFade = 0;
    m.panelAlpha = VisFadeStep(m.panelAlpha, m.panelFade, kVisPanelOutStep);
    if (CPaniData_Anime* info = v.back.GetAnime("Single_Info")) {
        VisSetAlpha(info, m.panelAlpha);
        // Drawn from the count before it drops, so the panel stands 40, 32, 24, 16, 8 and then 0
        // pixels to the right.
        info->offsetX = kVisCentreX + m.panelSlide * kSinglePanelSlideStep;
    }
    if (m.panelSlide > 0) --m.panelSlide;
    for (auto& icon : v.icons.animations) VisSetAlpha(icon.get(), m.gridAlpha);
    for (auto& cursor : v.cursors.animations) VisSetAlpha(cursor.get(), m.gridAlpha);
    if (CPaniData_Anime* band = v.rows.GetAnime("Mode_CursorBand")) {
        band->visible = m.sub == kSingleModeList && m.phase == kSinglePhaseIdle;
        band->offsetY = kVisRowY + kVisRowStep * m.row + kVisRowHeight / 2;
        // The 24 is the same shift VisDrawRows gives the current row's plate.
        band->offsetX = kVisRowX + kVisRowWidth / 2 + 24;
    }
    v.back.Update();
    v.icons.Update();
    v.cursors.Update();
    v.rows.Update();
    // Until the preview thread has seen the cursor the faces stay as PlayPortrait left them,
    // hidden, and their animation stands still.
    if (m.shared.cursorSettled.load(std::memory_order_acquire)) {
        // Only the fighter under the cursor stands there: the one it left
        // goes at once.
        const CPaniData_Anime* current = VisCursorPortrait(m);
        // A null current matches no face, so all of them are hidden.
        for (auto& face : v.portraits.animations) face->visible = face.get() == current ? 1 : 0;
        v.portraits.Update();
    }
}

void SingleMenu_DrawVisuals(CSingleMenuCS& m) {
    SingleMenuVisuals& v = m.visuals;
    v.back.Draw();
    v.icons.Draw();
    v.cursors.Draw();
    v.rows.Draw();
    if (m.shared.cursorSettled.load(std::memory_order_acquire)) {
        // The name depends on the portrait as well, which also means the character number used
        // below is valid.
        if (VisCursorPortrait(m)) {
            v.portraits.Draw();
            // The name under the portrait: left of the grid, in the middle
            // beside the mode list.
            const int32_t nameX = m.sub == kSingleGrid ? kVisNameGridX : kVisNameModeX;
            if (const char* name = BtlCharaTbl_GetDisplayName(VisPortraitChara(m)))
                SysText_DrawTaggedCentred(nameX, kVisNameY, name, SysGlyph_GetTexture(), 0xFFFFFFFFu,
                                          kVisPortraitLayer + 1, false, 100, 100, -1);
        }
    }
    // Draws nothing unless the mode list or an option page is up, so the rows stay visible behind
    // the page.
    VisDrawRows(m);
}

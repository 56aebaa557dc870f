// What every sub-menu of the customize scene is built on: the sub-menu base
// the scene drives, the kinds a sub-menu switches to, and the kit they all
// share (the screen's pattern files and the named animations made from
// them, pictures, the player card filled from the local profile, the IP
// balance, the key guide, the one message dialog, the menu sounds).
//
// The contract of a sub-menu (the scene driver, customize_scene.h, holds
// it): Load runs on the sub-menu's loader thread and only reads files,
// decodes pictures and fills cards, then sets `loaded`; the driver then
// calls Finish on the game thread, where the decoded pictures and the
// pattern pages become textures and the animations are built; Step and
// Update run once a frame from the fade-in on (Update only once it ended)
// and Draw queues the screen. Update answers kCustomizeStay or the kind to
// switch to. A sub-menu whose Load keeps streaming returns from it once it
// sees `closing`, which the driver sets from the start of the fade-out.
#pragma once
#include <atomic>
#include <cstdint>
#include <initializer_list>

#include "files/file_text.h"
#include "gfx/dx_texture.h"
#include "gfx/image_pixels.h"
#include "sprite/pani_anime.h"

class CPlayerBoard;
class CSceneMessageDlg;

enum CustomizeMenuKind : int32_t {
    kCustomizeTop = 0,
    kCustomizeCardParts = 1,
    kCustomizeFrames = 2,
    kCustomizePanels = 3,
    kCustomizeCharas = 4,
    kCustomizePlateBases = 5,
    kCustomizeCardTexts = 6,
    kCustomizeInfoItems = 7,
    kCustomizeTitleWords = 8,
    kCustomizeDefaultColourCharas = 9,
    kCustomizeColourList = 10,
    kCustomizeCustomColours = 11,
    kCustomizeMenuCharacter = 12,
    kCustomizeLeave = 13,
};
constexpr int32_t kCustomizeStay = -1;

// "normal_se" elements.
enum CustomizeCue : int32_t {
    kCustomizeCueBack = 143,
    kCustomizeCueMove = 150,
    kCustomizeCueDecide = 156,
};
void Customize_Cue(int32_t cue);

// Pad buttons the menus read beyond decide and cancel (U, I, L, O and
// Return on the keyboard).
enum CustomizeButton : int32_t {
    kCustomizeButtonBuyAll = 0,
    kCustomizeButtonOwnedOnly = 1,
    kCustomizeButtonNextTab = 4,
    kCustomizeButtonPreviousTab = 5,
    kCustomizeButtonStart = 8,
};

class CCustomizeMenuBase {
public:
    CCustomizeMenuBase() = default;
    virtual ~CCustomizeMenuBase() = default;
    CCustomizeMenuBase(const CCustomizeMenuBase&) = delete;
    CCustomizeMenuBase& operator=(const CCustomizeMenuBase&) = delete;

    virtual void Load() = 0;
    virtual void Finish() {}
    virtual int32_t Update() = 0;
    virtual void Draw(uint32_t colour, int32_t layer) = 0;
    virtual void Step() {}

    // Written by the loader as its last word, read by the game thread.
    std::atomic<uint8_t> loaded{0};
    // Written by the game thread, read by a streaming loader.
    std::atomic<uint8_t> closing{0};
};

// A cursor's glide to a new place: five steps (or as many as asked), each
// that share of the way, the last landing exactly.
constexpr int32_t kCustomizeSlideSteps = 5;
struct CustomizeSlide {
    void Place(int32_t x, int32_t y);
    void Start(int32_t x, int32_t y, int32_t steps = kCustomizeSlideSteps);
    void Advance();
    bool Moving() const { return stepsLeft > 0; }

    int32_t x = 0, y = 0;
    int32_t targetX = 0, targetY = 0;
    int32_t stepX = 0, stepY = 0;
    int32_t stepsLeft = 0;
};

// A list view's scroll: the band (relative to the view) the cursor's cell
// stays in. The view glides over `frames` until the cell lies inside it; a
// cell of the list's first column or first row takes the view back to 0
// across or down.
struct CustomizeScrollBand {
    int32_t left = 0, right = 0, top = 0, bottom = 0;
};
void CustomizeView_Follow(CustomizeSlide& view, int32_t cellX, int32_t cellY, bool firstColumn, bool firstRow,
                          const CustomizeScrollBand& band, int32_t frames);

// A picture the loader decodes and the game thread makes a texture of.
struct CustomizePicture {
    CustomizePicture() = default;
    ~CustomizePicture() { Release(); }
    CustomizePicture(const CustomizePicture&) = delete;
    CustomizePicture& operator=(const CustomizePicture&) = delete;
    void Decode(const char* path);
    void Make();
    void Release();

    ImagePixels pixels;
    DxTexHandle texture = nullptr;
};

// A pattern file with its animations: read on the loader, its pages made on
// the game thread (Adopt), animations built on it after that.
struct CustomizePatterns {
    void Read(const char* path);
    void Adopt();
    void Release();

    FileText file;
    CPaniData data;
    CPaniData_AnimeManager anims;
};
constexpr const char* kCustomizeScreenPatterns = "./grpdat/Customize/customize00.pat";
constexpr const char* kCustomizeCursorPatterns = "./grpdat/System/cursor_ef00.pat";
constexpr int32_t kCustomizeCentreX = 640;
constexpr int32_t kCustomizeCentreY = 360;

// An empty animation placed and shown, for frames of the caller's own.
CPaniData_Anime* CustomizeAnim_New(CustomizePatterns& patterns, const char* name, int32_t reserve, int32_t priority,
                                   int32_t x = kCustomizeCentreX, int32_t y = kCustomizeCentreY);
// A piece of one frame that stays shown (an end tag after it).
CPaniData_Anime* CustomizeAnim_Still(CustomizePatterns& patterns, const char* name, const char* frame, int32_t priority,
                                     int32_t x = kCustomizeCentreX, int32_t y = kCustomizeCentreY);
// Frames format(first ...) of `duration` 60ths each, looping.
CPaniData_Anime* CustomizeAnim_Loop(CustomizePatterns& patterns, const char* name, const char* format, int32_t first,
                                    int32_t count, int32_t duration, int32_t priority, int32_t x = kCustomizeCentreX,
                                    int32_t y = kCustomizeCentreY);
// A list cursor over an active and an inactive frame set ("Lcursor384_ac_%03d"
// and "..._na_%03d"): "NO_SELECT" (frame 0), "START" (0-3), "WAIT" (100-103,
// looping), "END" (200-203, then it stops), "SUB_START" (the inactive 0-3,
// then its 100) and "SUB_END" (the inactive 200-203, then "WAIT").
CPaniData_Anime* CustomizeAnim_Cursor(CustomizePatterns& patterns, const char* name, const char* active,
                                      const char* inactive, int32_t priority, int32_t x, int32_t y);
// Restarts the animation at a label, shown.
void CustomizeAnim_Play(CPaniData_Anime* anime, const char* label);
void CustomizeAnim_Place(CPaniData_Anime* anime, int32_t x, int32_t y);
void CustomizeAnim_Show(CPaniData_Anime* anime, bool shown);

// The card as the local player's profile has it (layout 1, its name, title,
// comment, total of wins and, while the plate base is 2, its guild), with
// one part (flow/customize_unlock.h numbering) shown as `id` instead, and
// the title left out when asked.
constexpr int32_t kCustomizeNoPart = -1;
void CustomizeMenu_FillBoard(CPlayerBoard& board, int32_t part = kCustomizeNoPart, int32_t id = 0, bool title = true);
// Release, fill and resolve the pictures again (the shown part changed).
void CustomizeMenu_RefreshBoard(CPlayerBoard& board, int32_t part, int32_t id, bool title = true);
// Fills a card's content for drawing; texts are copied only when given;
// score and match count -1 (no lines).
void CustomizeMenu_SetBoardFromProfile(CPlayerBoard& board, int32_t frame, int32_t panel, int32_t chara, int32_t base,
                                       const char* name, const char* title, const char* comment, const char* guild,
                                       int32_t wins);
void CustomizeMenu_DrawBoard(CPlayerBoard& board, int32_t x, int32_t y, int32_t layer);

// Text in the system font, tags shown as marks: left-aligned at x, centred
// on x, or ending at x.
enum class CustomizeAlign { Left, Centre, Right };
void CustomizeMenu_DrawText(int32_t x, int32_t y, const char* text, uint32_t colour, int32_t layer,
                            CustomizeAlign align = CustomizeAlign::Left);
// "%s IP" with thousands separators, ending at x.
void CustomizeMenu_DrawPoints(int32_t x, int32_t y, uint32_t value, uint32_t colour, int32_t layer);
// The balance at its place on every screen (x 1208, y 47).
void CustomizeMenu_DrawBalance(uint32_t colour, int32_t layer);
// The key-guide band at the bottom with the text; the plain guide (select,
// decide, back from text rows 55-57) when none is given.
void CustomizeMenu_DrawKeyGuide(uint32_t colour, int32_t layer, const char* text = nullptr);
// The standard list frame over an area, from the navigation picture.
void CustomizeMenu_DrawListFrame(DxTexHandle texture, uint32_t colour, int32_t left, int32_t top, int32_t right,
                                 int32_t bottom, int32_t layer);

// The scene's one message dialog.
CSceneMessageDlg& CustomizeMenu_Dialog();
bool CustomizeMenu_DialogOpen();
// Opens it for every pad with the buttons (kDlgButtonsYesNo, starting on
// "no", or kDlgButtonsOk), one line per text (null: an empty line) and the
// key guide (null: the dialog's own).
void CustomizeMenu_OpenDialog(int32_t buttons, std::initializer_list<const char*> lines, const char* keyGuide = nullptr);
// Steps the open dialog; true in the frame it closed (its result is then
// in the dialog: kDlgResultAccepted for yes).
bool CustomizeMenu_StepDialog();
// Closes it at once as declined (a forced return to the title).
void CustomizeMenu_DismissDialog();
// The navigation picture the scene loaded ("customize_navi00"); null until
// then.
DxTexHandle CustomizeMenu_NavigationTexture();

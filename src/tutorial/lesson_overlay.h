// What a lesson battle shows over the fight: the lesson's header, the step
// list with the state of each step, the input history, the message dialog,
// the game-speed note and the caption bar of shortcuts (CTutorialManager::
// Draw, every battle frame after the update). Also the lesson row that the
// lesson menu and the pause menu draw, the completion mark, and the hint
// panel that the pause menu opens.
#pragma once
#include <cstdint>

#include "tutorial/lesson_hints.h"
#include "tutorial/tutorial_manager.h"

// TutorialLesson_DrawRow's flags.
enum LessonRowFlag : int32_t {
    kLessonRowShadow = 1,
    kLessonRowNoFilterIcon = 2,
    kLessonRowNoNumber = 4,
    kLessonRowNoItemIcons = 8,
    kLessonRowNoMark = 16,
    kLessonRowUnpadded = 32,
};

struct LessonRowSize {
    int32_t width = 0;
    int32_t height = 0;
};

// One lesson's row (number prefix, title, icons, record mark); colour alpha
// 0 only measures.
LessonRowSize TutorialLesson_DrawRow(const CTutorialChara& set, int32_t lesson, int32_t x, int32_t y, uint32_t colour,
                                     int32_t layer, int32_t flags);
// "%d-%d:" (padded " %2d-%d:" / "%2d-%d:"): the lesson's category number
// among the menu entries and its place in the category, both from 1.
std::string TutorialLesson_NumberText(const CTutorialChara& set, int32_t lesson, bool padded);
void TutorialLesson_DrawSteps(const CTutorialInfo_Item& lesson, const LessonStepTable* steps, uint32_t current,
                              int32_t top);
// The completion mark: kind 10 in a green tint, any other kind plain;
// colour 0 draws nothing.
void Tutorial_DrawMark(int32_t kind, int32_t x, int32_t y, uint32_t colour, int32_t layer);
// The colour a mark of that kind is drawn in.
uint32_t Tutorial_MarkColour(int32_t kind, uint32_t colour);

// The step bubble's style: 1 the current step of an ordered lesson, 2 done,
// 3 the mark of the last rewind, 0 open.
int32_t TutorialLesson_StepStyle(const CTutorialInfo_Item& lesson, const LessonStepTable* steps, uint32_t step,
                                 uint32_t current);

// The hint panel: fades in over 10 frames, closes on decide, the sub button
// or cancel once fully open, fades out again.
enum LessonPanelState : int32_t {
    kLessonPanelWaiting = 0,
    kLessonPanelFadeIn = 1,
    kLessonPanelFadeOut = 2,
    kLessonPanelShown = 3,
};
struct LessonPanel {
    int32_t openRequest = 0;
    int32_t done = 0;
    int32_t layer = 0;
    int32_t state = kLessonPanelWaiting;
    int32_t frames = 0;
    int32_t cover = 10000;
    int32_t reserved[2] = {-1, -1};
    const CTutorialHint_Element* hint = nullptr;
};
extern LessonPanel g_LessonPanel;
void LessonPanel_Open(int32_t layer);
// 1 once the panel has closed.
int32_t LessonPanel_Step();
void LessonPanel_Draw();
void LessonPanel_Close();
void LessonPanel_Clear();

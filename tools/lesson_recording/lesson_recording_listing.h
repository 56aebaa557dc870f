// The text listing a lesson recording is written from, one entry a line
// ('#' starts a comment):
//   track N                      the words that follow go to track N (0-7)
//   DIRECTION BUTTONS FRAMES     the input held for FRAMES frames: the stick
//                                direction as on a number pad (5 neutral,
//                                6 forward) and the button bits in hex
// Words before the first "track" line go to track 0.
#pragma once
#include <string>

#include "tutorial/lesson_recording.h"

// False, with the line and what is wrong in problem, for a listing that is
// not one; data then holds the lines before it.
bool LessonListing_Read(const std::string& text, TutorialDummyData& data, std::string& problem);

// What a decided fight means for a single-play run, once the winner demo
// (scene 12) has shown the result. A won fight is booked on the player
// side's record and the run goes on to its next entry through the arcade
// menu (scene 6); the course's last entry won marks the run cleared and
// goes to the cleared run's win demo (scene 9), which ends in game clear. A
// lost fight (or a draw) runs the continue countdown inside scene 12: a
// continue counts on the record and plays the same entry again through the
// arcade menu; a count that runs out ends in game over (scene 18). A run
// nobody plays continues by itself.
//
// Every way out releases the fight's battle data; the VS screen loads the
// next fight's.
#pragma once
#include <cstdint>

// Frames a run without a human side waits in the countdown before it
// continues.
constexpr int32_t kArcadeAutoContinueFrames = 90;

// Single play with a course entry, outside an attract battle.
bool ArcadeResult_InRun();

enum ArcadeResultKind : int32_t {
    kArcadeResultNext = 0,     // won; the next entry follows
    kArcadeResultCleared = 1,  // won the last entry
    kArcadeResultLost = 2,     // lost or drawn; the countdown follows
};
// Books the fight with `winner` (-1 a draw) for the player side, and for a
// win enters the next scene. What followed.
int32_t ArcadeResult_Book(int32_t winner);

// The continue countdown of a lost fight, run by the winner demo.
class CArcadeContinue {
public:
    // The continue script with the player's voices, and the credit's count.
    void Start();
    // One frame; true once the scene was left.
    bool Step();
    void Draw() const;
    // The script finished (the scene was left some other way).
    void Release();

    int32_t frame = 0;
    bool running = false;
};

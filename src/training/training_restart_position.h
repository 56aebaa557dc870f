// Where training's fighters stand when its round starts: the restart
// position the training menu applied last (RESTART, or the quick restart
// keys) becomes a round-start arrangement of the battle's placement codes,
// and the fighters are put there once the round is set up.
#pragma once
#include <cstdint>

// The battle's placement code of an applied restart position: 1 and 2 the
// left and right corner, 3 and 4 the same with the sides exchanged, 5 the
// sides exchanged at the centre, 6 far apart, 7 far apart with the sides
// exchanged, 10 the saved training state; anything else the usual start.
int32_t TrainingRestart_PlaceCode(int32_t position);

// Places both sides' fighters by the applied restart position and lets the
// camera take the new framing at once. A corner puts one fighter against
// the wall, facing out of it, and the other in front of it at the usual
// start distance: with the corner codes the fighter of the side nearer that
// wall, with their exchanged codes the other one. The saved-state position
// asks for the state to be loaded when one is stored, and otherwise leaves
// the usual start.
void TrainingRestart_PlaceFighters();

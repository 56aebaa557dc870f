// Collision boxes worked out from where a pose puts the limbs, so that the
// boxes follow the art. Boxes are in pixels from the foot point, x to the
// front and y down, as the frame words write them.
//
// The bones are told apart by how their names begin: "head" and "neck" for
// the head; "torso", "hips" and "arm" (upper arms) for the body; "fore" and
// "hand" for the lower arms; "thigh", "shin", "foot" and "leg" for the legs.
// Other bones (hair, coat tails) are left out of body and hurt boxes.
#pragma once
#include <string>
#include <vector>

#include "figure_pose.h"

struct FigureBox {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The push box: across the hips, torso and thighs, from the top of the
// torso to the figure's lowest point. False when the figure has no bone
// named for those.
bool FigureBoxes_Body(const Figure& figure, const std::vector<FigureBoneFrame>& frames, FigureBox* out);
// Hurt boxes for the head, the body with the upper arms, the lower arms and
// the legs; a box lying mostly inside another joins it, so at most four.
std::vector<FigureBox> FigureBoxes_Hurt(const Figure& figure, const std::vector<FigureBoneFrame>& frames);
// Around the bone and every bone hanging from it, a few pixels larger.
FigureBox FigureBoxes_Attack(const Figure& figure, const std::vector<FigureBoneFrame>& frames, int bone);

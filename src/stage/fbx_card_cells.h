// A stage's cards (meshes of one picture shown once across one flat quad)
// cut into the cells of their picture that show anything, so that the wide
// transparent stretches of a layer (the sky above a wall, the gaps between
// props) are not drawn. Every scene draw tests alpha, so a pixel of a left
// out cell was discarded before: the picture stays the same.
#pragma once

#include "gfx/image_coverage.h"
#include "stage/fbx_scene.h"

// Cuts the mesh when it is such a card: 4 vertices, one group of two
// triangles over them, texture coordinates spanning an upright rectangle
// inside the picture, corners forming a parallelogram with one colour and
// one normal. The cells' corners are points of the card's own plane and
// their triangles turn the way the card's did (culling keeps them alike).
// The mesh's device buffers are released, to be made again from the cut.
// False, leaving the mesh as it is, for any other mesh or when every cell
// shows something.
bool FbxExpCard_KeepShownCells(CFbxExp_Mesh& mesh, const ImageCoverage& coverage);

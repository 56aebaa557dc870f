// The readable description that talvorin-scene turns into a converted 3D
// scene file (stage/fbx_scene_file.h). One statement per line; '#' starts a
// comment. Lengths are in scene units, angles in degrees, colours and
// material values as reals 0..1.
//
//   texture <name> <file>
//       a texture of the scene; file is its name in the scene file, looked
//       up beside the scene without its extension
//   material <name> [texture <texture>] [diffuse r g b a] [ambient r g b a]
//       [specular r g b a] [emissive r g b a] [power p]
//       diffuse defaults to 1 1 1 1; no texture: drawn untextured
//   node <name> [parent <node>]
//   mesh <name> [parent <node>] [blend alpha|add]
//       a plain node or a mesh node below parent (default: the root, node
//       0, which the scene always has and which is never drawn)
//   plane <width> <depth> <options>      a floor in x and z, facing up (+y)
//   box <width> <height> <depth> <options>
//                                        a box standing on y = 0
//   quad <width> <height> <options>      an upright card in x and y facing -z
//       shapes of the last mesh; options: material <m> (required),
//       at <x> <y> <z>, colour r g b a (vertex colour, default white),
//       uv <u> <v> (how often the texture repeats, default 1 1)
//   key <x> <y> <z> [turn <degrees about y>] [scale <s>]
//       the next animation key of the last node, relative to its parent;
//       a node without keys stays where its parent is
#pragma once
#include <string>

#include "stage/fbx_scene.h"

// Parses the description into the scene (emptied first). False with
// "line N: ..." in error when the text breaks the format.
bool SceneDescription_Parse(const std::string& text, CFbxExp_Scene* out, std::string* error);

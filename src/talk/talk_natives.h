// What the talk engine binds into the scene VM's root table at wake-up, so
// talk scripts can name their files and reach the engine:
// - UseFileInSquirrel(path): reports a file the script uses through the
//   file-use hooks and answers the path;
// - TalkSqCallback: the table the engine's script callbacks hang on.
#pragma once

class CSquirrel;

void TalkNatives_Bind(CSquirrel& vm);

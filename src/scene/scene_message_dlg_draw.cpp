#include "scene/scene_message_dlg.h"

void CSceneMessageDlg::Draw(int32_t) {}

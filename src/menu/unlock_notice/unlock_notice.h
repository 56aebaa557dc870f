// The unlock notice (scene 20): after a game clear, one notice per newly
// opened secret character, each showing the message block "UnlockMes00:" of
// the character's win-message script in the win screen's fonts, revealed
// piece by piece with its line images. The scene procedure (boot) runs the
// loader and calls Setup, Draw and Release through the boot services; the
// pending slots are g_UnlockNotices.notices, which the game clear fills and
// each notice clears one of.
//
// Scripts see the announced character as
// tSceneOpenSecChar.GetStatus().OpenChar (read and write).
#pragma once
#include <cstdint>
#include <string>

#include "menu/unlock_notice/sec_char_message_texture.h"
#include "menu/unlock_notice/win_message_script.h"
#include "script/scene_script.h"

class CSquirrel;

constexpr int32_t kUnlockNoticeSearchLimit = 28;
constexpr const char* kWinMesScriptPath = "./BattleRes/win_mes/script/chr%03d/winmes.txt";
constexpr const char* kLineImagePath = "BattleRes/win_mes/cg/message_line_cg";
// Once the whole message shows it stays this many frames, or until decide.
constexpr int32_t kUnlockNoticeHoldFrames = 240;
constexpr int32_t kUnlockNoticeLayer = 10;

struct CSceneOpenSecChar_St {
    int32_t OpenChar = -1;
};
extern CSceneOpenSecChar_St g_OpenSecCharStatus;

struct UnlockNoticePending {
    int32_t useStoredChara = 0;  // 1: the stored character, no search
    int32_t storedChara = -1;
    int32_t messageLoaded = 0;
    uint8_t textureBuilt = 0;
    // Two mode values and the revealed count handed to the texture.
    int32_t reveal[3] = {};
};
extern UnlockNoticePending g_UnlockNoticePending;

struct CScene_OpenSecChar {
    SqSceneScript script;
    std::string text;
    CSecCharMessageTexture texture;
    UnlockNoticeHolder holder;
};
extern CScene_OpenSecChar g_SceneOpenSecChar;

// The character of the first pending slot, its message and both images
// read; the texture is built on the next Draw. 1.
int32_t UnlockNotice_LoadMessage();
// The character whose secret number is `secret` among the first 28 live
// entries of the character table; -1 for none (and for -1).
int32_t UnlockNotice_FindSecretChara(int32_t secret);
// Binds "tSceneOpenSecChar" with the class "CStatus" and "GetStatus".
void UnlockNotice_RegisterScript(CSquirrel& vm);

// The scene's three steps: message loaded; one frame drawn (true once the
// notice is over); everything the notice held let go.
void UnlockNotice_Setup();
bool UnlockNotice_Draw();
void UnlockNotice_Release();
// Hands the three steps to the boot's scene 20 and the script table to the
// battle VM.
void UnlockNotice_Register();

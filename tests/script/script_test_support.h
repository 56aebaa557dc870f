// Shared fixture of the script host tests: a temporary game folder that the
// file layer reads scripts from, and a print function that collects what
// the VMs print (error reports included).
#pragma once
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <string>

#include "files/disk_path.h"
#include "files/dx_file.h"
#include "files/pack_index.h"
#include "platform/os/folders.h"
#include "script/slot_readers.h"
#include "script/squirrel_host.h"
#include "sqbind/sqbind.h"
#include "support/temp_folder.h"

class ScriptHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = temp.Path();
        std::filesystem::create_directories(root / "game");
        std::filesystem::create_directories(root / "user");
        UseGameFolder(root / "game");
        Os_SetUserFolder((root / "user").string());
        printed().clear();
        g_SqDefaultPrintFunc = Capture;
    }

    static void UseGameFolder(const std::filesystem::path& folder) {
        Os_SetGameFolder(folder.string());
        PackIndex_Clear();
        for (int slot = 0; slot < kDxFileSearchSlots; ++slot) DxFile_SetSearchPath(slot, "");
        DiskPath_ForgetListings();
    }

    void WriteGameFile(const std::string& path, const std::string& bytes) {
        temp.Write(std::filesystem::path("game") / path, bytes);
        DiskPath_ForgetListings();
    }

    static std::string& printed() {
        static std::string text;
        return text;
    }

    static void Capture(HSQUIRRELVM, const SQChar* format, ...) {
        va_list args;
        va_start(args, format);
        printed() += Sq_FormatStringV(format, args);
        va_end(args);
    }

    // Runs `script` on the host and reads the root slot `slot` as an integer
    // (-999 when it was not set).
    static int32_t RunAndRead(CSquirrel& host, const std::string& script, const char* slot = "result") {
        host.LoadScriptBuffer(script.c_str(), int32_t(script.size()), "probe");
        return Sqrat_GetIntSlot(sqbind::RootTable(host.GetVM()), slot, -999);
    }

    static bool HasRootSlot(CSquirrel& host, const char* name) {
        return !sqbind::RootTable(host.GetVM()).GetSlot(name).IsNull();
    }

    TempFolder temp{"talvorin-script"};
    std::filesystem::path root;
};

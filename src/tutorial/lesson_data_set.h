// Lesson data sets: everything one collection of lessons needs at run time
// (the lesson list, the talks before and after each lesson, its recordings,
// hints and CPU scripts, and the success functions of the single-player
// modes). A set is filled in three steps: LoadFiles reads the text files
// (any thread: it only reads), Build runs them as scripts on the game thread
// (temporary VMs, and the shared scene VM for the success functions), then
// LoadDummyFiles and LoadComFiles read the per-lesson files.
//
// There are 102 sets: one per character number (0-99), the tutorial set
// (kind -1) and the single-mode set that score attack, time attack and
// survival share (kinds -2, -3, -4).
//
// Files below the root "./grpdat/tutorial/" and a kind folder:
//   root + "tutorialdefine.ini"   [data] count, data00 .. data07: shared
//                                  definition scripts, relative to the root
//   folder + "_charadefine.txt"   script "CharaDefine"
//   folder + "_info.txt"          script "TutorialChara" (the lesson file)
//   folder + "_successfunc.txt"   script "TutorialSuccessFunc", single modes
//   folder + stem + "mvp.dat", "mvc.dat", "_com_" + stem + ".txt"
// A lesson's stem is its stringID, or its index as "%03u" without one.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/file_text.h"
#include "sqbind/object.h"
#include "tutorial/lesson_hints.h"
#include "tutorial/lesson_info.h"
#include "tutorial/lesson_recording.h"
#include "tutorial/tutorial_talk.h"

constexpr const char* kTutorialRoot = "./grpdat/tutorial/";
constexpr int32_t kTutorialDefineSlots = 8;
constexpr int32_t kTutorialCharaSets = 100;
constexpr int32_t kTutorialKindTutorial = -1;
constexpr int32_t kTutorialKindScoreAttack = -2;
constexpr int32_t kTutorialKindTimeAttack = -3;
constexpr int32_t kTutorialKindSurvival = -4;
constexpr const char* kSuccessFuncTableName = "Tutorial_SuccesFuncTable";
// The last bytes of a record block hold its summary: from 1022 in the block
// of the tutorial (and single-mode) set, from 1007 in a character's. Save
// slots from there on keep no record.
constexpr int32_t kTutorialSummaryFirst = 1022;
constexpr int32_t kMissionSummaryFirst = 1007;

// A whole file in memory.
struct TutorialFileBlock {
    // Frees what the block held; 1 when the file exists and was read.
    int32_t Load(const char* path);
    void Free() { file.Free(); }
    bool Empty() const { return file.Data() == nullptr; }
    FileText file;
    std::string path;  // the file last asked for, for the log
};

// What the data sets ask of the battle: the pool handle of the local
// side's current fighter, which is the current object of the battle natives
// (pushed on the battle status stack) while a success function runs. Empty
// or 0: no object is current.
struct TutorialDataServices {
    uint32_t (*localFighter)() = nullptr;
};
void TutorialData_SetServices(const TutorialDataServices& services);

class CTutorialChara {
public:
    CTutorialChara() = default;
    CTutorialChara(const CTutorialChara&) = delete;
    CTutorialChara& operator=(const CTutorialChara&) = delete;
    virtual ~CTutorialChara() { Release(0); }

    int32_t LoadFiles(const std::string& root, const std::string& folder, bool singleMode);
    // 0 when no lesson file was read, else 1.
    int32_t Build();
    int32_t LoadDummyFiles(const std::string& folder);
    int32_t LoadComFiles(const std::string& folder);
    // Frees everything; flag 1 also takes the success-function table out of
    // the scene VM when this set made it.
    void Release(int32_t flag);

    int32_t GetLessonCount() const { return Info ? int32_t(Info->items.size()) : 0; }
    // The stem of lesson index's files.
    std::string LessonStem(int32_t index) const;
    // Calls success function index (1 up to the list's size; 0 and anything
    // outside call nothing) with the root table as its environment and the
    // local fighter current; the status stack is as it was afterwards, also
    // when the function fails. 1 when it ran.
    int32_t CallSuccessFunc(int32_t index) const;
    uint8_t GetRecord(int32_t slot) const;
    void SetRecord(int32_t slot, uint8_t value);

    std::unique_ptr<CTutorialInfo> Info;
    std::vector<std::unique_ptr<CTutorialTalk>> StartTalks;
    std::vector<std::unique_ptr<CTutorialTalk>> EndTalks;
    std::vector<std::unique_ptr<TutorialDummyData>> PlayerDummy;
    std::vector<std::unique_ptr<TutorialDummyData>> EnemyDummy;
    std::vector<std::unique_ptr<CTutorialHint_Element>> Hints;
    std::vector<std::unique_ptr<TutorialFileBlock>> ComScripts;
    std::unique_ptr<TutorialFileBlock> DefaultCom;
    TutorialFileBlock InfoBlock;
    std::array<TutorialFileBlock, kTutorialDefineSlots> DefineBlocks;
    TutorialFileBlock CharaDefineBlock;
    std::vector<sqbind::Object> SuccessFuncs;  // handles on the scene VM
    TutorialFileBlock SuccessFuncBlock;
    uint8_t* RecordBlock = nullptr;  // one byte per save slot, not owned
    // Names of the scripts the last Build could not run, with the reason.
    std::vector<std::string> ScriptProblems;

private:
    void FreeBlocks();
    void RemoveSuccessTable();
};

// A definition path of "tutorialdefine.ini" joined to the root: each
// leading "../" climbs one folder, each leading "./" is dropped, then the
// path is normalised. False for a path that would leave the game folder.
bool Tutorial_ResolveDefinePath(const std::string& root, const char* value, std::string& out);

// The first save slot of a kind's record block that the summary holds.
int32_t Tutorial_FirstSummarySlot(int32_t kind);
// Logs each lesson of the set whose save slot lies in the kind's summary
// bytes, and so can keep no record; the number of such lessons.
int32_t Tutorial_ReportSummarySlots(const CTutorialChara& set, int32_t kind);

// The set of a kind: 0-99 a character's, -2/-3/-4 the single-mode set, any
// other negative kind the tutorial set; null for 100 and above.
CTutorialChara* Tutorial_SetForKind(int32_t kind);
// The kind folder: the root plus "_tutorial/", "_scoreattack/",
// "_timeattack/", "_survival/" or the character's short name and "/"
// ("" for a character without one).
std::string Tutorial_KindFolder(int32_t kind);
// Every set emptied with its success functions; the lesson run and the
// menu's lists let go of them.
void Tutorial_ReleaseAllData();
// The same, except on the way to the winner demo (scene 12) or the VS
// screen (scene 15), which still need the lessons.
void Tutorial_ReleaseUnlessBattle();
// The start-up count: the tutorial set and each character's set loaded and
// built, each set's lessons logged. Returns the number of lessons in all.
int32_t Tutorial_LoadAllForCount();

#include "replay/browser/replay_browser.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "battle/records/chara_table.h"
#include "files/code_page.h"
#include "files/disk_path.h"
#include "files/dx_file.h"
#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "platform/os/log.h"
#include "replay/list/replay_list_pictures.h"
#include "scene/sys_window.h"

namespace {

constexpr int32_t kHeadingX = 64, kHeadingY = 24;
constexpr int32_t kGuideY = 680;
constexpr int32_t kTitleX = 64, kTitleY = 68;
constexpr int32_t kFirstRowY = 90, kRowHeight = 22;
constexpr int32_t kIconX = 48;
constexpr int32_t kNameX = 84;
constexpr int32_t kCursorW = 720, kCursorH = 18;
constexpr uint32_t kCursorColour = 0xFF964040u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kUnreadableColour = 0xFF646464u;
constexpr uint32_t kOtherVersionColour = 0xFFFF6464u;
// The same two on the cursor's red band, where their own shades would
// hardly show: lighter, still grey and still red.
constexpr uint32_t kUnreadableChosenColour = 0xFFAAAAAAu;
constexpr uint32_t kOtherVersionChosenColour = 0xFFFFB4B4u;
constexpr uint32_t kFrameColour = 0xFFE6E6E6u;
constexpr uint32_t kPanelBack = 0xB4000000u;
constexpr int32_t kPanelX = 800, kPanelRightX = 1020;
constexpr int32_t kPanelFaceY = 170;
// Messages stay between the panel's frame lines.
constexpr int32_t kPanelTextWidth = 400;
constexpr int32_t kPanelLineStep = 24;
// The winner's word beside its side's "1P" or "2P".
constexpr int32_t kWinnerDx = 120;
constexpr uint32_t kWinnerColour = 0xFFFFD040u;
// How much of a file the browser reads for its header: at most the header's
// size in memory; the file's own header is 220 bytes.
constexpr size_t kHeaderReadBytes = 228;

const char* const kDamageNames[] = {"LOWEST", "LOW", "NORMAL", "HIGH", "HIGHEST"};
const char* const kTimeNames[] = {"INFINITY", "SLOW", "NORMAL", "FAST", "FASTEST"};

// A panel text broken into lines no wider than the panel: between words,
// and between any two characters of a double-byte (Shift-JIS) text.
std::vector<std::string> PanelLines(const std::string& text) {
    std::vector<std::string> pieces;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t end = i + 1;
        if ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) {
            end = std::min(i + 2, text.size());
        } else {
            while (end < text.size() && text[end - 1] != ' ' && static_cast<unsigned char>(text[end]) < 0x80) ++end;
        }
        pieces.push_back(text.substr(i, end - i));
        i = end;
    }
    std::vector<std::string> lines(1);
    for (const std::string& piece : pieces) {
        const std::string longer = lines.back() + piece;
        if (!lines.back().empty() && SysWin_MeasureFont3Text(longer.c_str()) > kPanelTextWidth) lines.push_back(piece);
        else lines.back() = longer;
    }
    return lines;
}

const char* NameOf(const char* const (&names)[5], int32_t level) {
    return level >= 0 && level < 5 ? names[level] : "N/A";
}

bool HasRepExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot);
    for (char& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".REP";
}

// The entry of a path found on disk, or of ".." (a folder).
ReplayFileEntry MakeEntry(bool folder, const std::string& path, const std::string& name) {
    ReplayFileEntry entry;
    entry.folder = folder;
    entry.name = name;
    entry.fullPath = path + "/" + name;
    entry.shownName = ReplayFiler_FontName(name);
    return entry;
}

bool FolderExists(const std::string& path) { return DxFile_DirExists(path.c_str()) != 0; }

// The header of a replay file: up to 228 bytes read, the 220 of the file's
// header parsed, so that a replay of no rounds (224 bytes) reads too.
std::shared_ptr<const ReplayFileHeader> ReadHeader(const std::string& path) {
    CDxFile file;
    if (!file.Open(path.c_str())) return nullptr;
    const uint32_t size = std::min<uint32_t>(file.GetSize(), uint32_t(kHeaderReadBytes));
    uint8_t bytes[kHeaderReadBytes] = {};
    const bool read = size > 0 && file.Read(bytes, sizeof bytes, size);
    file.Close();
    auto header = std::make_shared<ReplayFileHeader>();
    if (!read || !ReplayFile_ParseHeader(bytes, size, *header)) return nullptr;
    return header;
}

// Whether the whole replay reads as playback would read it.
bool ReadsWhole(const std::string& path) {
    CReplayFile replay;
    return replay.LoadFile(path.c_str()) == 1;
}

int32_t PanelCode(const ReplayFileEntry& entry) {
    if (entry.status == kEntryOtherVersion) return -1;
    if (entry.status == kEntryDamaged) return -5;
    if (entry.status != kEntryUnreadable) return 0;
    if (!entry.folder) return -2;
    return entry.name == kFilerParentName ? -4 : -3;
}

std::string CharaName(int32_t chara) {
    const char* name = BtlCharaTbl_GetNameShort(chara);
    if (name && *name) return name;
    char text[32];
    std::snprintf(text, sizeof text, "[Main:No.%d]", chara);
    return text;
}

}  // namespace

std::string ReplayFiler_FontName(const std::string& utf8) {
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        bool valid = length != 0 && i + length <= utf8.size();
        for (size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
        if (!valid) {
            out += '?';
            ++i;
            continue;
        }
        std::string converted;
        if (length == 1) out += utf8[i];
        else if (CodePage_FromUtf8(CodePage_Japanese, std::string_view(utf8).substr(i, length), converted) &&
                 !converted.empty())
            out += converted;
        else
            out += '?';
        i += length;
    }
    return out;
}

CReplayFilerLayer::CReplayFilerLayer() : faces_(size_t(kFilerFaceTableSize), -1) { currentPath = rootPath; }

CReplayFilerLayer::~CReplayFilerLayer() { Close(); }

void CReplayFilerLayer::Open() {
    PauseWorker();
    state = kFilerBrowsing;
    direction = 0;
    action = kFilerActionNone;
    if (!iconSheet_) iconSheet_ = DxTex_LoadFromFile(kFilerIconSheet);
    // The words of the language in use, read again at every opening.
    if (!texts_.Load(kFilerTextsFile))
        Log_Line("replay files: the words %s could not be read; the browser shows no title or guide", kFilerTextsFile);
    if (!faceSheet_) faceSheet_ = DxTex_LoadFromFile(kRepListFaceSheet);
    // The sheet holds the faces of the first character numbers.
    faces_.assign(size_t(kFilerFaceTableSize), -1);
    for (int32_t chara = 0; chara < kRepListFaceColumns && faceSheet_; ++chara) faces_[size_t(chara)] = chara;
    {
        std::lock_guard lock(mutex_);
        shown_.clear();
        pendingFolders_.clear();
        pendingFiles_.clear();
        panel_ = ReplayInfoPanel{};
        infoValid_ = false;
        redraw_ = 1;
        topRow_ = 0;
        depth_ = 0;
        cursors_.assign(1, 0);
    }
    workerState_ = kWorkerScan;
    if (!worker_.joinable()) {
        run_ = true;
        worker_ = std::thread([this] { WorkerLoop(); });
    }
}

void CReplayFilerLayer::Close() {
    run_ = false;
    if (worker_.joinable()) worker_.join();
    std::lock_guard lock(mutex_);
    shown_.clear();
    pendingFolders_.clear();
    pendingFiles_.clear();
    cursors_.clear();
    infoValid_ = false;
    ReleasePictures();
}

void CReplayFilerLayer::ReleasePictures() {
    DxTex_Release(iconSheet_);
    DxTex_Release(faceSheet_);
    iconSheet_ = faceSheet_ = nullptr;
    faces_.clear();
}

void CReplayFilerLayer::WorkerLoop() {
    while (run_) {
        switch (workerState_.load()) {
        case kWorkerPauseAsked: workerState_ = kWorkerPaused; break;
        case kWorkerScan: {
            Scan();
            int32_t expected = kWorkerScan;
            workerState_.compare_exchange_strong(expected, kWorkerProcess);
            break;
        }
        case kWorkerProcess:
            while (ProcessOne()) {
                if (workerState_ != kWorkerProcess) break;
            }
            LoadPanel();
            break;
        default: break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void CReplayFilerLayer::PauseWorker() {
    if (!worker_.joinable()) return;
    workerState_ = kWorkerPauseAsked;
    while (workerState_ != kWorkerPaused) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void CReplayFilerLayer::Scan() {
    std::vector<ReplayFileEntry> folders, files;
    const std::string path = currentPath;
    if (FolderExists(path)) {
        if (depth_ > 0) folders.push_back(MakeEntry(true, path, kFilerParentName));
        // Names in byte order, so that a folder lists the same on every disk.
        std::vector<std::pair<std::string, bool>> found;
        std::error_code error;
        const std::string disk = DiskPath_Locate(path, DiskPathUse::Read);
        for (std::filesystem::directory_iterator it(disk, error), end; !error && it != end; it.increment(error)) {
            const std::filesystem::file_status status = it->symlink_status(error);
            if (error) break;
            const std::string name = it->path().filename().string();
            if (name.find('\\') != std::string::npos) continue;
            if (std::filesystem::is_directory(status)) found.emplace_back(name, true);
            else if (std::filesystem::is_regular_file(status)) found.emplace_back(name, false);
        }
        std::sort(found.begin(), found.end());
        for (const auto& [name, folder] : found) (folder ? folders : files).push_back(MakeEntry(folder, path, name));
    }
    std::string title = path;
    std::replace(title.begin(), title.end(), '\\', '/');
    std::lock_guard lock(mutex_);
    shown_.clear();
    pendingFolders_ = std::move(folders);
    pendingFiles_ = std::move(files);
    title_ = ReplayFiler_FontName(title);
    redraw_ = 1;
}

bool CReplayFilerLayer::ProcessOne() {
    ReplayFileEntry entry;
    {
        std::lock_guard lock(mutex_);
        if (!pendingFolders_.empty()) {
            shown_.push_back(std::move(pendingFolders_.front()));
            pendingFolders_.erase(pendingFolders_.begin());
            redraw_ = 1;
            return true;
        }
        if (pendingFiles_.empty()) return false;
        entry = std::move(pendingFiles_.front());
        pendingFiles_.erase(pendingFiles_.begin());
    }
    if (!HasRepExtension(entry.name)) return true;
    entry.status = ReplayFile_CheckHeader(entry.fullPath.c_str());
    if (entry.status == kEntryValid) {
        entry.header = ReadHeader(entry.fullPath);
        if (!entry.header) entry.status = kEntryUnreadable;
        else if (!ReadsWhole(entry.fullPath)) entry.status = kEntryDamaged;
    }
    if (entry.status != kEntryValid && entry.status != kEntryOtherVersion && entry.status != kEntryDamaged)
        return true;
    std::lock_guard lock(mutex_);
    shown_.push_back(std::move(entry));
    redraw_ = 1;
    return true;
}

void CReplayFilerLayer::LoadPanel() {
    std::unique_lock lock(mutex_);
    if (infoValid_ || cursors_.empty()) return;
    const int32_t cursor = cursors_.back();
    if (cursor < 0 || size_t(cursor) >= shown_.size()) return;
    ReplayFileEntry& entry = shown_[size_t(cursor)];
    ReplayInfoPanel panel;
    panel.code = PanelCode(entry);
    if (panel.code == 0 && !entry.folder) {
        if (!entry.header) {
            const std::string path = entry.fullPath;
            lock.unlock();
            auto header = ReadHeader(path);
            lock.lock();
            // The list may have changed meanwhile: the next pass tries again.
            if (cursors_.empty() || cursors_.back() != cursor || size_t(cursor) >= shown_.size() ||
                shown_[size_t(cursor)].fullPath != path)
                return;
            if (header) shown_[size_t(cursor)].header = header;
            else shown_[size_t(cursor)].status = kEntryUnreadable, panel.code = -2;
        }
        if (const auto& h = shown_[size_t(cursor)].header) {
            panel.replay = true;
            for (int32_t side = 0; side < 2; ++side) {
                panel.cpu[side] = int32_t(h->sides[side].cpu);
                panel.chara[side] = int32_t(h->sides[side].chara);
                panel.colour[side] = h->sides[side].colour;
            }
            panel.winner = h->winner;
            panel.roundsNeeded = int32_t(h->rule[2]);
            panel.timeKind = int32_t(h->rule[3]);
            panel.damageLevel = int32_t(h->rule[1]);
            std::copy(std::begin(h->date), std::end(h->date), std::begin(panel.date));
        }
    }
    panel_ = panel;
    infoValid_ = true;
    redraw_ = 1;
}

void CReplayFilerLayer::Update() {
    if (state != kFilerBrowsing || cursors_.empty()) return;
    ReplayFileEntry entry;
    bool haveEntry = false;
    {
        std::lock_guard lock(mutex_);
        const int32_t count = int32_t(shown_.size());
        int32_t& cursor = cursors_.back();
        const int32_t before = cursor;
        if (direction == 2) cursor += 1;
        else if (direction == 8) cursor -= 1;
        else if (direction == 4) cursor -= kFilerVisibleRows;
        else if (direction == 6) cursor += kFilerVisibleRows;
        cursor = std::clamp(cursor, 0, std::max(count - 1, 0));
        if (cursor < topRow_) topRow_ = cursor;
        if (cursor >= topRow_ + kFilerVisibleRows) topRow_ = cursor - kFilerVisibleRows + 1;
        topRow_ = std::clamp(topRow_, 0, std::max(count - (kFilerVisibleRows - 1), 0));
        if (cursor != before) {
            infoValid_ = false;
            redraw_ = 1;
        }
        if (cursor < count) {
            entry = shown_[size_t(cursor)];
            haveEntry = true;
        }
    }
    if (action == kFilerActionCancel) {
        state = kFilerCancelled;
        return;
    }
    if (action != kFilerActionDecide || !haveEntry || entry.status == kEntryOtherVersion ||
        entry.status == kEntryDamaged)
        return;
    if (entry.folder) return EnterFolder(entry);
    Choose(entry);
}

void CReplayFilerLayer::Choose(ReplayFileEntry& entry) {
    // The file may have changed since it was listed.
    const int32_t check = ReplayFile_CheckHeader(entry.fullPath.c_str());
    const bool whole = check == kEntryValid && ReadsWhole(entry.fullPath);
    if (whole) {
        state = kFilerChosen;
        return;
    }
    std::lock_guard lock(mutex_);
    const int32_t cursor = cursors_.back();
    if (size_t(cursor) < shown_.size() && shown_[size_t(cursor)].fullPath == entry.fullPath)
        shown_[size_t(cursor)].status = check == kEntryValid ? kEntryDamaged : kEntryUnreadable;
    infoValid_ = false;
    redraw_ = 1;
}

void CReplayFilerLayer::EnterFolder(const ReplayFileEntry& entry) {
    const bool parent = entry.name == kFilerParentName;
    std::string target = currentPath;
    if (parent) {
        if (depth_ == 0) return;
        target = target.substr(0, target.find_last_of("/\\"));
    } else {
        target += "/" + entry.name;
    }
    if (!FolderExists(target)) {
        std::lock_guard lock(mutex_);
        const int32_t cursor = cursors_.back();
        if (size_t(cursor) < shown_.size()) shown_[size_t(cursor)].status = kEntryUnreadable;
        infoValid_ = false;
        redraw_ = 1;
        return;
    }
    PauseWorker();
    currentPath = target;
    {
        std::lock_guard lock(mutex_);
        if (parent) {
            cursors_.pop_back();
            --depth_;
        } else {
            cursors_.push_back(0);
            ++depth_;
        }
        topRow_ = std::max(cursors_.back() - kFilerVisibleRows + 1, 0);
        shown_.clear();
        infoValid_ = false;
        redraw_ = 1;
    }
    workerState_ = kWorkerScan;
}

std::string CReplayFilerLayer::SelectedPath() const {
    std::lock_guard lock(mutex_);
    if (cursors_.empty()) return {};
    const int32_t cursor = cursors_.back();
    return size_t(cursor) < shown_.size() ? shown_[size_t(cursor)].fullPath : std::string();
}

std::vector<ReplayFileEntry> CReplayFilerLayer::Entries() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

bool CReplayFilerLayer::Settled() const {
    std::lock_guard lock(mutex_);
    return workerState_ == kWorkerProcess && pendingFolders_.empty() && pendingFiles_.empty() &&
           (infoValid_ || shown_.empty());
}

bool CReplayFilerLayer::PanelValid() const {
    std::lock_guard lock(mutex_);
    return infoValid_;
}

ReplayInfoPanel CReplayFilerLayer::Panel() const {
    std::lock_guard lock(mutex_);
    return panel_;
}

std::string CReplayFilerLayer::Title() const {
    std::lock_guard lock(mutex_);
    return title_;
}

int32_t CReplayFilerLayer::Cursor() const { return cursors_.empty() ? 0 : cursors_.back(); }

void CReplayFilerLayer::DrawPanel(const ReplayInfoPanel& panel) const {
    // Over the panel's background and frame lines.
    const int32_t textLayer = layer + 2;
    char text[160];
    if (panel.code != 0) {
        switch (panel.code) {
        case -1: std::snprintf(text, sizeof text, "%s", Text(kFilerTextOtherVersion)); break;
        case -2: std::snprintf(text, sizeof text, "%s", Text(kFilerTextNoFile)); break;
        case -3: std::snprintf(text, sizeof text, "%s", Text(kFilerTextFolderGone)); break;
        case -4: std::snprintf(text, sizeof text, "%s", Text(kFilerTextParentGone)); break;
        case -5: std::snprintf(text, sizeof text, "%s", Text(kFilerTextDamaged)); break;
        default: std::snprintf(text, sizeof text, "%s [%d]", Text(kFilerTextUnknownError), panel.code); break;
        }
        int32_t y = 116;
        for (const std::string& line : PanelLines(text)) {
            SysWin_DrawFont3Text(kPanelX, y, line.c_str(), kWhite, textLayer, 0);
            y += kPanelLineStep;
        }
        return;
    }
    if (!panel.replay) return;
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t x = side == 0 ? kPanelX : kPanelRightX;
        std::snprintf(text, sizeof text, "%dP%s", side + 1, panel.cpu[side] ? " <CPU>" : "");
        SysWin_DrawFont3Text(x, 116, text, kWhite, textLayer, 0);
        SysWin_DrawFont3Text(x, 140, CharaName(panel.chara[side]).c_str(), kWhite, textLayer, 0);
        if (panel.winner == side) SysWin_DrawFont3Text(x + kWinnerDx, 116, Text(kFilerTextWinner), kWinnerColour, textLayer, 0);
        DrawFace(panel.chara[side], panel.colour[side], x, kPanelFaceY);
    }
    std::snprintf(text, sizeof text, panel.roundsNeeded > 1 ? "%dWINS BATTLE " : "%dWIN BATTLE ", panel.roundsNeeded);
    SysWin_DrawFont3Text(kPanelX, 246, text, kWhite, textLayer, 0);
    std::snprintf(text, sizeof text, "DAMAGE [%s]  TIMER [%s]", NameOf(kDamageNames, panel.damageLevel),
                  NameOf(kTimeNames, panel.timeKind));
    SysWin_DrawFont3Text(kPanelX, 270, text, kWhite, textLayer, 0);
    std::snprintf(text, sizeof text, "%d/%02d/%02d %02d:%02d:%02d", panel.date[0], panel.date[1], panel.date[2],
                  panel.date[3], panel.date[4], panel.date[5]);
    SysWin_DrawFont3Text(kPanelX, 294, text, kWhite, textLayer, 0);
}

// A side's face under its name, when the face table has one for the
// character; the colour word picks the face's palette row.
void CReplayFilerLayer::DrawFace(int32_t chara, uint32_t colour, int32_t x, int32_t y) const {
    if (chara < 0 || size_t(chara) >= faces_.size() || faces_[size_t(chara)] < 0) return;
    ReplayCharaPicture face;
    face.Load(uint32_t(faces_[size_t(chara)]), colour);
    face.Draw(faceSheet_, x, y, kWhite, layer + 2);
}

void CReplayFilerLayer::Draw() {
    if (state == kFilerIdle) return;
    std::vector<ReplayFileEntry> entries;
    ReplayInfoPanel panel;
    bool panelValid = false;
    std::string title;
    {
        std::lock_guard lock(mutex_);
        const size_t first = size_t(std::max(topRow_, 0));
        for (size_t i = first; i < shown_.size() && i < first + kFilerVisibleRows; ++i) entries.push_back(shown_[i]);
        panel = panel_;
        panelValid = infoValid_;
        title = title_;
        redraw_ = 0;
    }
    SysWin_DrawFont3Text(kHeadingX, kHeadingY, Text(kFilerTextTitle), kWhite, layer, 0);
    SysWin_DrawFont3Text(kHeadingX, kGuideY, Text(kFilerTextGuide), kWhite, layer, 0);
    SysWin_DrawFont3Text(kTitleX, kTitleY, title.c_str(), kWhite, layer, 0);
    DrawList_AddSolidRect(nullptr, 784, 0, 440, 720, kPanelBack, layer, 0);
    DrawList_AddSolidRect(nullptr, 787, 0, 2, 720, kFrameColour, layer + 1, 0);
    DrawList_AddSolidRect(nullptr, 1220, 0, 2, 720, kFrameColour, layer + 1, 0);
    if (panelValid) DrawPanel(panel);
    const int32_t cursor = Cursor();
    for (size_t i = 0; i < entries.size(); ++i) {
        const ReplayFileEntry& entry = entries[i];
        const int32_t row = topRow_ + int32_t(i);
        const int32_t y = kFirstRowY + kRowHeight * int32_t(i);
        // The icon: column 1 for a replay of another version; row 0 "..",
        // 1 a folder, 2 a file.
        const int32_t column = entry.status == kEntryOtherVersion ? 1 : 0;
        const int32_t iconRow = !entry.folder ? 2 : entry.name == kFilerParentName ? 0 : 1;
        if (iconSheet_)
            DrawList_AddTexRect(nullptr, iconSheet_, kIconX, y - 2, kFilerIconW, kFilerIconH, column * kFilerIconW,
                                iconRow * kFilerIconH, kFilerIconW, kFilerIconH, kWhite, 0, layer + 1, 0);
        if (row == cursor)
            DrawList_AddColorRect(nullptr, 0, y + 2, kCursorW, kCursorH, kCursorColour, kCursorColour & 0x00FFFFFFu,
                                  kCursorColour, kCursorColour & 0x00FFFFFFu, layer, 0);
        const bool chosen = row == cursor;
        const bool unreadable = entry.status == kEntryUnreadable || entry.status == kEntryDamaged;
        const uint32_t colour = unreadable ? (chosen ? kUnreadableChosenColour : kUnreadableColour)
                                : entry.status == kEntryOtherVersion ? (chosen ? kOtherVersionChosenColour : kOtherVersionColour)
                                                                     : kWhite;
        const char* name = entry.name == kFilerParentName ? Text(kFilerTextParentFolder) : entry.shownName.c_str();
        SysWin_DrawFont3Text(kNameX, y, name, colour, layer + 2, 0);
    }
    int32_t count = 0;
    {
        std::lock_guard lock(mutex_);
        count = int32_t(shown_.size());
    }
    if (count > kFilerVisibleRows) {
        DrawList_AddSolidRect(nullptr, 607, 69, 18, 266, kFrameColour, layer + 1, 0);
        DrawList_AddSolidRect(nullptr, 608, 70, 16, 264, 0xFF000000u, layer + 2, 0);
        const int32_t step = 260 / count;
        DrawList_AddSolidRect(nullptr, 610, 72 + topRow_ * step, 12, kFilerVisibleRows * step, kFrameColour,
                              layer + 3, 0);
    }
}

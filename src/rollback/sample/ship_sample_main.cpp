// ship_sample: one side of the two-ship sample over UDP, a process of its
// own, so two copies on one machine (or two machines) play it against each
// other under the rollback session the battle uses:
//
//   ship_sample --side 0 --local-port 47001 --peer 2@127.0.0.1:47002
//   ship_sample --side 1 --local-port 47002 --peer 1@127.0.0.1:47001
//
// The machines first show each other the game's name (the battle's match
// handshake, here with "vectorwar"), then each plays its ship from an input
// script of its own for --frames frames (3600 by default) at 60 frames a
// second, and keeps polling until the peer has confirmed them all. It runs
// without a window and prints what its screen shows of each player
// ("sample: player 2 shows "Synchronizing... 60%", progress 60") whenever
// that changes, and the checksum of every 60th frame once that frame is
// confirmed ("sample: confirmed frame F checksum C"), so the output of two
// sides can be compared. With --window GAMEDIR it also draws its screen in a
// window (the game folder gives the fonts and the drawing effects; without a
// display the window is an offscreen one), where Enter ends the game;
// --picture FILE keeps the last frame drawn as a PNG.
// TALVORIN_PEER_FAULTS adds the UDP layer's faults, as for the game.
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "gfx/image_pixels.h"
#include "net/online_link.h"
#include "platform/gpu/gl_backend.h"
#include "platform/gpu/gpu_backend.h"
#include "platform/gpu/window.h"
#include "platform/os/clock.h"
#include "platform/os/folders.h"
#include "rollback/backends/p2p_backend.h"
#include "rollback/rollback_platform.h"
#include "rollback/sample/ship_session.h"
#include "rollback/sample/ship_view.h"
#include "shell/pack_opener.h"

namespace {

constexpr int32_t kChecksumInterval = 60;
constexpr int64_t kFrameNs = 1000000000 / 60;
// Frames the run may wait for the handshake or the peer's last inputs.
constexpr int32_t kPatienceFrames = 600;
// Frames the run goes on polling once it is done, for the peer's sake.
constexpr int32_t kEndFrames = 120;
constexpr int kExitBadCommandLine = 2;
constexpr int kExitNoPeer = 3;
constexpr int kExitNoWindow = 4;

struct Options {
    int32_t side = -1;
    uint16_t localPort = 0;
    PeerEntry peer;
    int32_t frames = 3600;
    std::string gameDir;  // with a window
    std::string picture;
};

const char* kUsage =
    "Usage: ship_sample --side 0|1 --local-port N --peer ID@HOST:PORT [--frames N (60 or more)]\n"
    "                   [--window GAMEDIR [--picture FILE.png]]\n"
    "  plays one side of the two-ship sample against the peer over UDP; with a\n"
    "  window it draws its screen there (Enter ends the game)\n";

bool ReadNumber(const char* text, int64_t low, int64_t high, int64_t* out) {
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high) return false;
    *out = value;
    return true;
}

bool ParseOptions(int argc, char** argv, Options* options, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            *error = name + " needs a value";
            return false;
        }
        const char* value = argv[++i];
        int64_t number = 0;
        if (name == "--side" && ReadNumber(value, 0, 1, &number)) {
            options->side = int32_t(number);
        } else if (name == "--local-port" && ReadNumber(value, 1, 65535, &number)) {
            options->localPort = uint16_t(number);
        } else if (name == "--frames" && ReadNumber(value, kChecksumInterval, 1000000, &number)) {
            options->frames = int32_t(number);
        } else if (name == "--peer") {
            std::vector<PeerEntry> peers;
            if (!PeerTable_Parse(value, &peers, error) || peers.size() != 1) {
                *error = "--peer takes one ID@HOST:PORT" + (error->empty() ? "" : ": " + *error);
                return false;
            }
            options->peer = peers[0];
        } else if (name == "--window") {
            options->gameDir = value;
        } else if (name == "--picture") {
            options->picture = value;
        } else {
            *error = "not understood or out of range: " + name + " " + value;
            return false;
        }
    }
    if (options->side < 0 || options->localPort == 0 || options->peer.id == 0) {
        *error = "--side, --local-port and --peer are needed";
        return false;
    }
    if (!options->picture.empty() && options->gameDir.empty()) {
        *error = "--picture needs --window";
        return false;
    }
    if (options->peer.id == uint64_t(options->side + 1)) {
        *error = "--peer names this side's own id; give the other side's";
        return false;
    }
    return true;
}

// The side's ship: a new mix of thrust, turns and fire every 7 to 25
// frames, in a rhythm of its own for each side.
uint32_t ScriptedInput(int32_t side, int32_t frame) {
    const uint32_t hold = 7 + uint32_t(side) * 5 + uint32_t(frame / 97) % 13;
    uint32_t mix = uint32_t(frame) / hold * 2654435761u ^ uint32_t(side + 1) * 40503u;
    mix ^= mix >> 15;
    mix *= 2246822519u;
    mix ^= mix >> 13;
    return mix & 0x1F;
}

// Keeps the checksum each 60th frame was last saved with (a rollback saves
// it again) until the frame is confirmed, and counts the rollbacks.
class FrameRecord : public ShipSessionWatcher {
public:
    void OnSaved(int32_t frame, const uint8_t*, size_t, uint32_t checksum) override {
        if (frame > 0 && frame % kChecksumInterval == 0) saved_[frame] = checksum;
    }
    void OnLoaded(int32_t, int32_t) override { ++rollbacks_; }
    // Prints the kept frames whose state is final: frame F's state follows
    // from the inputs of frames 0 to F - 1, and once those are confirmed
    // the session has run it again with them. The last frame printed.
    int32_t Report(int32_t confirmed) {
        while (!saved_.empty() && saved_.begin()->first - 1 <= confirmed) {
            std::printf("sample: confirmed frame %d checksum %08x\n", saved_.begin()->first, saved_.begin()->second);
            reported_ = saved_.begin()->first;
            saved_.erase(saved_.begin());
        }
        return reported_;
    }
    int32_t Rollbacks() const { return rollbacks_; }

private:
    std::map<int32_t, uint32_t> saved_;
    int32_t reported_ = 0;
    int32_t rollbacks_ = 0;
};

// What the screen shows of each player, printed when it changes.
class ScreenLines {
public:
    void Update(const ShipSession& game) {
        for (int32_t handle = 1; handle <= 2; ++handle) {
            const ShipPlayerConnection* connection = game.Connection(handle);
            if (!connection) continue;
            const std::string line = ShipSession_StatusLine(*connection, Rollback_NowMs());
            if (line == shown_[handle]) continue;
            shown_[handle] = line;
            std::printf("sample: player %d shows \"%s\", progress %d\n", connection->player_num, line.c_str(),
                        connection->connect_progress);
        }
    }

private:
    std::map<int32_t, std::string> shown_;
};

class FrameClock {
public:
    FrameClock() : next_(Os_MonotonicNs()) {}
    void Wait() {
        next_ += kFrameNs;
        const int64_t left = next_ - Os_MonotonicNs();
        if (left > 0) Os_SleepMs(int(left / 1000000));
        // A run that fell far behind does not try to catch up all at once.
        if (Os_MonotonicNs() - next_ > kFrameNs * 4) next_ = Os_MonotonicNs();
    }

private:
    int64_t next_;
};

// The sample's screen in a window: the game's device on an OpenGL window of
// the field's size, the fonts of the game folder, one picture a frame.
class SampleWindow {
public:
    ~SampleWindow() { Close(); }

    bool Open(const std::string& gameDir, std::string* error) {
        if (!GpuVideo_Init(!GpuVideo_HasDisplay()) ||
            !GpuWindow_Create("ship_sample", kShipViewWidth, kShipViewHeight)) {
            *error = "no window could be opened";
            return false;
        }
        videoOpen_ = true;
        GpuWindow_MakeCurrent();
        backend_ = GpuGl_CreateBackend();
        if (!backend_) {
            *error = "no OpenGL 3.3 context";
            return false;
        }
        Gpu_SetBackend(backend_.get());
        DxDevice_Init();
        DxDeviceRequest request;
        request.width = kShipViewWidth;
        request.height = kShipViewHeight;
        if (!DxDevice_Create(request)) {
            *error = "the graphics device did not start";
            return false;
        }
        deviceOpen_ = true;
        Os_SetGameFolder(std::filesystem::absolute(gameDir).string());
        if (!Shell_OpenPackIndex(error)) return false;
        packOpen_ = true;
        LangPath_StartUp();
        LangPath_SelectLanguage(kEnglish);
        BMFont_ResetSizeTable();
        BMFont_LoadSizeTable();
        BMFont_LoadLanguageSet(0);
        BMFont_LoadLanguageSet(kEnglish);
        font_ = BMFont_Get(-1);
        if (!font_ || !font_->loaded) {
            *error = "the game folder has no fonts";
            return false;
        }
        DrawList_InitDefault();
        return true;
    }

    // One picture of the game; false once the person has ended the game
    // (Enter) or closed the window.
    bool Frame(const ShipSession& game) {
        WindowEvent event;
        bool going = true;
        while (GpuWindow_PollEvent(&event)) {
            if (event.kind == WindowEventKind::Quit) going = false;
            if (event.kind == WindowEventKind::KeyDown && event.virtualKey == kEnterKey && !event.repeat)
                going = false;
        }
        DxDevice_Set2DDepthStates();
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget, 0xFF000000u);
        // Last frame's commands go; this frame queues its own.
        DrawList_Reset(nullptr);
        ShipView_Draw(game, font_, Rollback_NowMs());
        DrawList_Flush(nullptr);
        DxDevice_Present(0.0f);
        return going;
    }

    // The last picture drawn, as a PNG file.
    bool SavePicture(const std::string& path) const {
        ImagePixels picture;
        picture.width = kShipViewWidth;
        picture.height = kShipViewHeight;
        picture.argb.resize(size_t(kShipViewWidth) * kShipViewHeight);
        DxDevice_ReadPixels(nullptr, 0, 0, kShipViewWidth, kShipViewHeight, picture.argb.data());
        std::vector<uint8_t> png;
        if (!Png_Encode(picture, &png)) return false;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        return bool(out.flush());
    }

private:
    static constexpr int32_t kEnglish = 1;
    static constexpr uint8_t kEnterKey = 0x0D;

    void Close() {
        BMFont_ReleaseAll();
        DrawList_FreeDefault();
        if (packOpen_) Shell_ClosePackIndex();
        if (deviceOpen_) DxDevice_Terminate();
        Gpu_SetBackend(nullptr);
        backend_.reset();
        if (videoOpen_) {
            GpuWindow_ReleaseCurrent();
            GpuWindow_Destroy();
            GpuVideo_Shutdown();
        }
        deviceOpen_ = videoOpen_ = packOpen_ = false;
    }

    std::unique_ptr<GpuBackend> backend_;
    CBMFont* font_ = nullptr;
    bool videoOpen_ = false;
    bool deviceOpen_ = false;
    bool packOpen_ = false;
};

bool KeepPicture(const SampleWindow& window, const Options& options) {
    if (options.picture.empty()) return true;
    if (window.SavePicture(options.picture)) return true;
    std::fprintf(stderr, "ship_sample: the picture could not be written to %s\n", options.picture.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "ship_sample: %s\n%s", error.c_str(), kUsage);
        return kExitBadCommandLine;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    OnlineLink link;
    OnlineLinkConfig config;
    config.localId = uint64_t(options.side + 1);
    config.bind.port = options.localPort;
    config.peer = options.peer;
    config.matchText = ShipSession::kGameName;
    if (!link.Open(config, &error)) {
        std::fprintf(stderr, "ship_sample: the network could not be opened: %s\n", error.c_str());
        return kExitNoPeer;
    }
    std::printf("sample: side %d on %s waiting for peer %" PRIu64 " at %s\n", options.side,
                PeerEndpoint_Text(config.bind).c_str(), options.peer.id,
                PeerEndpoint_Text(options.peer.endpoint).c_str());
    FrameClock clock;
    for (int32_t waited = 0; link.Handshake() != OnlineHandshake::Ready; ++waited) {
        if (link.Handshake() == OnlineHandshake::Refused || waited == kPatienceFrames * 3) {
            std::fprintf(stderr, "ship_sample: the peer %s\n",
                         link.Handshake() == OnlineHandshake::Refused ? "plays another game" : "did not answer");
            return kExitNoPeer;
        }
        link.Tick();
        clock.Wait();
    }

    SampleWindow window;
    if (!options.gameDir.empty() && !window.Open(options.gameDir, &error)) {
        std::fprintf(stderr, "ship_sample: %s\n", error.c_str());
        return kExitNoWindow;
    }
    ShipSession game;
    FrameRecord record;
    ScreenLines screen;
    game.SetWatcher(&record);
    GGPOPlayer players[2];
    for (int32_t i = 0; i < 2; ++i) {
        players[i].player_num = i + 1;
        players[i].type = i == options.side ? GGPO_PLAYERTYPE_LOCAL : GGPO_PLAYERTYPE_REMOTE;
        if (i != options.side) players[i].peer_id = options.peer.id;
    }
    if (game.Start(&link.Tunnel(), players, 2) != GGPO_OK) {
        std::fprintf(stderr, "ship_sample: the rollback session did not start\n");
        return kExitNoPeer;
    }
    auto* session = static_cast<Peer2PeerBackend*>(game.Session());
    int32_t framesRun = 0;
    const int32_t lastChecked = options.frames / kChecksumInterval * kChecksumInterval;
    for (int32_t idle = 0; record.Report(session->LastConfirmedFrame()) < lastChecked || framesRun < options.frames;
         clock.Wait()) {
        link.Tick();
        game.Idle();
        screen.Update(game);
        if (!options.gameDir.empty() && !window.Frame(game)) {
            std::printf("sample: ended by the player at frame %d\n", game.State().frame);
            return KeepPicture(window, options) ? 0 : kExitNoWindow;
        }
        if (framesRun < options.frames && !session->IsSynchronizing()) {
            std::array<uint32_t, kShipMaxShips> inputs{};
            inputs[size_t(options.side)] = ScriptedInput(options.side, game.State().frame);
            if (game.RunFrame(inputs) == GGPO_OK) ++framesRun;
        }
        const ShipPlayerConnection* peer = game.Connection(2 - options.side);
        if (framesRun >= options.frames) ++idle;
        if (idle > kPatienceFrames || (peer && peer->state == ShipConnectState::Disconnected)) {
            std::fprintf(stderr, "ship_sample: the peer left before frame %d was confirmed\n", lastChecked);
            return kExitNoPeer;
        }
    }
    std::printf("sample: ran %d frames, the last confirmed %d, %d rollbacks\n", framesRun,
                session->LastConfirmedFrame(), record.Rollbacks());
    if (!KeepPicture(window, options)) return kExitNoWindow;
    // The peer may still wait for this side's last inputs, which the link
    // sends again until they are acknowledged.
    for (int32_t frame = 0; frame < kEndFrames; ++frame, clock.Wait()) {
        link.Tick();
        game.Idle();
    }
    return 0;
}

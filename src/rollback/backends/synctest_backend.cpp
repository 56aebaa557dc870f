/*
 * Checks that a game's frames are repeatable by running each one a second time from its saved
 * state. After the first DoPoll, a frame goes through AddLocalInput, SyncInput and IncrementFrame,
 * which queues the resulting checksum, state bytes and input in saved_frames and then calls
 * CheckLastFrames. That loads the earlier state and calls advance_frame, which has to come back
 * through SyncInput and IncrementFrame; rollingback makes both take their re-run path. A mismatch
 * fills failure, and the calls that run frames then refuse.
 */
#include "rollback/backends/synctest_backend.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <filesystem>

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

}  // namespace

SyncTestBackend::SyncTestBackend(const GGPOSessionCallbacks& session_callbacks, const char* game_name,
                                 const SyncTestOptions& test_options)
    : callbacks(session_callbacks), sync(nullptr), options(test_options) {
    SyncConfig config;
    config.callbacks = callbacks;
    config.num_prediction_frames = kGGPOMaxPredictionFrames;
    sync.Init(config);
    if (callbacks.begin_game) callbacks.begin_game(callbacks.context, game_name);
}

SyncTestBackend::~SyncTestBackend() { EndLog(); }

GGPOErrorCode SyncTestBackend::DoPoll(int32_t /*timeout*/, int32_t /*cause*/) {
    if (!failure.empty()) return GGPO_ERRORCODE_GENERAL_FAILURE;
    if (!running) {
        // Set ahead of the callback, so a DoPoll made from inside it raises no second event.
        running = true;
        GGPOEvent info;
        info.code = GGPO_EVENTCODE_RUNNING;
        if (callbacks.on_event) callbacks.on_event(callbacks.context, info);
    }
    return GGPO_OK;
}

GGPOErrorCode SyncTestBackend::AddPlayer(const GGPOPlayer& player, int32_t* handle) {
    if (player.player_num < 1 || player.player_num > kGGPOMaxPlayers) return GGPO_ERRORCODE_PLAYER_OUT_OF_RANGE;
    *handle = player.player_num - 1;
    return GGPO_OK;
}

GGPOErrorCode SyncTestBackend::AddLocalInput(int32_t player, const void* values, int32_t size) {
    if (!failure.empty()) return GGPO_ERRORCODE_GENERAL_FAILURE;
    if (!running) return GGPO_ERRORCODE_NOT_SYNCHRONIZED;
    if (player < 0 || player >= kGGPOMaxPlayers) return GGPO_ERRORCODE_INVALID_PLAYER_HANDLE;
    const int32_t offset = player * size;
    if (size < 0 || offset + size > GameInput::kMaxBytes) return GGPO_ERRORCODE_INVALID_REQUEST;
    const auto* bytes = static_cast<const uint8_t*>(values);
    // Bits are merged, not replaced, so two calls for one player in a frame add up until
    // IncrementFrame erases them. With a size of 4, player 1 fills bytes 4 to 7.
    for (int32_t i = 0; i < size; ++i) current_input.bits[offset + i] |= bytes[i];
    current_input.size = std::max(current_input.size, offset + size);
    return GGPO_OK;
}

GGPOErrorCode SyncTestBackend::SyncInput(void* values, int32_t size, int32_t* disconnect_flags) {
    if (!failure.empty()) return GGPO_ERRORCODE_GENERAL_FAILURE;
    if (size < 0) return GGPO_ERRORCODE_INVALID_REQUEST;
    BeginLog(rollingback);
    if (rollingback) {
        // The front entry stays queued until CheckLastFrames has compared it, so the re-run reads
        // the input of the very frame being checked.
        last_input = saved_frames.front().input;
    } else {
        // No IncrementFrame has come before frame 0, so its starting state is saved here for the
        // first check, which loads frame 0.
        if (sync.GetFrameCount() == 0) sync.SaveCurrentFrame();
        last_input = current_input;
    }
    std::memset(values, 0, size_t(size));
    std::memcpy(values, last_input.bits, size_t(std::min(size, GameInput::kMaxBytes)));
    if (disconnect_flags) *disconnect_flags = 0;
    return GGPO_OK;
}

GGPOErrorCode SyncTestBackend::IncrementFrame() {
    if (!failure.empty()) return GGPO_ERRORCODE_GENERAL_FAILURE;
    sync.IncrementFrame();
    current_input.Erase();
    EndLog();
    // A re-run ends here: queueing it would feed the loop in CheckLastFrames and start a check
    // inside a check.
    if (rollingback) return GGPO_OK;

    const int32_t frame = sync.GetFrameCount();
    const SavedFrame& last = sync.GetLastSavedFrame();
    SavedInfo info;
    info.frame = frame;
    info.checksum = last.checksum;
    // Copied because GetLastSavedFrame gives the re-run's state by the time LogSavedStates needs
    // the first one.
    if (last.buf) info.buf.assign(last.buf, last.buf + std::max(last.cbuf, 0));
    info.input = last_input;
    saved_frames.push(std::move(info));

    // last_verified starts at 0, so entry 1 triggers the first check, and moving it to 1 makes
    // entry 2 trigger the next.
    if (frame - last_verified == kCheckDistance) CheckLastFrames(frame);
    return failure.empty() ? GGPO_OK : GGPO_ERRORCODE_GENERAL_FAILURE;
}

void SyncTestBackend::CheckLastFrames(int32_t frame) {
    if (!sync.LoadFrame(last_verified, GGPO_ROLLBACK_SYNCTEST)) {
        RaiseSyncError(Format("Frame %d is no longer saved", last_verified));
        return;
    }
    // Set before advance_frame, since the game's calls into SyncInput and IncrementFrame branch on
    // it.
    rollingback = true;
    while (!saved_frames.empty() && failure.empty()) {
        // The game runs the frame again, taking its input from the record.
        callbacks.advance_frame(callbacks.context, 0);
        const SavedInfo& info = saved_frames.front();
        const SavedFrame& replayed = sync.GetLastSavedFrame();
        // A game that skips IncrementFrame in its re-run shows up here, as the count has not moved
        // on to info.frame.
        if (info.frame != sync.GetFrameCount()) {
            RaiseSyncError(Format("Frame number %d does not match saved frame number %d", info.frame, frame));
        } else if (info.checksum != replayed.checksum) {
            LogSavedStates(info);
            RaiseSyncError(Format("Checksum for frame %d does not match saved (%d != %d)", frame, replayed.checksum,
                                  info.checksum));
        } else {
            std::printf("Checksum %08d for frame %d matches.\n", info.checksum, info.frame);
        }
        saved_frames.pop();
    }
    while (!saved_frames.empty()) saved_frames.pop();
    last_verified = frame;
    rollingback = false;
    // As after any rollback: the game closes what it opened for the re-run
    // (the sound of the re-simulated frames).
    if (callbacks.rollback_finished) callbacks.rollback_finished(callbacks.context);
}

void SyncTestBackend::LogSavedStates(const SavedInfo& info) {
    if (!callbacks.log_game_state) return;
    std::error_code ignored;
    std::filesystem::create_directories(options.log_folder, ignored);
    const int32_t frame = sync.GetFrameCount();
    const std::string original = options.log_folder + Format("/state-%04d-original.log", frame);
    const std::string replay = options.log_folder + Format("/state-%04d-replay.log", frame);
    const SavedFrame& replayed = sync.GetLastSavedFrame();
    callbacks.log_game_state(callbacks.context, original.c_str(), info.buf.data(), int32_t(info.buf.size()));
    callbacks.log_game_state(callbacks.context, replay.c_str(), replayed.buf, replayed.cbuf);
}

// The message itself is the stop flag: once failure is not empty, the loop in CheckLastFrames ends
// and IncrementFrame reports the error.
void SyncTestBackend::RaiseSyncError(const std::string& message) {
    failure = message;
    std::printf("%s\n", message.c_str());
    std::fflush(stdout);
    EndLog();
}

void SyncTestBackend::BeginLog(bool replay) {
    if (!options.trace_log) return;
    // Closes a log left open when SyncInput is called twice without an IncrementFrame between.
    EndLog();
    std::error_code ignored;
    std::filesystem::create_directories(options.log_folder, ignored);
    const std::string name = options.log_folder + Format("/%s-%04d-%s.log", "log", sync.GetFrameCount(),
                                                          replay ? "replay" : "original");
    logfp = std::fopen(name.c_str(), "w");
}

void SyncTestBackend::EndLog() {
    if (!logfp) return;
    std::fprintf(logfp, "Closing log file.\n");
    std::fclose(logfp);
    logfp = nullptr;
}

GGPOErrorCode SyncTestBackend::Logv(const char* format, va_list args) {
    // Text that comes with no log open, such as between IncrementFrame and the next SyncInput, is
    // dropped.
    if (logfp) std::vfprintf(logfp, format, args);
    return GGPO_OK;
}

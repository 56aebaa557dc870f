// talvorin-lobby: the lobby service as a program of its own.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lobby_service/lobby_server.h"
#include "platform/os/log.h"

namespace {

// The defaults in this text are written out by hand: the port and file are set in main, the
// address in LobbyServerConfig, and 8 and 65536 (64 * 1024) in LobbyLimits. Change them together.
const char* kUsage =
    "usage: talvorin-lobby [--bind ADDRESS] [--port PORT] [--storage LOCATION]\n"
    "                      [--lobbies-per-user N] [--data-per-user BYTES]\n"
    "  --bind ADDRESS     numeric IPv4 address to listen on (default 127.0.0.1;\n"
    "                     0.0.0.0 serves other machines)\n"
    "  --port PORT        TCP port (default 47800; 0 lets the system pick)\n"
    "  --storage LOCATION an SQLite file (default talvorin-lobby.db), or a\n"
    "                     PostgreSQL connection string (\"postgresql://...\" or\n"
    "                     \"host=... dbname=...\") for service processes that share\n"
    "                     one database\n"
    "  --lobbies-per-user N  the lobbies one player may be in at once, those it\n"
    "                     owns included (default 8)\n"
    "  --data-per-user BYTES the lobby data of the lobbies one player owns and\n"
    "                     its member data in every lobby, together (default 65536)\n"
    "The connection string can also come from TALVORIN_LOBBY_STORAGE, which\n"
    "keeps a password off the command line.\n";

// Accepts a decimal number only if the whole text is used up: "80x" stops at the x and is refused,
// as is an empty string. strtol clamps an overflowing value to the ends of long, which lie outside
// the ranges used here, so it is refused as well. out is written on success only.
bool ParseNumber(const char* text, long low, long high, long* out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || value < low || value > high) return false;
    *out = value;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    LobbyServerConfig config;
    config.port = 47800;
    config.storage = "talvorin-lobby.db";
    // Read before the options, so --storage overrides it.
    if (const char* storage = std::getenv("TALVORIN_LOBBY_STORAGE")) config.storage = storage;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // Handled before the check for a value, because these are the options that take none.
        if (option == "--help" || option == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        const bool known = option == "--bind" || option == "--port" || option == "--storage" ||
                           option == "--lobbies-per-user" || option == "--data-per-user";
        if (!value || !known) {
            std::fprintf(stderr, "talvorin-lobby: unknown option or missing value: %s\n%s", option.c_str(), kUsage);
            return 2;
        }
        // Steps over the value, whatever it looks like: "--port --help" takes "--help" as the port
        // and refuses it.
        ++i;
        long number = 0;
        if (option == "--bind") {
            config.bind = value;
        } else if (option == "--storage") {
            config.storage = value;
        } else if (option == "--port") {
            if (!ParseNumber(value, 0, 65535, &number)) {
                std::fprintf(stderr, "talvorin-lobby: not a port: %s\n", value);
                return 2;
            }
            config.port = uint16_t(number);
        } else if (option == "--lobbies-per-user") {
            if (!ParseNumber(value, 1, 1000000, &number)) {
                std::fprintf(stderr, "talvorin-lobby: not a number of lobbies from 1 to 1000000: %s\n", value);
                return 2;
            }
            config.limits.lobbies_per_user = uint32_t(number);
        } else if (!ParseNumber(value, 0, 1L << 30, &number)) {
            std::fprintf(stderr, "talvorin-lobby: not a number of bytes from 0 to 1073741824: %s\n", value);
            return 2;
        } else {
            config.limits.data_bytes_per_user = uint32_t(number);
        }
    }

    // Stop on SIGINT/SIGTERM: wait for them here, with the server on its
    // own thread.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before Start: a new thread inherits the signal mask, and with the signals
    // unblocked in the server's thread, one could end the process there instead of waiting for
    // sigwait.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    LobbyServer server;
    std::string error;
    if (!server.Start(config, &error)) {
        Log_Line("talvorin-lobby: %s", error.c_str());
        return 1;
    }
    // The storage location is not printed: a connection string may hold a
    // password.
    Log_Line("talvorin-lobby: listening on %s:%u", config.bind.c_str(), unsigned(server.Port()));
    std::fflush(stderr);
    int received = 0;
    sigwait(&stopSignals, &received);
    // Joins the thread and takes the users out of their lobbies; the destructor's Stop then finds
    // nothing left to do.
    server.Stop();
    return 0;
}

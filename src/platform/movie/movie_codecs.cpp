/*
 * Opens the FFmpeg libraries at run time and hands out one shared table of their functions. The
 * first acquire opens the five libraries and looks up the listed functions; while they stay
 * loaded, further acquires only raise the holder count. The last release closes the libraries and
 * resets the table. One mutex covers count, handles and table, so a second thread waits while the
 * first is loading.
 */
#include "platform/movie/movie_codecs.h"

#include <dlfcn.h>

#include <cstdint>
#include <mutex>

namespace {

// A library's file name from the major version in its headers: another
// major version has another interface.
#define MOVIE_CODEC_FILE(name, MAJOR) "lib" #name ".so." AV_STRINGIFY(MAJOR)
constexpr const char* kAvutilFile = MOVIE_CODEC_FILE(avutil, LIBAVUTIL_VERSION_MAJOR);
// The version macro is expanded before it becomes text: a major version of 60 gives
// "libavcodec.so.60".
constexpr const char* kAvcodecFile = MOVIE_CODEC_FILE(avcodec, LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kAvformatFile = MOVIE_CODEC_FILE(avformat, LIBAVFORMAT_VERSION_MAJOR);
constexpr const char* kSwresampleFile = MOVIE_CODEC_FILE(swresample, LIBSWRESAMPLE_VERSION_MAJOR);
constexpr const char* kSwscaleFile = MOVIE_CODEC_FILE(swscale, LIBSWSCALE_VERSION_MAJOR);
#undef MOVIE_CODEC_FILE

struct Libraries {
    void* avutil = nullptr;
    void* avcodec = nullptr;
    void* avformat = nullptr;
    void* swresample = nullptr;
    void* swscale = nullptr;
};

struct Loaded {
    std::mutex lock;
    Libraries libraries;
    MovieCodecs codecs;
    int32_t holders = 0;
};

Loaded& Codecs() {
    static Loaded loaded;
    return loaded;
}

bool OpenLibrary(const char* file, void** handle, std::string* error) {
    *handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (*handle) return true;
    // dlerror clears its message when read, so it is called once and the result kept.
    const char* why = dlerror();
    *error = std::string("the movie codec library ") + file + " cannot be loaded: " + (why ? why : "unknown");
    return false;
}

template <typename Function>
bool Resolve(void* library, const char* name, Function* function, std::string* error) {
    *function = reinterpret_cast<Function>(dlsym(library, name));
    if (*function) return true;
    *error = std::string("the movie codec libraries lack ") + name;
    return false;
}

// Unloads what is loaded, users of a library before it.
void Unload(Loaded& loaded) {
    Libraries& l = loaded.libraries;
    for (void** handle : {&l.swscale, &l.swresample, &l.avformat, &l.avcodec, &l.avutil}) {
        // A handle is null here when loading stopped part-way.
        if (*handle) dlclose(*handle);
        *handle = nullptr;
    }
    loaded.codecs = MovieCodecs();
}

bool Load(Loaded& loaded, std::string* error) {
    Libraries& l = loaded.libraries;
    MovieCodecs& codecs = loaded.codecs;
    bool ok = OpenLibrary(kAvutilFile, &l.avutil, error) && OpenLibrary(kAvcodecFile, &l.avcodec, error) &&
              OpenLibrary(kAvformatFile, &l.avformat, error) &&
              OpenLibrary(kSwresampleFile, &l.swresample, error) && OpenLibrary(kSwscaleFile, &l.swscale, error);
// ok is tested first, so after a failure no further lookup runs and the first message stays.
#define MOVIE_CODEC_RESOLVE(library, name) ok = ok && Resolve(l.library, #name, &codecs.name, error);
    MOVIE_CODEC_FUNCTIONS(MOVIE_CODEC_RESOLVE)
#undef MOVIE_CODEC_RESOLVE
    if (!ok) Unload(loaded);
    return ok;
}

}  // namespace

const MovieCodecs* MovieCodecs_Acquire(std::string* error) {
    Loaded& loaded = Codecs();
    std::lock_guard<std::mutex> guard(loaded.lock);
    if (loaded.holders == 0) {
        std::string why;
        // A failed load leaves the count at 0, so the next acquire tries again.
        if (!Load(loaded, &why)) {
            if (error) *error = why;
            return nullptr;
        }
    }
    ++loaded.holders;
    return &loaded.codecs;
}

void MovieCodecs_Release() {
    Loaded& loaded = Codecs();
    std::lock_guard<std::mutex> guard(loaded.lock);
    // A release with no holder left is ignored. After the last one, function pointers copied from
    // the table must not be called.
    if (loaded.holders > 0 && --loaded.holders == 0) Unload(loaded);
}

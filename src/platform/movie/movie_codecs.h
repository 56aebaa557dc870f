// The codec libraries movies are decoded with, loaded while a movie is open.
// The game builds against their headers but does not link them: with the
// libraries they pull in they take some 20 MiB, while most of a run (a
// battle, a menu) plays no movie.
#pragma once
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// Every function the decoder calls, with the library that holds it.
#define MOVIE_CODEC_FUNCTIONS(X)                                                                          \
    X(avutil, av_channel_layout_compare)                                                                 \
    X(avutil, av_channel_layout_copy)                                                                    \
    X(avutil, av_channel_layout_default)                                                                 \
    X(avutil, av_channel_layout_uninit)                                                                  \
    X(avutil, av_frame_alloc)                                                                            \
    X(avutil, av_frame_free)                                                                             \
    X(avutil, av_frame_unref)                                                                            \
    X(avutil, av_free)                                                                                   \
    X(avutil, av_freep)                                                                                  \
    X(avutil, av_log_set_level)                                                                          \
    X(avutil, av_malloc)                                                                                 \
    X(avutil, av_rescale)                                                                                \
    X(avutil, av_rescale_q)                                                                              \
    X(avcodec, av_packet_alloc)                                                                          \
    X(avcodec, av_packet_free)                                                                           \
    X(avcodec, av_packet_unref)                                                                          \
    X(avcodec, avcodec_alloc_context3)                                                                   \
    X(avcodec, avcodec_flush_buffers)                                                                    \
    X(avcodec, avcodec_free_context)                                                                     \
    X(avcodec, avcodec_open2)                                                                            \
    X(avcodec, avcodec_parameters_to_context)                                                            \
    X(avcodec, avcodec_receive_frame)                                                                    \
    X(avcodec, avcodec_send_packet)                                                                      \
    X(avformat, av_find_best_stream)                                                                     \
    X(avformat, av_guess_frame_rate)                                                                     \
    X(avformat, av_read_frame)                                                                           \
    X(avformat, av_seek_frame)                                                                           \
    X(avformat, avformat_alloc_context)                                                                  \
    X(avformat, avformat_close_input)                                                                    \
    X(avformat, avformat_find_stream_info)                                                               \
    X(avformat, avformat_open_input)                                                                     \
    X(avformat, avio_alloc_context)                                                                      \
    X(avformat, avio_context_free)                                                                       \
    X(swresample, swr_alloc_set_opts2)                                                                   \
    X(swresample, swr_convert)                                                                           \
    X(swresample, swr_free)                                                                              \
    X(swresample, swr_get_out_samples)                                                                   \
    X(swresample, swr_init)                                                                              \
    X(swscale, sws_freeContext)                                                                          \
    X(swscale, sws_getCachedContext)                                                                     \
    X(swscale, sws_scale)

struct MovieCodecs {
#define MOVIE_CODEC_POINTER(library, name) decltype(&::name) name = nullptr;
    MOVIE_CODEC_FUNCTIONS(MOVIE_CODEC_POINTER)
#undef MOVIE_CODEC_POINTER
};

// The functions, the libraries loaded when no stream holds them yet (of the
// major versions the game was built with). Null, with the reason in error,
// when a library or one of its functions is missing. Each call that answers
// the functions is matched by one MovieCodecs_Release.
const MovieCodecs* MovieCodecs_Acquire(std::string* error = nullptr);
// Lets the functions go once everything the libraries made is freed; the
// last holder's release unloads the libraries, so the memory their code
// takes is given back while no movie plays (the battle after the opening
// movie). Those that mark themselves never to be unloaded stay, and one of
// the others leaves about 12 KB behind each time: small beside the
// megabytes given back, and a run opens few movies.
void MovieCodecs_Release();

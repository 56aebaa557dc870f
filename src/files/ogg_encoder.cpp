/*
 * Encodes interleaved 16-bit samples into an Ogg Vorbis stream held in memory. Header packets go
 * out first, then samples pass in chunks through analysis, bitrate management and the Ogg stream,
 * whose finished pages are appended to the result. Bad arguments or refused encoder settings give
 * an empty result.
 */
#include "files/ogg_encoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace {
// Copies the page at once, because its pointers lead into the stream's own buffers, which later
// calls reuse.
void AppendPage(const ogg_page& page, std::vector<uint8_t>* out) {
    out->insert(out->end(), page.header, page.header + page.header_len);
    out->insert(out->end(), page.body, page.body + page.body_len);
}
}  // namespace

std::vector<uint8_t> OggEncoder_Encode(const int16_t* samples, int32_t frames, int32_t channels,
                                       int32_t rate, float quality) {
    std::vector<uint8_t> out;
    if (channels < 1 || channels > 2 || rate <= 0 || frames < 0) return out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed serial keeps generated data identical from build to build.
    ogg_stream_init(&stream, 0x54616C76);

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) AppendPage(page, &out);

    constexpr int32_t kChunk = 1024;
    int32_t done = 0;
    bool ended = false;
    while (!ended) {
        // For 2500 frames the passes take 1024, 1024 and 452, then 0, which leads to the
        // end-of-stream call below; zero frames go straight there.
        const int32_t count = std::min(kChunk, frames - done);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, count);
            for (int32_t i = 0; i < count; ++i)
                for (int32_t c = 0; c < channels; ++c)
                    buffer[c][i] = float(samples[(done + i) * channels + c]) / 32768.0f;
            vorbis_analysis_wrote(&dsp, count);
            done += count;
        } else {
            // A count of zero tells the encoder that the input is over, so it drains what it holds
            // and marks the last packet.
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    AppendPage(page, &out);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // Ends the loop even if no end-of-stream page came out, after writing whatever the stream
        // still holds.
        if (count <= 0 && !ended) {
            while (ogg_stream_flush(&stream, &page) != 0) AppendPage(page, &out);
            ended = true;
        }
    }
    // The info goes last because the block and analysis state were set up from it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

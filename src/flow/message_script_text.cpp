/*
 * Gives the message scripts' text holder its start values and hands its memory back.
 */
#include "flow/message_script_text.h"

namespace {
constexpr uint32_t kTextWhite = 0xFFFFFFFFu;
constexpr uint32_t kTextEdgeBlack = 0xFF000000u;
}  // namespace

void MessageScriptText_Construct(MessageScriptText& holder) {
    // Clears what the previous message left before the non-zero values go in.
    holder = MessageScriptText{};
    holder.fontName = "MS Gothic";
    const int32_t sizes[5] = {32, 32, 32, 0, 32};
    for (int32_t i = 0; i < 5; ++i) holder.sizes[i] = sizes[i];
    holder.textColour = kTextWhite;
    holder.edgeColour = kTextEdgeBlack;
}

void MessageScriptText_Reset(MessageScriptText& holder) { MessageScriptText_Construct(holder); }

void MessageScriptText_Destroy(MessageScriptText& holder) {
    // Swapping with an empty temporary gives up the storage, which clear() may keep.
    std::string().swap(holder.fontName);
    std::string().swap(holder.text);
    std::vector<std::string>().swap(holder.lines);
    std::vector<std::string>().swap(holder.tags);
}

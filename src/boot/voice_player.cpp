#include "boot/voice_player.h"

SeAsyncPlayer& VoicePlayer_Get() {
    // Made on first use, after the sound layer it plays through.
    static SeAsyncPlayer player;
    return player;
}

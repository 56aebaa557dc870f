// libFuzzer entry: any bytes as a ".pat" file, read and drawn.
#include "pat_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PatExercise(data, size);
    return 0;
}

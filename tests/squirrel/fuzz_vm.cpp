// Compiles arbitrary bytes and runs whatever compiles under an instruction
// budget: the VM must end every script with a result or a script error,
// never a crash.
#include <cstddef>
#include <cstdint>

#include "squirrel/squirrel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HSQUIRRELVM v = sq_open(1024);
  sq_setinstructionlimit(v, 20000);
  if (SQ_SUCCEEDED(sq_compilebuffer(v, reinterpret_cast<const SQChar*>(data), (SQInteger)size, "fuzz", SQFalse))) {
    sq_pushroottable(v);
    sq_call(v, 1, SQFalse, SQFalse);
    sq_pop(v, 1);
  }
  sq_collectgarbage(v);
  sq_close(v);
  return 0;
}

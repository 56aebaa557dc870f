// Feeds arbitrary bytes to the compiler: it must either produce a closure
// or report a compile error, never crash, hang or leak. Successfully
// compiled inputs are not run (scripts may loop forever by design).
#include <cstddef>
#include <cstdint>

#include "squirrel/squirrel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HSQUIRRELVM v = sq_open(1024);
  if (SQ_SUCCEEDED(sq_compilebuffer(v, reinterpret_cast<const SQChar*>(data), (SQInteger)size, "fuzz", SQFalse)))
    sq_pop(v, 1);
  sq_close(v);
  return 0;
}

// Debug information of compiled functions.
#include "squirrel/sq_func.h"

#include "squirrel/sq_string.h"

SQInteger SQFunctionProto::GetLine(const SQInstruction* curr) const {
  if (_lines.empty()) return 0;
  ptrdiff_t idx = curr - _instructions.data() - 1;
  if (idx < 0) idx = 0;
  if (idx >= (ptrdiff_t)_lines.size()) idx = (ptrdiff_t)_lines.size() - 1;
  return _lines[(size_t)idx];
}

const SQChar* SQFunctionProto::NameOf() const {
  return type(_name) == OT_STRING ? _stringval(_name) : "unknown";
}

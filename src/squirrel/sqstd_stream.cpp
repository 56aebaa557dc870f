// Methods of the `stream` class: reading and writing numbers and blobs,
// seeking. Numbers are stored little-endian, as Squirrel 2.2 on x86 stores
// them.
#include "squirrel/sqstd_stream.h"

#include <bit>
#include <cstdint>
#include <vector>

#include "squirrel/sqstd_util.h"

namespace {

// Natives recover the C++ stream from the instance at stack index 1, check that it is valid and
// pass the work to it. Numbers go through a small byte buffer, where LoadLe and StoreLe fix the
// byte order by shifting, so the host's own order does not matter. sqstd_declarestream registers
// the shared base class under this key, then declares the caller's class with the key as its base,
// so sqstd_getstream accepts instances of either.
constexpr const SQChar* kStreamKey = "std_stream";

// The letters of readn/writen and the width of each.
int NumberWidth(SQInteger format) {
  switch (format) {
    case 'l':
    case 'i':
    case 'f': return 4;
    case 's':
    case 'w': return 2;
    case 'c':
    case 'b': return 1;
    case 'd': return 8;
    default: return 0;
  }
}

// Starts at the highest byte so that p[0] ends up lowest: 34 12 in hex with n = 2 gives 0x1234.
// Bits above n bytes stay zero, so the caller must extend the sign.
uint64_t LoadLe(const uint8_t* p, int n) {
  uint64_t value = 0;
  for (int i = n - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

void StoreLe(uint8_t* p, uint64_t value, int n) {
  for (int i = 0; i < n; ++i) p[i] = uint8_t(value >> (8 * i));
}

// On null the error is already set, so callers just return SQ_ERROR.
SQStream* ValidStream(HSQUIRRELVM v) {
  SQStream* self = sqstd_getstream(v, 1);
  if (self && !self->IsValid()) {
    sq_throwerror(v, "the stream is invalid");
    return nullptr;
  }
  return self;
}

SQInteger stream_readblob(HSQUIRRELVM v) {
  SQStream* self = ValidStream(v);
  if (!self) return SQ_ERROR;
  SQInteger size = 0;
  sq_getinteger(v, 2, &size);
  // Capping at Len() bounds the temporary buffer by the stream rather than by the script's number.
  // Fewer bytes may still arrive, so the blob below is sized by `got`.
  if (size > self->Len()) size = self->Len();
  if (size <= 0) return sq_throwerror(v, "no data left to read");
  std::vector<uint8_t> data(size);
  SQInteger got = self->Read(data.data(), size);
  if (got <= 0) return sq_throwerror(v, "no data left to read");
  uint8_t* out = static_cast<uint8_t*>(sqstd_createblob(v, got));
  if (!out) return SQ_ERROR;
  std::copy(data.begin(), data.begin() + got, out);
  return 1;
}

// The stream of readn/writen and the width of the format letter at
// `format_idx`; NULL with the error set when either is bad.
SQStream* NumberStream(HSQUIRRELVM v, SQInteger format_idx, SQInteger& format, int& width) {
  SQStream* self = ValidStream(v);
  if (!self) return nullptr;
  sq_getinteger(v, format_idx, &format);
  width = NumberWidth(format);
  if (width == 0) {
    sq_throwerror(v, "invalid format");
    return nullptr;
  }
  return self;
}

SQInteger stream_readn(HSQUIRRELVM v) {
  SQInteger format = 0;
  int width = 0;
  SQStream* self = NumberStream(v, 2, format, width);
  if (!self) return SQ_ERROR;
  uint8_t bytes[8];
  if (self->Read(bytes, width) != width) return sq_throwerror(v, "io error");
  uint64_t raw = LoadLe(bytes, width);
  switch (format) {
    case 'l':
    // The cast to the signed type of the exact width extends the sign: the byte 0xFF reads as -1
    // with 'c' but as 255 with 'b'.
    case 'i': sq_pushinteger(v, SQInteger(int32_t(uint32_t(raw)))); break;
    case 's': sq_pushinteger(v, SQInteger(int16_t(uint16_t(raw)))); break;
    case 'w': sq_pushinteger(v, SQInteger(uint16_t(raw))); break;
    case 'c': sq_pushinteger(v, SQInteger(int8_t(uint8_t(raw)))); break;
    case 'b': sq_pushinteger(v, SQInteger(uint8_t(raw))); break;
    case 'f': sq_pushfloat(v, std::bit_cast<float>(uint32_t(raw))); break;
    // Only 'd' gets here, since NumberStream has refused unknown letters.
    default: sq_pushfloat(v, SQFloat(std::bit_cast<double>(raw))); break;
  }
  return 1;
}

SQInteger stream_writen(HSQUIRRELVM v) {
  SQInteger format = 0;
  int width = 0;
  SQStream* self = NumberStream(v, 3, format, width);
  if (!self) return SQ_ERROR;
  uint64_t raw = 0;
  if (format == 'f' || format == 'd') {
    SQFloat f = 0;
    sq_getfloat(v, 2, &f);
    // bit_cast needs equal sizes, so 'f' relies on a four-byte SQFloat, and 'd' must widen to
    // double first to fill eight bytes.
    raw = format == 'f' ? std::bit_cast<uint32_t>(f) : std::bit_cast<uint64_t>(double(f));
  } else {
    SQInteger i = 0;
    sq_getinteger(v, 2, &i);
    // Out-of-range values wrap, because StoreLe keeps just the low `width` bytes: 300 written with
    // 'b' stores 44.
    raw = uint32_t(i);
  }
  uint8_t bytes[8];
  StoreLe(bytes, raw, width);
  if (self->Write(bytes, width) != width) return sq_throwerror(v, "io error");
  return 0;
}

SQInteger stream_writeblob(HSQUIRRELVM v) {
  SQStream* self = ValidStream(v);
  if (!self) return SQ_ERROR;
  SQUserPointer data = nullptr;
  if (SQ_FAILED(sqstd_getblob(v, 2, &data))) return sq_throwerror(v, "invalid parameter");
  SQInteger size = sqstd_getblobsize(v, 2);
  if (self->Write(data, size) != size) return sq_throwerror(v, "io error");
  sq_pushinteger(v, size);
  return 1;
}

SQInteger stream_seek(HSQUIRRELVM v) {
  SQStream* self = ValidStream(v);
  if (!self) return SQ_ERROR;
  // The preset 'b' makes a call without an origin seek from the beginning.
  SQInteger offset = 0, origin = 'b';
  sq_getinteger(v, 2, &offset);
  if (sq_gettop(v) > 2) sq_getinteger(v, 3, &origin);
  switch (origin) {
    case 'b': origin = SQ_SEEK_SET; break;
    case 'c': origin = SQ_SEEK_CUR; break;
    case 'e': origin = SQ_SEEK_END; break;
    default: return sq_throwerror(v, "invalid origin");
  }
  sq_pushinteger(v, self->Seek(offset, origin));
  return 1;
}

SQInteger stream_tell(HSQUIRRELVM v) {
  SQStream* self = ValidStream(v);
  if (!self) return SQ_ERROR;
  sq_pushinteger(v, self->Tell());
  return 1;
}

SQInteger stream_len(HSQUIRRELVM v) {
  SQStream* self = ValidStream(v);
  if (!self) return SQ_ERROR;
  sq_pushinteger(v, self->Len());
  return 1;
}

// flush() and eos() answer 1 or null, as scripts test them for truth.
SQInteger PushFlag(HSQUIRRELVM v, bool flag) {
  // Returning 0 tells the VM that there is no result, which the script sees as null.
  if (!flag) return 0;
  sq_pushinteger(v, 1);
  return 1;
}

SQInteger stream_flush(HSQUIRRELVM v) {
  SQStream* self = ValidStream(v);
  if (!self) return SQ_ERROR;
  return PushFlag(v, self->Flush() == 0);
}

SQInteger stream_eos(HSQUIRRELVM v) {
  SQStream* self = ValidStream(v);
  if (!self) return SQ_ERROR;
  return PushFlag(v, self->EOS());
}

// Counts include the instance, and a negative count is a minimum, so -2 leaves the seek origin
// optional. The masks (x instance, n number) are checked before the call, which is why the methods
// ignore the results of sq_getinteger and sq_getfloat. The null row ends the table.
const SQRegFunction kStreamMethods[] = {
    {"readblob", stream_readblob, 2, "xn"},
    {"readn", stream_readn, 2, "xn"},
    {"writeblob", stream_writeblob, -2, "xx"},
    {"writen", stream_writen, 3, "xnn"},
    {"seek", stream_seek, -2, "xnn"},
    {"tell", stream_tell, 1, "x"},
    {"len", stream_len, 1, "x"},
    {"eos", stream_eos, 1, "x"},
    {"flush", stream_flush, 1, "x"},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

SQStream* sqstd_getstream(HSQUIRRELVM v, SQInteger idx) {
  SQUserPointer p = nullptr;
  if (SQ_FAILED(sq_getinstanceup(v, idx, &p, SQSTD_STREAM_TYPE_TAG)) || !p) {
    sq_throwerror(v, "invalid type tag");
    return nullptr;
  }
  return static_cast<SQStream*>(p);
}

// The instance owns its stream. The cast is right only because sqstd_streamup stores an SQStream*,
// not a pointer to the derived class.
SQInteger sqstd_releasestream(SQUserPointer p, SQInteger) {
  delete static_cast<SQStream*>(p);
  return 1;
}

SQRESULT sqstd_declarestream(HSQUIRRELVM v, const SQChar* name, const SQChar* regkey, SQUserPointer tag,
                             const SQRegFunction* methods, const SQRegFunction* globals) {
  if (sq_gettype(v, -1) != OT_TABLE) return sq_throwerror(v, "table expected");
  SQInteger top = sq_gettop(v);
  // The base class must exist before the subclass names it. With the root table on top, `stream`
  // is added there and not to the caller's table.
  sq_pushroottable(v);
  SQRESULT r = sqstd_declareclass(v, "stream", kStreamKey, SQSTD_STREAM_TYPE_TAG, nullptr, kStreamMethods);
  // Restores the caller's table to the top, on failure too, as the subclass and `globals` go into
  // it.
  sq_settop(v, top);
  if (SQ_FAILED(r)) return r;
  r = sqstd_declareclass(v, name, regkey, tag, kStreamKey, methods);
  if (SQ_FAILED(r)) return r;
  sqstd_registerfuncs(v, globals);
  return SQ_OK;
}

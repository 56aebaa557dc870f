// The blob class: a growable byte buffer with a read/write position, and the
// byte-order globals that go with it.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "squirrel/sqstd_stream.h"
#include "squirrel/sqstd_util.h"

namespace {

// Gives scripts a byte buffer object and C++ code direct access to its bytes. The constructor
// makes an SQBlob and AttachBlob ties it to the script instance; later calls get it back through
// GetBlob, which checks the type tag. The buffer's size is its capacity, while a separate length
// marks how much counts as content, and reads, indexing and swaps stop at that length. The globals
// work on single numbers and touch no blob.
constexpr const SQChar* kBlobKey = "std_blob";

class SQBlob final : public SQStream {
 public:
  explicit SQBlob(SQInteger size) : buf_(size_t(size), 0), size_(size) {}

  SQInteger Read(void* buffer, SQInteger n) override {
    n = std::min(n, size_ - ptr_);
    if (n <= 0) return 0;
    std::memcpy(buffer, buf_.data() + ptr_, size_t(n));
    ptr_ += n;
    return n;
  }
  SQInteger Write(const void* buffer, SQInteger n) override {
    if (n <= 0) return 0;
    // Growing to at least double keeps repeated small writes from reallocating each time. At
    // position 10 with capacity 12, writing 4 bytes needs 14, so the capacity becomes 24 while the
    // length becomes 14 at most, unless it was already larger.
    if (ptr_ + n > SQInteger(buf_.size())) buf_.resize(size_t(std::max(ptr_ + n, SQInteger(buf_.size()) * 2)), 0);
    std::memcpy(buf_.data() + ptr_, buffer, size_t(n));
    ptr_ += n;
    size_ = std::max(size_, ptr_);
    return n;
  }
  SQInteger Flush() override { return 0; }
  SQInteger Tell() override { return ptr_; }
  SQInteger Len() override { return size_; }
  SQInteger Seek(SQInteger offset, SQInteger origin) override {
    SQInteger from = origin == SQ_SEEK_CUR ? ptr_ : origin == SQ_SEEK_END ? size_ : 0;
    // Computed wide so a huge offset cannot wrap into range.
    int64_t target = int64_t(from) + offset;
    // A target equal to the length is allowed, as that is where appending starts. A refused seek
    // leaves the position unchanged.
    if (target < 0 || target > size_) return -1;
    ptr_ = SQInteger(target);
    return 0;
  }
  bool IsValid() override { return true; }
  bool EOS() override { return ptr_ == size_; }

  // Changes the capacity; the length only ever shrinks with it, so a grown
  // blob still reads as long as it was until something is written.
  void Resize(SQInteger n) {
    buf_.resize(size_t(n), 0);
    size_ = std::min(size_, n);
    // The position must not pass the length, or Read and Write would work outside the buffer:
    // shrinking a blob of length 10 at position 8 to 4 sets both to 4.
    ptr_ = std::min(ptr_, n);
  }
  uint8_t* Data() { return buf_.data(); }

 private:
  std::vector<uint8_t> buf_;  // its size is the capacity
  SQInteger size_ = 0;
  SQInteger ptr_ = 0;
};

SQBlob* GetBlob(HSQUIRRELVM v, SQInteger idx) {
  SQUserPointer p = nullptr;
  // The tag also matches script classes derived from blob, as sq_getinstanceup searches the base
  // classes. The null test catches an instance with no native object attached.
  if (SQ_FAILED(sq_getinstanceup(v, idx, &p, SQSTD_BLOB_TYPE_TAG)) || !p) {
    sq_throwerror(v, "invalid type tag");
    return nullptr;
  }
  return static_cast<SQBlob*>(static_cast<SQStream*>(p));
}

SQRESULT AttachBlob(HSQUIRRELVM v, SQBlob* b) {
  // This function takes ownership of the blob: it deletes it if the instance refuses the pointer,
  // and otherwise leaves it to the release hook. Callers must not delete it after a failure.
  if (SQ_FAILED(sq_setinstanceup(v, 1, sqstd_streamup(b)))) {
    delete b;
    return sq_throwerror(v, "cannot create blob");
  }
  sq_setreleasehook(v, 1, sqstd_releasestream);
  return SQ_OK;
}

SQInteger blob_constructor(HSQUIRRELVM v) {
  SQInteger size = 0;
  if (sq_gettop(v) >= 2) sq_getinteger(v, 2, &size);
  // Must come before the SQBlob is built, since the conversion to size_t would turn a negative
  // size into a huge one.
  if (size < 0) return sq_throwerror(v, "cannot create blob with negative size");
  return SQ_FAILED(AttachBlob(v, new SQBlob(size))) ? SQ_ERROR : 0;
}

SQInteger blob_resize(HSQUIRRELVM v) {
  SQBlob* self = GetBlob(v, 1);
  if (!self) return SQ_ERROR;
  SQInteger size = 0;
  sq_getinteger(v, 2, &size);
  if (size < 0) return sq_throwerror(v, "resize failed");
  self->Resize(size);
  return 0;
}

// Reverses the bytes of every whole group of `width` bytes.
SQInteger SwapGroups(HSQUIRRELVM v, int width) {
  SQBlob* self = GetBlob(v, 1);
  if (!self) return SQ_ERROR;
  uint8_t* p = self->Data();
  // Leftover bytes at the end stay as they are: with length 7 and width 4, bytes 0 to 3 are
  // reversed and 4 to 6 are untouched.
  for (SQInteger i = 0; i + width <= self->Len(); i += width) std::reverse(p + i, p + i + width);
  return 0;
}

SQInteger blob_swap2(HSQUIRRELVM v) { return SwapGroups(v, 2); }
SQInteger blob_swap4(HSQUIRRELVM v) { return SwapGroups(v, 4); }

SQInteger blob__set(HSQUIRRELVM v) {
  SQBlob* self = GetBlob(v, 1);
  if (!self) return SQ_ERROR;
  SQInteger idx = 0, value = 0;
  sq_getinteger(v, 2, &idx);
  sq_getinteger(v, 3, &value);
  if (idx < 0 || idx >= self->Len()) return sq_throwerror(v, "index out of range");
  // Keeps the low eight bits, so 258 is stored as 2; the value returned to the script is still the
  // 258 it passed.
  self->Data()[idx] = uint8_t(value);
  sq_push(v, 3);
  return 1;
}

SQInteger blob__get(HSQUIRRELVM v) {
  SQBlob* self = GetBlob(v, 1);
  if (!self) return SQ_ERROR;
  SQInteger idx = 0;
  sq_getinteger(v, 2, &idx);
  if (idx < 0 || idx >= self->Len()) return sq_throwerror(v, "index out of range");
  sq_pushinteger(v, self->Data()[idx]);
  return 1;
}

SQInteger blob__nexti(HSQUIRRELVM v) {
  SQBlob* self = GetBlob(v, 1);
  if (!self) return SQ_ERROR;
  SQInteger next = 0;
  // Iteration begins with a null index, which selects 0; after that the previous index is passed
  // in. Returning no value at the end stops the loop, at once for an empty blob.
  if (sq_gettype(v, 2) != OT_NULL) {
    if (SQ_FAILED(sq_getinteger(v, 2, &next))) return sq_throwerror(v, "internal error (_nexti) wrong argument type");
    ++next;
  }
  if (next >= self->Len()) return 0;
  sq_pushinteger(v, next);
  return 1;
}

SQInteger blob__typeof(HSQUIRRELVM v) {
  sq_pushstring(v, "blob", -1);
  return 1;
}

// A cloned instance gets its own copy of the bytes; without this both
// instances would share, and both release, one buffer.
SQInteger blob__cloned(HSQUIRRELVM v) {
  SQBlob* other = GetBlob(v, 2);
  if (!other) return SQ_ERROR;
  // Slot 1 is the new instance and slot 2 the original. The copy's capacity equals the original's
  // length, so spare capacity is not carried over, and its position starts at 0.
  auto* copy = new SQBlob(other->Len());
  std::copy_n(other->Data(), other->Len(), copy->Data());
  return SQ_FAILED(AttachBlob(v, copy)) ? SQ_ERROR : 0;
}

SQInteger blob_casti2f(HSQUIRRELVM v) {
  SQInteger i = 0;
  sq_getinteger(v, 2, &i);
  // Reinterprets the bits instead of converting the number: 0x3F800000 becomes 1.0. The cast
  // compiles only while both types have the same size.
  sq_pushfloat(v, std::bit_cast<SQFloat>(i));
  return 1;
}

SQInteger blob_castf2i(HSQUIRRELVM v) {
  SQFloat f = 0;
  sq_getfloat(v, 2, &f);
  sq_pushinteger(v, std::bit_cast<SQInteger>(f));
  return 1;
}

// Squirrel 2.2 swaps the two bytes of the low half without masking the
// result: the half is sign-extended and shifted whole, so swap2(0x1234) is
// 0x123412. Scripts that store its result may rely on that.
SQInteger blob_gswap2(HSQUIRRELVM v) {
  SQInteger i = 0;
  sq_getinteger(v, 2, &i);
  uint32_t half = uint32_t(int32_t(int16_t(i)));
  // For a negative half the sign bits move up too: 0x8001 extends to 0xFFFF8001 and gives
  // 0xFF800180.
  sq_pushinteger(v, SQInteger((half << 8) | ((half >> 8) & 0xFF)));
  return 1;
}

// Moves each byte to its mirrored place: 0x12345678 becomes 0x78563412.
uint32_t ByteSwap32(uint32_t x) { return x >> 24 | (x >> 8 & 0xFF00) | (x << 8 & 0xFF0000) | x << 24; }

SQInteger blob_gswap4(HSQUIRRELVM v) {
  SQInteger i = 0;
  sq_getinteger(v, 2, &i);
  sq_pushinteger(v, SQInteger(ByteSwap32(uint32_t(i))));
  return 1;
}

SQInteger blob_gswapfloat(HSQUIRRELVM v) {
  SQFloat f = 0;
  sq_getfloat(v, 2, &f);
  sq_pushfloat(v, std::bit_cast<SQFloat>(ByteSwap32(std::bit_cast<uint32_t>(f))));
  return 1;
}

const SQRegFunction kBlobMethods[] = {
    {"constructor", blob_constructor, -1, "xn"},
    {"resize", blob_resize, 2, "xn"},
    {"swap2", blob_swap2, 1, "x"},
    {"swap4", blob_swap4, 1, "x"},
    {"_set", blob__set, 3, "xnn"},
    {"_get", blob__get, 2, "xn"},
    {"_typeof", blob__typeof, 1, "x"},
    {"_nexti", blob__nexti, 2, "x"},
    {"_cloned", blob__cloned, 2, "xx"},
    {nullptr, nullptr, 0, nullptr},
};

const SQRegFunction kBlobGlobals[] = {
    {"casti2f", blob_casti2f, 2, ".n"}, {"castf2i", blob_castf2i, 2, ".n"},      {"swap2", blob_gswap2, 2, ".n"},
    {"swap4", blob_gswap4, 2, ".n"},    {"swapfloat", blob_gswapfloat, 2, ".n"}, {nullptr, nullptr, 0, nullptr},
};

}  // namespace

// The pointer goes straight into the blob's vector, so a write or resize that reallocates makes it
// stale; fetch it again after either.
SQRESULT sqstd_getblob(HSQUIRRELVM v, SQInteger idx, SQUserPointer* ptr) {
  SQUserPointer p = nullptr;
  if (SQ_FAILED(sq_getinstanceup(v, idx, &p, SQSTD_BLOB_TYPE_TAG)) || !p) return SQ_ERROR;
  *ptr = static_cast<SQBlob*>(static_cast<SQStream*>(p))->Data();
  return SQ_OK;
}

// Returns -1 for a value that is not a blob, which keeps it apart from the 0 of an empty one.
SQInteger sqstd_getblobsize(HSQUIRRELVM v, SQInteger idx) {
  SQUserPointer p = nullptr;
  if (SQ_FAILED(sq_getinstanceup(v, idx, &p, SQSTD_BLOB_TYPE_TAG)) || !p) return -1;
  return static_cast<SQBlob*>(static_cast<SQStream*>(p))->Len();
}

// On success the new instance stays on top of the stack and owns the returned bytes; a failure
// restores the entry height.
SQUserPointer sqstd_createblob(HSQUIRRELVM v, SQInteger size) {
  sq_pushinteger(v, size);
  if (SQ_FAILED(sqstd_construct(v, kBlobKey, 1))) return nullptr;
  SQUserPointer data = nullptr;
  if (SQ_FAILED(sqstd_getblob(v, -1, &data))) {
    sq_pop(v, 1);
    return nullptr;
  }
  return data;
}

SQRESULT sqstd_register_bloblib(HSQUIRRELVM v) {
  return sqstd_declarestream(v, "blob", kBlobKey, SQSTD_BLOB_TYPE_TAG, kBlobMethods, kBlobGlobals);
}

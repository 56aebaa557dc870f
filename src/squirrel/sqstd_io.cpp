// The io library: the file class over C stdio, the standard streams, and
// loading script files.
//
// Scripts may open files for reading only. Opening for writing would let a
// data file truncate or overwrite any file the game can reach, and no script
// needs it; C++ code that wants a script to write hands it a FILE through
// sqstd_createfile. There is no remove() or rename() for the same reason.
#include <cstdio>
#include <cstring>
#include <string>

#include "squirrel/sqstd_stream.h"
#include "squirrel/sqstd_util.h"

namespace {

// Wraps C stdio files as script stream objects and compiles or runs script files. A script's
// file() call opens by name, while sqstd_createfile passes an existing FILE through the same
// constructor, with a flag saying whether the stream closes it. Loading is separate from the file
// class: ReadWhole fetches the bytes, DecodeScript turns them into plain text, sqstd_loadfile
// compiles that, and sqstd_dofile also calls the result. Registration declares the class first,
// because the standard streams are instances of it.
constexpr const SQChar* kFileKey = "std_file";

int StdioOrigin(SQInteger origin) {
  switch (origin) {
    case SQ_SEEK_CUR: return SEEK_CUR;
    case SQ_SEEK_END: return SEEK_END;
    default: return SEEK_SET;
  }
}

class SQFileStream final : public SQStream {
 public:
  SQFileStream(SQFILE file, bool owns) : file_(file), owns_(owns) {}
  ~SQFileStream() override {
    // A stream that does not own its file leaves it open, so collecting the script object for
    // stdout does not close stdout for the program.
    if (owns_ && file_) sqstd_fclose(file_);
  }
  // An element size of 1 makes the returned count a number of bytes.
  SQInteger Read(void* buffer, SQInteger size) override { return sqstd_fread(buffer, 1, size, file_); }
  SQInteger Write(const void* buffer, SQInteger size) override {
    return sqstd_fwrite(const_cast<void*>(buffer), 1, size, file_);
  }
  SQInteger Flush() override { return sqstd_fflush(file_); }
  SQInteger Tell() override { return sqstd_ftell(file_); }
  // Measures by seeking to the end and then back to the saved position. The position belongs to
  // the FILE, so other users of the same FILE see it move in between.
  SQInteger Len() override {
    SQInteger prev = Tell();
    Seek(0, SQ_SEEK_END);
    SQInteger size = Tell();
    Seek(prev, SQ_SEEK_SET);
    return size;
  }
  SQInteger Seek(SQInteger offset, SQInteger origin) override { return sqstd_fseek(file_, offset, origin); }
  bool IsValid() override { return file_ != nullptr; }
  // Becomes true only after a read has run into the end, unlike a blob, which reports the end as
  // soon as its position reaches the length.
  bool EOS() override { return sqstd_feof(file_) != 0; }
  SQFILE File() const { return file_; }

 private:
  SQFILE file_;
  bool owns_;
};

// Compares the whole string, so "r+" is refused even though it begins with r, because it would
// also allow writing.
bool IsReadMode(const char* mode) { return std::strcmp(mode, "r") == 0 || std::strcmp(mode, "rb") == 0; }

SQInteger file_constructor(HSQUIRRELVM v) {
  SQFILE file = nullptr;
  bool owns = true;
  if (sq_gettop(v) >= 3 && sq_gettype(v, 2) == OT_STRING && sq_gettype(v, 3) == OT_STRING) {
    const SQChar *name = nullptr, *mode = nullptr;
    sq_getstring(v, 2, &name);
    sq_getstring(v, 3, &mode);
    // Checked before the file is opened, since opening with a mode such as "w" would already
    // truncate it.
    if (!IsReadMode(mode)) return sq_throwerror(v, "files can only be opened for reading");
    file = sqstd_fopen(name, mode);
    if (!file) return sq_throwerror(v, "cannot open file");
  } else if (sq_gettype(v, 2) == OT_USERPOINTER) {
    sq_getuserpointer(v, 2, &file);
    SQBool own = SQFalse;
    if (sq_gettop(v) >= 3) sq_getbool(v, 3, &own);
    owns = own != SQFalse;
  } else {
    return sq_throwerror(v, "wrong parameter");
  }
  auto* stream = new SQFileStream(file, owns);
  if (SQ_FAILED(sq_setinstanceup(v, 1, sqstd_streamup(stream)))) {
    // Deleting the stream also closes the file if the stream owns it, so this path needs no
    // separate close.
    delete stream;
    return sq_throwerror(v, "cannot create file instance");
  }
  sq_setreleasehook(v, 1, sqstd_releasestream);
  return 0;
}

SQInteger file__typeof(HSQUIRRELVM v) {
  sq_pushstring(v, "file", -1);
  return 1;
}

const SQRegFunction kFileMethods[] = {
    {"constructor", file_constructor, -2, "x"},
    {"_typeof", file__typeof, 1, "x"},
    {nullptr, nullptr, 0, nullptr},
};

// Turns the bytes of a script file into the text the compiler reads. A
// UTF-16 or UTF-8 byte-order mark is honoured, but such files must hold
// only ASCII: scripts are byte strings in the game's own code page.
// Compiled script files (marked 0xFAFA) are refused.
bool DecodeScript(const std::string& raw, std::string& text, const char*& error) {
  // Plain char may be signed, in which case bytes from 0x80 up would be negative and fail the
  // comparisons with the marks below.
  const auto* b = reinterpret_cast<const unsigned char*>(raw.data());
  size_t n = raw.size();
  if (n >= 2 && b[0] == 0xFA && b[1] == 0xFA) {
    error = "compiled script files are not supported";
    return false;
  }
  bool utf16le = n >= 2 && b[0] == 0xFF && b[1] == 0xFE;
  bool utf16be = n >= 2 && b[0] == 0xFE && b[1] == 0xFF;
  if (utf16le || utf16be) {
    text.clear();
    for (size_t i = 2; i + 1 < n; i += 2) {
      // Joins two bytes in the order the mark gave: 41 00 in little-endian and 00 41 in big-endian
      // both give 0x41, the letter A. The loop condition drops an odd last byte.
      unsigned unit = utf16le ? (b[i] | b[i + 1] << 8) : (b[i] << 8 | b[i + 1]);
      if (unit >= 0x80) {
        error = "non-ASCII character in a UTF-16 script";
        return false;
      }
      text.push_back(char(unit));
    }
    return true;
  }
  // The three bytes of the mark are skipped, so the compiler does not see them. Without a mark the
  // start is 0 and bytes from 0x80 up pass through unchanged as code page text.
  size_t start = n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF ? 3 : 0;
  if (start == 3) {
    for (size_t i = 3; i < n; ++i) {
      if (b[i] >= 0x80) {
        error = "non-ASCII character in a UTF-8 script";
        return false;
      }
    }
  }
  text.assign(raw, start, std::string::npos);
  return true;
}

bool ReadWhole(const SQChar* path, std::string& out) {
  // Binary mode keeps the C library from translating line endings, which could break up the byte
  // pairs of a UTF-16 file.
  SQFILE file = sqstd_fopen(path, "rb");
  if (!file) return false;
  char chunk[4096];
  SQInteger got = 0;
  out.clear();
  while ((got = sqstd_fread(chunk, 1, sizeof chunk, file)) > 0) out.append(chunk, size_t(got));
  sqstd_fclose(file);
  return true;
}

SQInteger io_loadfile(HSQUIRRELVM v) {
  const SQChar* path = nullptr;
  SQBool printerror = SQFalse;
  sq_getstring(v, 2, &path);
  if (sq_gettop(v) >= 3) sq_getbool(v, 3, &printerror);
  return SQ_SUCCEEDED(sqstd_loadfile(v, path, printerror)) ? 1 : SQ_ERROR;
}

SQInteger io_dofile(HSQUIRRELVM v) {
  const SQChar* path = nullptr;
  SQBool printerror = SQFalse;
  sq_getstring(v, 2, &path);
  if (sq_gettop(v) >= 3) sq_getbool(v, 3, &printerror);
  // sqstd_dofile takes the script's `this` from the top of the stack, so the caller's own `this`
  // is pushed and the script runs in the same environment.
  sq_push(v, 1);
  return SQ_SUCCEEDED(sqstd_dofile(v, path, SQTrue, printerror)) ? 1 : SQ_ERROR;
}

const SQRegFunction kIoGlobals[] = {
    {"loadfile", io_loadfile, -2, ".sb"},
    {"dofile", io_dofile, -2, ".sb"},
    {nullptr, nullptr, 0, nullptr},
};

void AddStdStream(HSQUIRRELVM v, const SQChar* name, FILE* file) {
  sq_pushstring(v, name, -1);
  // A failed creation leaves just the name to remove, and registration goes on without that
  // stream. On success name and instance are added to the table below them, at -3.
  if (SQ_FAILED(sqstd_createfile(v, file, SQFalse))) {
    sq_pop(v, 1);
    return;
  }
  sq_newslot(v, -3, SQFalse);
}

}  // namespace

SQFILE sqstd_fopen(const SQChar* filename, const SQChar* mode) { return std::fopen(filename, mode); }

SQInteger sqstd_fread(SQUserPointer buffer, SQInteger size, SQInteger count, SQFILE file) {
  return SQInteger(std::fread(buffer, size_t(size), size_t(count), static_cast<FILE*>(file)));
}

SQInteger sqstd_fwrite(const SQUserPointer buffer, SQInteger size, SQInteger count, SQFILE file) {
  return SQInteger(std::fwrite(buffer, size_t(size), size_t(count), static_cast<FILE*>(file)));
}

SQInteger sqstd_fseek(SQFILE file, SQInteger offset, SQInteger origin) {
  // The origin is mapped because the library's seek constants need not have the values of the C
  // ones; an origin that is neither current nor end counts as the start.
  return std::fseek(static_cast<FILE*>(file), long(offset), StdioOrigin(origin));
}

SQInteger sqstd_ftell(SQFILE file) { return SQInteger(std::ftell(static_cast<FILE*>(file))); }
SQInteger sqstd_fflush(SQFILE file) { return std::fflush(static_cast<FILE*>(file)); }
SQInteger sqstd_fclose(SQFILE file) { return std::fclose(static_cast<FILE*>(file)); }
SQInteger sqstd_feof(SQFILE file) { return std::feof(static_cast<FILE*>(file)); }

// The two values become arguments 2 and 3 of file_constructor. The new instance is left on top of
// the stack.
SQRESULT sqstd_createfile(HSQUIRRELVM v, SQFILE file, SQBool own) {
  sq_pushuserpointer(v, file);
  sq_pushbool(v, own);
  return sqstd_construct(v, kFileKey, 2);
}

// The FILE is only lent: the stream keeps its ownership, so the caller must not close a file the
// stream owns.
SQRESULT sqstd_getfile(HSQUIRRELVM v, SQInteger idx, SQFILE* file) {
  SQUserPointer p = nullptr;
  if (SQ_FAILED(sq_getinstanceup(v, idx, &p, SQSTD_FILE_TYPE_TAG)) || !p) {
    return sq_throwerror(v, "not a file");
  }
  *file = static_cast<SQFileStream*>(static_cast<SQStream*>(p))->File();
  return SQ_OK;
}

SQRESULT sqstd_loadfile(HSQUIRRELVM v, const SQChar* filename, SQBool printerror) {
  std::string raw, text;
  if (!ReadWhole(filename, raw)) return sq_throwerror(v, "cannot open the file");
  const char* error = nullptr;
  if (!DecodeScript(raw, text, error)) return sq_throwerror(v, error);
  return sq_compilebuffer(v, text.data(), SQInteger(text.size()), filename, printerror);
}

SQRESULT sqstd_dofile(HSQUIRRELVM v, const SQChar* filename, SQBool retval, SQBool printerror) {
  if (SQ_FAILED(sqstd_loadfile(v, filename, printerror))) return SQ_ERROR;
  // Copies the `this` value from below the compiled closure to serve as the call's one argument.
  // The original stays on the stack for the caller to remove, on success and on failure.
  sq_push(v, -2);
  if (SQ_FAILED(sq_call(v, 1, retval, SQTrue))) {
    sq_pop(v, 1);
    return SQ_ERROR;
  }
  // The closure is still there after the call: under the result if one was asked for, otherwise on
  // top.
  sq_remove(v, retval ? -2 : -1);
  return SQ_OK;
}

SQRESULT sqstd_register_iolib(HSQUIRRELVM v) {
  SQInteger top = sq_gettop(v);
  if (SQ_FAILED(sqstd_declarestream(v, "file", kFileKey, SQSTD_FILE_TYPE_TAG, kFileMethods, kIoGlobals))) {
    return SQ_ERROR;
  }
  // The class declaration must have left the target table on top, since AddStdStream adds its slot
  // there.
  AddStdStream(v, "stdout", stdout);
  AddStdStream(v, "stdin", stdin);
  AddStdStream(v, "stderr", stderr);
  sq_settop(v, top);
  return SQ_OK;
}

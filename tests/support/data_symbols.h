// The data objects a binary's symbol table names, read with binutils' nm and
// named as `nm -C` shows them: the writable globals, file-scope statics and
// function-local statics (sections .bss and .data, thread-local ones too),
// without the compiler's own objects (vtables, type information, guard
// variables, exception-handling references, sanitizer records) and without
// read-only data (.rodata, .data.rel.ro).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct DataSymbol {
    std::string name;
    uint64_t value = 0;  // the symbol's value: its address before relocation
    uint64_t size = 0;
    bool threadLocal = false;
};

// The data symbols of an object file, archive or executable; false with
// `error` set when nm could not read it.
bool DataSymbols_Read(const std::string& file, std::vector<DataSymbol>& symbols, std::string& error);

// The running program's own executable and the address one of its symbols
// has in this process (the value moved by the load address).
std::string DataSymbols_OwnExecutable();
const uint8_t* DataSymbols_OwnAddress(const DataSymbol& symbol);

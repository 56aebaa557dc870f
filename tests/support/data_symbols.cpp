/*
 * Lists a program's writable data objects by running nm on its file and parsing the text, and
 * finds where such an object lies in the running process. DataSymbols_OwnExecutable gives the path
 * to read, DataSymbols_Read fills the list, and DataSymbols_OwnAddress turns an entry's link-time
 * value into a pointer, which holds only for symbols read from the running program's own file.
 */
#include "support/data_symbols.h"

#include <link.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>

namespace {

// What the compiler and the sanitizers add beside the program's own objects.
constexpr const char* kCompilerPrefixes[] = {
    "vtable for ", "construction vtable for ", "VTT for ", "typeinfo for ", "typeinfo name for ",
    "guard variable for ", "DW.ref.", "__odr_asan", "__asan", "___asan", "__ubsan", "__sancov",
};

// The prefix has to be the whole name or end at a dot: `.data.x` counts, `.data1` does not.
// `.data.rel.ro` is left out because the loader makes it read-only once relocated.
bool IsWritableDataSection(const std::string& section) {
    for (const char* prefix : {".bss", ".data", ".tbss", ".tdata"}) {
        const std::string p = prefix;
        if (section.compare(0, p.size(), p) == 0 && (section.size() == p.size() || section[p.size()] == '.'))
            return section.compare(0, 12, ".data.rel.ro") != 0;
    }
    return false;
}

bool IsCompilerObject(const std::string& name) {
    for (const char* prefix : kCompilerPrefixes)
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// One line of nm's System V format: name|value|class|type|size|line|section.
// A name may itself hold a '|' (operator|), so the fields are taken from
// the end.
bool ParseLine(const std::string& line, DataSymbol& symbol) {
    std::vector<size_t> bars;
    for (size_t at = line.find('|'); at != std::string::npos; at = line.find('|', at + 1)) bars.push_back(at);
    // Seven fields need six bars. For `operator|` there are seven, so bars[n - 6] is the second
    // one and the name keeps its own bar. nm's heading line falls out below, as its type column is
    // neither OBJECT nor TLS.
    if (bars.size() < 6) return false;
    const size_t n = bars.size();
    auto field = [&](size_t from, size_t to) { return Trim(line.substr(from + 1, to - from - 1)); };
    const std::string section = Trim(line.substr(bars[n - 1] + 1));
    const std::string size = field(bars[n - 3], bars[n - 2]);
    const std::string type = field(bars[n - 4], bars[n - 3]);
    const std::string value = field(bars[n - 6], bars[n - 5]);
    if (type != "OBJECT" && type != "TLS") return false;
    if (!IsWritableDataSection(section) || value.empty()) return false;
    symbol.name = Trim(line.substr(0, bars[n - 6]));
    if (IsCompilerObject(symbol.name)) return false;
    symbol.value = std::stoull(value, nullptr, 16);
    symbol.size = size.empty() ? 0 : std::stoull(size, nullptr, 16);
    symbol.threadLocal = type == "TLS" || section.rfind(".t", 0) == 0;
    return true;
}

// Makes one literal shell word: `it's` becomes `'it'\''s'`.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

int FirstObjectBias(struct dl_phdr_info* info, size_t, void* data) {
    *static_cast<uintptr_t*>(data) = info->dlpi_addr;
    return 1;  // the first entry is the program itself
}

}  // namespace

bool DataSymbols_Read(const std::string& file, std::vector<DataSymbol>& symbols, std::string& error) {
    // Standard error joins the pipe so that nm's own message can be quoted when it fails.
    const std::string command = Quoted(TALVORIN_NM) + " -C --defined-only -f sysv " + Quoted(file) + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        error = std::string("cannot run ") + TALVORIN_NM;
        return false;
    }
    std::string text;
    std::array<char, 4096> chunk;
    while (size_t n = fread(chunk.data(), 1, chunk.size(), pipe.get())) text.append(chunk.data(), n);
    // release() hands the pipe over so that it is closed once, here, where the exit status is
    // available. A missing nm also shows up here, since popen itself only starts the shell.
    const int status = pclose(pipe.release());
    if (status != 0) {
        error = std::string(TALVORIN_NM) + " failed on " + file + ": " + text.substr(0, 400);
        return false;
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        DataSymbol symbol;
        if (ParseLine(line, symbol)) symbols.push_back(std::move(symbol));
    }
    return true;
}

std::string DataSymbols_OwnExecutable() {
    std::array<char, 4096> path{};
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    return n > 0 ? std::string(path.data(), size_t(n)) : std::string();
}

// The bias is what the loader added to link-time addresses: value 0x4010 with bias 0x555555554000
// gives 0x555555558010. It stays fixed while the process runs, so it is looked up once.
const uint8_t* DataSymbols_OwnAddress(const DataSymbol& symbol) {
    static const uintptr_t bias = [] {
        uintptr_t found = 0;
        dl_iterate_phdr(FirstObjectBias, &found);
        return found;
    }();
    return reinterpret_cast<const uint8_t*>(bias + symbol.value);
}

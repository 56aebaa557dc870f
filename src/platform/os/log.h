// The game's log. Every line goes to stderr and, once the log file is
// started, to that file too. Lines logged before the file starts are kept
// and written to it first, so the file holds the whole run.
//
// A line is written with one call, so lines from several threads never mix
// and a crash leaves only whole lines behind. Nothing here ever fails the
// game: a file that cannot be written leaves the log on stderr alone.
#pragma once
#include <string>

// One line, printf-style, without its line end.
void Log_Line(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Starts the log file at path, replacing what it held; false when it cannot
// be written.
bool Log_StartFile(const std::string& path);
// Closes the file; later lines go to stderr only (and are kept again).
void Log_StopFile();

// The game's log. Every line goes to the log file once it is started; lines
// logged before the file starts are kept and written to it first, so the
// file holds the whole run. Log_Line is for what the person at the terminal
// should see (what runs, what went wrong with which file) and goes to stderr
// as well; Log_Trace is for the steps of a run that only whoever reads the
// log file afterwards wants, and stays out of the terminal.
//
// A line is written with one call, so lines from several threads never mix
// and a crash leaves only whole lines behind. Nothing here ever fails the
// game: a file that cannot be written leaves the terminal's lines on stderr
// alone.
#pragma once
#include <string>

// One line, printf-style, without its line end: on stderr and in the file.
void Log_Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same, in the file only.
void Log_Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Starts the log file at path, replacing what it held; false when it cannot
// be written.
bool Log_StartFile(const std::string& path);
// Closes the file; later lines are kept again (and Log_Line's still go to
// stderr).
void Log_StopFile();

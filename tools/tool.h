// zentrix-tool: a command-line tool over the portable core, for seeing and checking
// the figures and the animation without Windows. Each command takes the arguments
// after its name and returns the exit code: 0, 1 when a file or standard output
// cannot be written, 2 for a bad command line (one line on stderr, nothing on
// stdout). Single-threaded; the commands reset the core before they use it.
#pragma once

#include <cstdint>
#include <cstdio>

int CmdFigure(int argc, char** argv);
int CmdPicks(int argc, char** argv);
int CmdTrace(int argc, char** argv);
int CmdRender(int argc, char** argv);
int CmdGallery(int argc, char** argv);

// Set (by the fuzz harnesses), each command returns 0 once it has read its arguments
// and found them good, before it runs; false in every program.
extern bool ToolArgumentsOnly;

// The program's name, which begins its messages: each program that links the
// subcommands defines it.
extern const char ProgramName[];
// Prints "<ProgramName>: <message>" on stderr and returns 2.
int UsageError(const char* format, ...);
// Prints "zentrix-tool: cannot write <name>: <reason>" on stderr and returns 1.
int WriteError(const char* path, const char* reason);
// How messages name an output path: "-" is standard output.
const char* OutputName(const char* path);

// The file at path, or standard output for "-"; nullptr with errno set on failure.
FILE* OpenOutput(const char* path);
// Closes (or, for standard output, flushes) what OpenOutput gave; 0 when every write
// went through, else the exit code after the message.
int CloseOutput(const char* path, FILE* file);

// The largest side of a picture, in pixels.
constexpr uint32_t MaxSide = 16384;
// Decimal digits only, at most max; false for anything else, empty text included.
bool ParseCount(const char* text, uint32_t max, uint32_t& value);
// "WxH", each side a count from 1 to MaxSide.
bool ParseSize(const char* text, uint32_t& w, uint32_t& h);

// zentrix-tool: a command-line tool over the portable core, for seeing and checking
// the figures and the animation without Windows. Each subcommand takes the
// arguments after its name and returns the exit code: 0, 1 when a file cannot be
// written, 2 for bad arguments (one line on stderr, nothing on stdout).
#pragma once

int CmdFigure(int argc, char** argv);
int CmdPicks(int argc, char** argv);
int CmdTrace(int argc, char** argv);
int CmdRender(int argc, char** argv);
int CmdGallery(int argc, char** argv);

// The program's name, which begins its messages: each program that links the
// subcommands defines it.
extern const char ProgramName[];
// Prints "<ProgramName>: <message>" on stderr and returns 2.
int UsageError(const char* format, ...);

// SPDX-License-Identifier: GPL-2.0-or-later
// Start-up in its fixed order and the command line.
#ifndef CORVANE_APP_STARTUP_H
#define CORVANE_APP_STARTUP_H

// Complete start-up; returns only when every step succeeded.
void InitProgram(int argc, char **argv);
// Parses the options into the settings for this run; may print and exit: -h,
// --help and -? with the usage on standard output and status 0, an unknown
// option or a missing argument with the usage on standard error and status 2.
void ReadCommandLine(int argc, char **argv);
enum { EXIT_BAD_COMMAND_LINE = 2 };

// Gives the pages of freed memory back to the system: the decoding at a
// mission's start (pictures, files, the briefing) leaves megabytes of freed
// heap that the allocator would otherwise keep for the whole run.
void ReturnFreedMemory(void);

// The version notice of "--version", and the text written to the settings file.
extern const char *const VersionText;
extern const char *const UsageText;

#endif

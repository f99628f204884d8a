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

// The version notice of "--version", and the text written to the settings file.
extern const char *const VersionText;
extern const char *const UsageText;

#endif

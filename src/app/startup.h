// Start-up in its fixed order and the command line.
#ifndef CORVANE_APP_STARTUP_H
#define CORVANE_APP_STARTUP_H

// Complete start-up; returns only when every step succeeded.
void InitProgram(int argc, char **argv);
// Parses the options into the settings; may print and exit.
void ReadCommandLine(int argc, char **argv);

// The version notice of "--version", and the text written to the settings file.
extern const char *const VersionText;
extern const char *const UsageText;

#endif

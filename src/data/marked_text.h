// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the marked-text data files: lookup under "..", ".", the data folder
// next to the program and the installed one, whole-file reads cut at an end
// marker, marker and label searches, and the framed report that every data
// error prints before the program ends.
#ifndef CORVANE_DATA_MARKED_TEXT_H
#define CORVANE_DATA_MARKED_TEXT_H

#include <cstddef>
#include <cstdio>

// Lookup modes of find_file: what happens when the file is missing.
enum { SILENT = 0, WARN_MISSING = 1, CRITICAL = 2 };
// Theme switch of find_file.
enum { PLAIN_DIR = 0, THEME_DIR = 1 };

// Size of find_file's reused path buffer; longer paths are refused.
enum { FIND_FILE_PATH_SIZE = 1024 };

// The folder an installed game keeps its map, graphics and sound in (an
// absolute path from the build); none or empty when there is none.
extern const char *InstalledDataFolder;

// The data folder of a game installed anywhere: "<program's folder>/" and the
// way from the program's folder to the data fixed by the build
// ("../share/games/corvane"). Empty until LocateDataNextToProgram.
extern char ProgramDataFolder[FIND_FILE_PATH_SIZE];
// Sets ProgramDataFolder from the program's own path (/proc/self/exe); leaves
// it empty when that cannot be read. Started through a dynamic loader, the
// path names the loader, and the folder tried is merely one that may not hold
// the data: the other folders are still tried.
void LocateDataNextToProgram(void);

// The data folders in lookup order: "..", ".", then ProgramDataFolder and
// InstalledDataFolder where set. Returns how many were put into folders.
enum { DATA_FOLDER_MAX = 4 };
int DataFolders(const char *folders[DATA_FOLDER_MAX]);
// Tells, at debug level 0, every folder the data was looked for in (the
// working folder's with their full paths), for a start that found none.
void ReportDataFolders(void);

// The path of name inside folder (and the selected theme's folder for THEME_DIR),
// tried in each of DataFolders in turn; none when missing (CRITICAL ends the
// program after ReportDataFolders).
// The result lives in one buffer reused by every call.
char *find_file(const char *name, const char *folder, int theme_switch, int mode);

// The whole file as a new zero-terminated buffer, cut right before the first end marker.
char *ReadAndMallocAndTerminateFile(const char *path, const char *end_marker);

// As ReadAndMallocAndTerminateFile, keeping the text in *held as well until
// the reader lets go of it (sets *held to none). A data error ends the program;
// where a test's shutdown hook returns instead, the refused read's text stays
// in *held and the next read through the same slot releases it.
char *ReadHeldDataFile(const char *path, const char *end_marker, char **held);

// The first occurrence of marker in the text from p; fatal when missing.
char *LocateStringInData(const char *p, const char *marker);

// Scans the text right after the first label from p with a scanf format
// ("%d", "%f", "%hd" or "%s") into destination. For "%s", capacity is the
// size of the destination buffer and a longer word is cut to fit.
void ReadValueFromString(const char *p, const char *label, const char *format, void *destination, size_t capacity = 0);

// A new buffer with the text between start marker and end marker; fatal when
// either is missing. With an end marker from a line feed on, a carriage return
// right before it is left out: the rest of a line never holds its line end.
char *ReadAndMalocStringFromData(const char *p, const char *start_marker, const char *end_marker);

// Occurrences of marker from p, not overlapping.
int CountOccurrences(const char *p, const char *marker);

// Length of an open file in bytes; the file position is kept.
long FileLength(FILE *file);

// The framed problem report: function_line names the reading function,
// body holds the explanation and the concerned data. Printed at debug level 0.
void PrintProblemReport(const char *function_line, const char *body);
// The framed report with a formatted body, then ShutdownProgram(-1).
[[noreturn]] void FatalDataProblem(const char *function_line, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

#endif

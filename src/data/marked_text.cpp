// SPDX-License-Identifier: GPL-2.0-or-later
// The marked-text files: finding, reading up to the end marker, searching labels, the framed report.
#include "data/marked_text.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "core/debug_log.h"
#include "core/plain_file.h"
#include "core/scan.h"
#include "core/settings.h"
#include "core/shutdown.h"

// Finds the marked-text data files, reads them whole and picks values out of them by searching for
// marker and label strings. find_file tries the folders that DataFolders lists, whose
// program-relative entry is filled by LocateDataNextToProgram, so that has to run before any
// lookup meant to use it. The path it yields goes to ReadAndMallocAndTerminateFile, and the
// resulting text is then searched by the marker and label functions. Bad data ends in
// FatalDataProblem, which prints a framed report and shuts the program down, so callers use
// results without checking them.
static const char *const DASHES = "----------------------------------------------------------------------";

static const char *const CLOSING_ADVICE =
    "Please check that your external text files are properly set up.\n"
    "\n"
    "Please also don't forget, that you might have to run 'make install'\n"
    "again after you've made modifications to the data files in the source tree.\n"
    "\n"
    "Corvane will terminate now to draw attention to the data problem it could\n"
    "not resolve.... Sorry, if that interrupts a major game of yours.....\n";

static const char *const LOCATE_FUNCTION =
    "In function 'char* LocateStringInData ( char* SearchBeginPointer, char* SearchTextPointer ):";
static const char *const READ_FILE_FUNCTION = "In function 'char* ReadAndMallocAndTerminateFile ( char* filename ):";
static const char *const STRING_FUNCTION = "In function 'char* ReadAndMalocStringFromData ( ... ):";

// Prints only and returns to the caller; ending the program is left to FatalDataProblem. The body
// is passed as an argument and not as the format, so a percent sign in a quoted file name or
// marker is printed as it stands.
void PrintProblemReport(const char *function_line, const char *body) {
  DebugLog(0, "\n\n%s\nCorvane has encountered a problem:\n%s\n\n%s\n\n%s%s\n\n", DASHES, function_line, body,
           CLOSING_ADVICE, DASHES);
}

// Formats the body into a fixed buffer, where vsnprintf cuts anything beyond 4095 characters, so
// long file names shorten the report but cannot overrun it.
void FatalDataProblem(const char *function_line, const char *format, ...) {
  char body[4096];
  va_list args;
  va_start(args, format);
  vsnprintf(body, sizeof body, format, args);
  va_end(args);
  PrintProblemReport(function_line, body);
  ShutdownProgram(-1);
}

[[noreturn]] static void NotPlainFileProblem(const char *path) {
  FatalDataProblem(READ_FILE_FUNCTION,
                   "Corvane was asked to read a data file that is not a plain file (a folder,\n"
                   "a named pipe or a device), which it will not open.\n\n"
                   "The file concerned is: %s",
                   path);
}

// The build names the folder an installed game keeps its data in, and the way
// there from the folder of the installed program.
#ifndef CORVANE_INSTALLED_DATA
#define CORVANE_INSTALLED_DATA ""
#endif
#ifndef CORVANE_DATA_NEXT_TO_PROGRAM
// A path relative to the folder of the program: a program in /opt/game/bin gets
// /opt/game/bin/../share/games/corvane, which is /opt/game/share/games/corvane.
#define CORVANE_DATA_NEXT_TO_PROGRAM "../share/games/corvane"
#endif
// Without a build setting this is an empty string, which DataFolders leaves out of the lookup.
const char *InstalledDataFolder = CORVANE_INSTALLED_DATA;
char ProgramDataFolder[FIND_FILE_PATH_SIZE];

void LocateDataNextToProgram(void) {
  // Cleared first, so that each early return below leaves the folder empty and DataFolders skips
  // it.
  ProgramDataFolder[0] = '\0';
  char program[FIND_FILE_PATH_SIZE];
  // readlink writes no terminating zero and cuts a long path without an error. A result that fills
  // the buffer is therefore refused as possibly cut, and any shorter one leaves room for the zero
  // added below.
  ssize_t n = readlink("/proc/self/exe", program, sizeof program);
  if (n <= 0 || (size_t)n >= sizeof program) return;  // no /proc, or a path too long to trust
  program[n] = '\0';
  // Cutting at the last slash keeps the folder: /usr/bin/corvane becomes /usr/bin.
  char *slash = strrchr(program, '/');
  if (slash == nullptr) return;
  *slash = '\0';
  int m = snprintf(ProgramDataFolder, sizeof ProgramDataFolder, "%s/%s", program, CORVANE_DATA_NEXT_TO_PROGRAM);
  // A cut path could name a different folder, so it is dropped altogether.
  if (m < 0 || (size_t)m >= sizeof ProgramDataFolder) ProgramDataFolder[0] = '\0';
}

// Fills folders from the front and returns the count; slots past the count are not written. The
// pointers are borrowed from literals and globals, so they are not to be freed, and
// ProgramDataFolder's entry shows later changes to that buffer.
int DataFolders(const char *folders[DATA_FOLDER_MAX]) {
  // The working folder's data comes first, so a checkout or a ship maker's
  // folder plays its own; then the data of this very program, so a moved
  // install never takes another copy's from the folder fixed at build time.
  const char *const all[DATA_FOLDER_MAX] = {"..", ".", ProgramDataFolder, InstalledDataFolder};
  // The first two entries are fixed non-empty strings, so the count is 2 to 4.
  int count = 0;
  for (const char *folder : all)
    if (folder != nullptr && folder[0] != '\0') folders[count++] = folder;
  return count;
}

void ReportDataFolders(void) {
  const char *folders[DATA_FOLDER_MAX];
  int count = DataFolders(folders);
  DebugLog(0, "Corvane looked for its data (map/, graphics/, sound/) in these folders:\n");
  for (int i = 0; i < count; i++) {
    // realpath writes up to PATH_MAX bytes into a buffer given by its caller. Only ".." and "."
    // are resolved, as they say nothing without the working folder; the other entries are printed
    // as they were tried.
    char full[PATH_MAX];
    if (strcmp(folders[i], "..") == 0 || strcmp(folders[i], ".") == 0)
      DebugLog(0, "  %s (%s)\n", folders[i], realpath(folders[i], full) != nullptr ? full : "unreadable");
    else
      DebugLog(0, "  %s\n", folders[i]);
  }
}

// Builds one candidate path for each folder and returns the first that is a plain file, so earlier
// folders hide later ones. The result points into a static buffer that the next call overwrites,
// even a call that fails, so a caller that needs it longer has to copy it.
char *find_file(const char *name, const char *folder, int theme_switch, int mode) {
  static char path[FIND_FILE_PATH_SIZE];
  const char *bases[DATA_FOLDER_MAX];
  int base_count = DataFolders(bases);

  // An unknown mode gets the strictest handling, so a missing file cannot pass unnoticed.
  if (mode != SILENT && mode != WARN_MISSING && mode != CRITICAL) {
    DebugLog(0, "WARNING: unknown critical-value passed to find_file(): %d. Assume CRITICAL\n", mode);
    mode = CRITICAL;
  }
  if (name == nullptr) {
    DebugLog(0, "\nError: find_file() called with empty filename!\n");
    return nullptr;
  }
  if (folder == nullptr) folder = "";
  const char *theme = GameConfig.Theme_Name;

  for (int b = 0; b < base_count; b++) {
    int n;
    // With base "..", folder "graphics", theme "classic" and name "a.png" this gives
    // ../graphics/classic_theme/a.png; PLAIN_DIR leaves out the theme part.
    if (theme_switch == THEME_DIR)
      n = snprintf(path, sizeof path, "%s/%s/%s_theme/%s", bases[b], folder, theme, name);
    else
      n = snprintf(path, sizeof path, "%s/%s/%s", bases[b], folder, name);
    if (n < 0 || (size_t)n >= sizeof path) {
      // A cut path could name some other file: refuse it instead.
      DebugLog(0, "WARNING: path of file %s in %s is longer than %d characters, not used\n", name, folder,
               (int)sizeof path - 1);
      // Only this base is given up; a shorter one may still give a path that fits.
      continue;
    }
    int kind = PathKind(path);
    if (kind == PATH_PLAIN) {
      DebugLog(1, "find_file() found %s in %s\n", name, path);
      return path;
    }
    // In the two milder modes the search goes on with the next folder, while CRITICAL stops here
    // even if a later folder holds a good file.
    if (kind == PATH_NOT_PLAIN) {
      // Opening a FIFO or a device would hang the game: such an entry is refused.
      if (mode == CRITICAL) NotPlainFileProblem(path);
      DebugLog(0, "WARNING: %s is not a plain file, not used\n", path);
    }
  }

  // The buffer still holds the last candidate tried; emptying it keeps a failed lookup from
  // leaving a plausible path behind.
  path[0] = '\0';
  if (mode == SILENT) return nullptr;
  if (mode == WARN_MISSING) {
    DebugLog(0, "WARNING: file %s not found ", name);
    if (theme_switch == THEME_DIR)
      DebugLog(0, " in theme-dir: graphics/%s_theme/ \n", theme);
    else
      DebugLog(0, "\n");
    return nullptr;
  }
  // Only CRITICAL gets this far, since the other two modes have returned and unknown ones were
  // turned into it.
  DebugLog(0, "ERROR: file %s not found ", name);
  if (theme_switch == THEME_DIR) DebugLog(0, " in theme-dir: graphics/%s_theme/ \n", theme);
  DebugLog(0, "...cannot run without it!\n");
  ReportDataFolders();
  ShutdownProgram(-1);
}

// Returns a buffer the caller has to free. What follows the first end marker stays in memory but
// lies behind the new terminator, so string searches do not see it.
char *ReadAndMallocAndTerminateFile(const char *path, const char *end_marker) {
  static const char *const SIG = "\nchar* ReadAndMallocAndTerminateFile ( char* filename ) : ";
  DebugLog(1, "%sThe filename is: %s", SIG, path);

  // Checked here as well, since a path given to this function need not have come from find_file.
  if (PathKind(path) == PATH_NOT_PLAIN) NotPlainFileProblem(path);
  FILE *f = OpenPlainFile(path, "rb");
  if (f == nullptr)
    FatalDataProblem(READ_FILE_FUNCTION,
                     "Corvane was unable to open a given text file, that should be there and\n"
                     "should be accessible.\n\n"
                     "This might be due to a wrong file name in a mission file, a wrong filename\n"
                     "in the source or a serious bug in the source.\n\n"
                     "The file that couldn't be located was: %s",
                     path);
  DebugLog(1, "%sOpening file succeeded...", SIG);

  // The size is taken from the open handle, so it belongs to the file being read even if the name
  // is replaced meanwhile.
  struct stat st;
  if (fstat(fileno(f), &st) != 0) {
    DebugLog(0, "%sError fstat-ing File....", SIG);
    ShutdownProgram(-1);
  }
  DebugLog(1, "%sfstating file succeeded...", SIG);

  long size = (long)st.st_size;
  // The read below asks for whole blocks of 64 bytes, at most 64 more than the file's size: 130
  // bytes give 3 blocks, or 192 bytes. The extra 10128 bytes cover that and leave a tail. No
  // terminator is written by hand, so the strstr below depends on that tail being zero.
  char *text = (char *)MyMalloc(size + 10128);
  // The spare zero bytes after the file terminate the text.
  size_t got = fread(text, 64, (size_t)(size / 64 + 1), f);
  (void)got;
  DebugLog(1, "%sReading file succeeded...", SIG);

  if (fclose(f) != 0) {
    DebugLog(0, "%sError while trying to close lift file....Terminating....\n\n", SIG);
    ShutdownProgram(-1);
  }
  DebugLog(1, "%sfile closed successfully...", SIG);
  DebugLog(1, "%sAdding a 0 at the end of read data....", SIG);

  // The marker doubles as a completeness check: a file cut short lacks it and is refused.
  char *end = strstr(text, end_marker);
  if (end == nullptr) {
    // Released first, so that a refusal a test hook returns from leaves nothing behind.
    free(text);
    FatalDataProblem(READ_FILE_FUNCTION,
                     "Corvane was unable to find the string, that should terminate the given\n"
                     "file within this file.\n\n"
                     "This might be due to a corrupt text file on disk that does not confirm to\n"
                     "the file standards of this version of corvane or (less likely) to a serious\n"
                     "bug in the reading function.\n\n"
                     "The file that is concerned is: %s\n"
                     "The string, that could not be located was: %s",
                     path, end_marker);
  }
  *end = '\0';
  DebugLog(1, "%sThe content of the read file: \n%s", SIG, text);
  return text;
}

// The returned pointer and *held are the same buffer. A reader that frees the text has to clear
// *held too, or the next call frees it a second time.
char *ReadHeldDataFile(const char *path, const char *end_marker, char **held) {
  // The old text is released and the slot cleared before the new read starts, so a read that fails
  // midway cannot leave a freed pointer in the slot. A null slot is fine, as free ignores it.
  free(*held);
  *held = nullptr;
  *held = ReadAndMallocAndTerminateFile(path, end_marker);
  return *held;
}

// The result points into the caller's own text at the start of the marker, not after it, and lives
// only as long as that text.
char *LocateStringInData(const char *p, const char *marker) {
  const char *hit = strstr(p, marker);
  if (hit == nullptr)
    FatalDataProblem(LOCATE_FUNCTION,
                     "A string that was supposed to be in some data, most likely from an external\n"
                     "data file could not be found, which indicates a corrupted data file or \n"
                     "a serious bug in the reading functions.\n\n"
                     "The string that couldn't be located was: %s",
                     marker);
  DebugLog(2,
           "\nchar* LocateStringInDate ( char* SearchBeginText , char* SearchTextPointer ) : String %s "
           "successfully located within data. ",
           marker);
  return (char *)hit;
}

// The search takes the first label at or after p and knows no end of an entry, so p has to stand
// inside the entry that is meant. The label has to match to the character, spaces included.
// Callers that read a "%s" have to pass the buffer's size, because the default capacity is 0.
void ReadValueFromString(const char *p, const char *label, const char *format, void *destination, size_t capacity) {
  const char *q = LocateStringInData(p, label) + strlen(label);
  // A word may never run past its destination: it is cut to the capacity.
  int result = ScanBounded(q, format, destination, capacity);
  if (result == SCAN_NO_ROOM) {
    DebugLog(0, "\n ERROR: ReadValueFromString(): no room to read label %s with format %s\n", label, format);
    ShutdownProgram(-1);
  }
  if (result == EOF) {
    DebugLog(0, "\n ERROR: ReadValueFromString(): could not read value %s of label %s with format %s\n", q, label,
             format);
    ShutdownProgram(result);
  }
  DebugLog(2, "\nvoid ReadValueFromString ( .... ) : value read in successfully.");
}

// Copies the text between the markers into a new buffer that the caller frees. Nothing between
// them gives an empty string, not null.
char *ReadAndMalocStringFromData(const char *p, const char *start_marker, const char *end_marker) {
  const char *start = strstr(p, start_marker);
  if (start == nullptr)
    FatalDataProblem(STRING_FUNCTION,
                     "A starter string that was supposed to be in some data, most likely from an external\n"
                     "data file could not be found, which indicates a corrupted data file or \n"
                     "a serious bug in the reading functions.\n\n"
                     "The string that couldn't be located was: %s",
                     start_marker);
  // The end marker is looked for only after the start marker, so an earlier occurrence of it does
  // not count and both markers may even be the same string.
  start += strlen(start_marker);
  const char *end = strstr(start, end_marker);
  if (end == nullptr)
    FatalDataProblem(STRING_FUNCTION,
                     "A terminating string that was supposed to be in some data, most likely from an external\n"
                     "data file could not be found, which indicates a corrupted data file or \n"
                     "a serious bug in the reading functions.\n\n"
                     "The string that couldn't be located was: %s",
                     end_marker);
  // With an end marker of "\n", the text "fast\r\n" measures 5 up to the line feed, and dropping
  // the carriage return leaves 4.
  long length = (long)(end - start);
  // The rest of a line written with carriage return and line feed ends before both.
  if (end_marker[0] == '\n' && length > 0 && start[length - 1] == '\r') length--;
  char *copy = (char *)MyMalloc(length + 1);
  memcpy(copy, start, (size_t)length);
  copy[length] = '\0';
  DebugLog(2, "\nchar* ReadAndMalocStringFromData (...): Successfully identified string : %s.", copy);
  return copy;
}

int CountOccurrences(const char *p, const char *marker) {
  size_t length = strlen(marker);
  // strstr finds an empty marker at every position, and a step of length 0 would keep the loop
  // below on the same spot forever.
  if (length == 0) return 0;
  int count = 0;
  // Each search resumes behind the whole previous hit, so "aa" is found twice in "aaaaa", not four
  // times.
  for (const char *hit = strstr(p, marker); hit != nullptr; hit = strstr(hit + length, marker)) count++;
  return count;
}

// Measures by seeking to the end, then returns to the saved position so that a caller can ask in
// the middle of reading.
long FileLength(FILE *file) {
  long here = ftell(file);
  fseek(file, 0, SEEK_END);
  long length = ftell(file);
  fseek(file, here, SEEK_SET);
  return length;
}

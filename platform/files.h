// Files and folders as the game sees them: one byte per character, lines end
// at LF, NUL or end of file (CR dropped), lines written end in CR LF, integers
// are 4-byte little-endian. Relative paths the game composes may use "\" or "/".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Folder of the running executable (with a trailing "/"), "" when unknown.
std::string PlatExeDir();
// The current folder as the game sees it (an absolute path ending in "/").
// Relative paths, "../" included, are read from it by name, so a folder
// reached through a symbolic link is left the way it was entered, not
// towards the link's target.
std::string PlatCurrentDir();
// Relative or absolute change of the current folder; false when it failed.
// A folder that cannot be entered still becomes the current one, so what
// is read or written there afterwards fails too, rather than landing in the
// folder the program was in before.
bool PlatChangeDir(const std::string& path);
// 0 nothing there, 1 a file, 2 a folder.
int PlatFileType(const std::string& path);
// Whether anything at all is at the path, a symbolic link counting even when
// it leads nowhere (a file on a drive that is not plugged in).
bool PlatPathThere(const std::string& path);
bool PlatMakeDir(const std::string& path);
bool PlatDeleteFile(const std::string& path);
// Why the path holds no file (type 1) or no folder (type 2), in the
// system's words ("Is a directory", "Too many levels of symbolic links",
// "File name too long", ...); "" when it does. `missing` tells whether
// nothing at all is there.
std::string PlatTypeFault(const std::string& path, int type, bool* missing = nullptr);
// The absolute path a path names from the current folder. In a relative
// path, which the game composes, "\" is read as "/" and "." and ".." are
// taken out by name; the current folder itself, and any absolute path, is
// taken byte for byte.
std::string PlatNormalisePath(const std::string& path);

// Whole-file reading. Returns false (and leaves `out` empty) when the file
// cannot be opened or is not a regular file; a read error ends the read.
bool PlatReadFile(const std::string& path, std::string& out);
// Reading of a file the player owns: tells a file that is not there (which
// may be created) from one that is there but cannot be read in full (which
// must be left alone). `out` is empty unless the read succeeded.
enum PlatReadResult { PLAT_READ_OK, PLAT_READ_MISSING, PLAT_READ_FAILED };
PlatReadResult PlatReadOwnFile(const std::string& path, std::string& out);
// Splits bytes into lines by the game's rules (LF or NUL ends a line, CR is
// dropped, the text after the last terminator is a last line if not empty).
std::vector<std::string> PlatSplitLines(const std::string& bytes);
// Appends a line ending (CR LF) to text.
void PlatAppendLine(std::string& out, const std::string& line);
void PlatAppendInt(std::string& out, int32_t v);
// Reads a little-endian 32-bit integer at offset; false when too short.
bool PlatGetInt(const std::string& bytes, size_t offset, int32_t& v);

// Atomic replace: writes a temporary file in the same folder (".name" and a
// mark of its own and six letters or digits), flushes it and renames it
// over `path`. The old file is untouched when anything fails.
// `privateFile` makes the result readable and writable by its owner only.
bool PlatAtomicWrite(const std::string& path, const std::string& bytes, bool privateFile = false);
// Writes a file under a name that must not be taken yet: never over another
// file, nor through a link. A failed write leaves no file under the name.
enum PlatNewFileResult { PLAT_NEW_WRITTEN, PLAT_NEW_TAKEN, PLAT_NEW_FAILED };
PlatNewFileResult PlatWriteNewFile(const std::string& path, const std::string& bytes);
// Appends bytes to a file, made when missing; a symbolic link at the name is
// replaced by a file, never written through.
bool PlatAppendToFile(const std::string& path, const std::string& bytes);

// One process at a time: an exclusive lock, held until the process ends
// however it ends, or until the next call with the same path, which lets go
// of it first. A path ending in "/" names a folder, which is locked itself
// (as the system reaches it, links followed: two links to one folder meet
// on one lock), and nothing is made in it; any other path names a lock file,
// made when missing. BUSY when another holder has it: another process, or
// this one through another path to the same file or folder. FAILED when it
// cannot be opened or locked at all (nothing there, no rights, a file system
// without locks).
enum PlatLockResult { PLAT_LOCK_HELD, PLAT_LOCK_BUSY, PLAT_LOCK_FAILED };
PlatLockResult PlatHoldLock(const std::string& path);

// Last error text of a failed file operation (for the log).
std::string PlatLastFileError();
// Removes the temporary files that an interrupted atomic replace of one of
// the `saved` files (names in the folder) left there; returns how many went.
// Any other file stays, whatever its name.
int PlatCleanTempFiles(const std::string& folder, const std::vector<std::string>& saved);

// Fault injection for tests: every following file operation on a path that
// contains `pathPart` fails in the given way, until PLAT_FAULT_NONE.
enum PlatFileFault {
  PLAT_FAULT_NONE,
  PLAT_FAULT_OPEN,        // the temporary file cannot be created
  PLAT_FAULT_SHORT_WRITE, // part of the bytes go out, then the write stalls
  PLAT_FAULT_DISK_FULL,   // writing fails with "no space left"
  PLAT_FAULT_FSYNC,       // flushing to disk fails
  PLAT_FAULT_RENAME,      // the final rename fails
  PLAT_FAULT_UNREADABLE,  // the file is there but reading it fails
  PLAT_FAULT_KILLED,      // the program is killed (SIGKILL) between an atomic
                          // replace's temporary file and its rename
};
void PlatInjectFileFault(PlatFileFault fault, const std::string& pathPart = "");

// Streams, held as integer handles (0 = none). Reading streams load the file
// at open; writing streams write through to disk.
int PlatOpenRead(const std::string& path);
// Created, or emptied; a symbolic link at the name is replaced by a file of
// its own, so the file the link leads to is never written. Writes go to the
// file's end, after whatever another process added.
int PlatOpenWrite(const std::string& path);
bool PlatEof(int h);
std::string PlatReadLine(int h);
int32_t PlatReadInt(int h);                   // 0 past the end
void PlatWriteLine(int h, const std::string& line);
void PlatWriteBytes(int h, const std::string& bytes);
void PlatWriteInt(int h, int32_t v);
void PlatFlush(int h);
void PlatClose(int h);

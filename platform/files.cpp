#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

static std::string lastError;

static void NoteError(const std::string& what, const std::string& path) {
  lastError = what + " " + path + ": " + std::strerror(errno);
}

std::string PlatLastFileError() { return lastError; }

namespace {
// Past a file-size limit a write fails with an error instead of ending the
// program, so a save keeps the old file. Set when the program loads.
const bool sizeSignalIgnored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;

PlatFileFault fault = PLAT_FAULT_NONE;
std::string faultPath;

bool Faulty(PlatFileFault f, const std::string& path) {
  return fault == f && path.find(faultPath) != std::string::npos;
}

// A temporary file of the atomic replace: "." + the name of the file it
// replaces + the mark + six letters or digits, as mkstemp fills them in.
const std::string kTempMark = ".pelmora-tmp.";
const size_t kTempTail = 6;
bool TempFileOf(const std::string& n, const std::string& saved) {
  const std::string head = "." + saved + kTempMark;
  if (n.size() != head.size() + kTempTail || n.compare(0, head.size(), head) != 0) return false;
  for (size_t i = head.size(); i < n.size(); i++)
    if (!std::isalnum(static_cast<unsigned char>(n[i]))) return false;
  return true;
}
}  // namespace

void PlatInjectFileFault(PlatFileFault f, const std::string& pathPart) {
  fault = f;
  faultPath = pathPart;
}

namespace {
std::string CurrentFolderFromSystem() {
  char buf[4096];
  std::string p = getcwd(buf, sizeof(buf)) ? buf : "";
  if (!p.empty() && p.back() != '/') p += '/';
  return p;
}

// The current folder as the game sees it: an absolute path, through any
// links on the way, ending in "/". Every relative path is read from here by
// name, as a shell's cd does, so "../" from a linked folder goes back to the
// folder that holds the link rather than to the parent of its target.
std::string& Here() {
  static std::string here = CurrentFolderFromSystem();
  return here;
}

// The absolute path a relative path the game composes names from the
// absolute folder `base`: in the relative part "\" is read as "/" and "."
// and ".." are taken out by name (".." above the root stays at the root); a
// path that names a folder ends in "/". The base, and any absolute path, is
// taken byte for byte: a folder the system gives is named by its bytes,
// whatever they hold.
std::string Resolve(const std::string& base, const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  std::string rel = path;
  for (char& c : rel)
    if (c == '\\') c = '/';
  if (rel[0] != '/' && base.empty()) return rel;  // the folder the program runs in is unknown
  std::string out = rel[0] == '/' ? "/" : base;
  if (out.back() != '/') out += '/';
  // Each name of the relative part goes on, or ("..") takes the last name
  // of the folder so far off; above the root stays at the root.
  bool folder = true;  // the last part is empty, "." or ".."
  size_t start = 0;
  for (size_t i = 0; i <= rel.size(); i++) {
    if (i < rel.size() && rel[i] != '/') continue;
    const std::string part = rel.substr(start, i - start);
    start = i + 1;
    folder = part.empty() || part == "." || part == "..";
    if (part == ".." && out.size() > 1) out.erase(out.rfind('/', out.size() - 2) + 1);
    if (!folder) out += part + "/";
  }
  if (!folder) out.pop_back();
  return out;
}
}  // namespace

std::string PlatNormalisePath(const std::string& path) { return Resolve(Here(), path); }

std::string PlatExeDir() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf));
  if (n <= 0 || static_cast<size_t>(n) >= sizeof(buf)) return "";  // none, or cut short
  std::string p(buf, static_cast<size_t>(n));
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? "" : p.substr(0, slash + 1);
}

std::string PlatCurrentDir() { return Here(); }

bool PlatChangeDir(const std::string& path) {
  std::string p = PlatNormalisePath(path);
  if (p.empty()) return true;
  if (p.back() != '/') p += '/';
  // The folder aimed at becomes current even when it cannot be entered: a
  // path read from it then fails as well, so a file meant for it is never
  // written wherever the program happened to be, and the next move still
  // goes where it is meant to.
  const bool known = p[0] == '/';  // relative only while the folder is unknown
  if (chdir(p.c_str()) != 0) {
    NoteError("cannot enter", p);
    if (known) Here() = p;
    return false;
  }
  Here() = known ? p : CurrentFolderFromSystem();
  return true;
}

std::string PlatTypeFault(const std::string& path, int type, bool* missing) {
  struct stat st;
  const bool there = stat(PlatNormalisePath(path).c_str(), &st) == 0;
  if (missing) *missing = !there && errno == ENOENT;
  if (!there) return std::strerror(errno);
  if (type == 2) return S_ISDIR(st.st_mode) ? "" : std::strerror(ENOTDIR);
  if (S_ISREG(st.st_mode)) return "";
  return S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
}

int PlatFileType(const std::string& path) {
  struct stat st;
  if (stat(PlatNormalisePath(path).c_str(), &st) != 0) return 0;
  if (S_ISDIR(st.st_mode)) return 2;
  if (S_ISREG(st.st_mode)) return 1;
  return 0;
}

bool PlatPathThere(const std::string& path) {
  struct stat st;
  return lstat(PlatNormalisePath(path).c_str(), &st) == 0;
}

bool PlatMakeDir(const std::string& path) {
  std::string p = PlatNormalisePath(path);
  if (mkdir(p.c_str(), 0755) == 0 || PlatFileType(p) == 2) return true;
  NoteError("cannot create folder", p);
  return false;
}

bool PlatDeleteFile(const std::string& path) {
  std::string p = PlatNormalisePath(path);
  if (unlink(p.c_str()) == 0) return true;
  NoteError("cannot delete", p);
  return false;
}

bool PlatReadFile(const std::string& path, std::string& out) {
  out.clear();
  std::string p = PlatNormalisePath(path);
  const std::string why = PlatTypeFault(p, 1);
  if (!why.empty()) {
    lastError = "cannot read " + p + ": " + why;
    return false;
  }
  FILE* f = std::fopen(p.c_str(), "rb");
  if (f && Faulty(PLAT_FAULT_UNREADABLE, p)) {
    std::fclose(f);
    f = nullptr;
    errno = EACCES;
  }
  if (!f) {
    NoteError("cannot open", p);
    return false;
  }
  char buf[65536];
  for (;;) {
    size_t n = std::fread(buf, 1, sizeof(buf), f);
    out.append(buf, n);
    if (n < sizeof(buf)) break;  // end of file or a read error: never loop
  }
  bool ok = !std::ferror(f);
  if (!ok) NoteError("read error in", p);
  std::fclose(f);
  return ok;
}

PlatReadResult PlatReadOwnFile(const std::string& path, std::string& out) {
  std::string p = PlatNormalisePath(path);
  // A link counts as there even when it leads nowhere (a file on a drive
  // that is not plugged in): it is then a file that cannot be read.
  struct stat st;
  if (lstat(p.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
    NoteError("cannot read", p);
    out.clear();
    return PLAT_READ_MISSING;
  }
  if (PlatReadFile(p, out)) return PLAT_READ_OK;
  out.clear();
  return PLAT_READ_FAILED;
}

std::vector<std::string> PlatSplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string cur;
  bool pending = false;
  for (char c : bytes) {
    if (c == '\n' || c == '\0') {
      lines.push_back(cur);
      cur.clear();
      pending = false;
    } else if (c != '\r') {
      cur += c;
      pending = true;
    } else {
      pending = true;
    }
  }
  if (pending) lines.push_back(cur);
  return lines;
}

void PlatAppendLine(std::string& out, const std::string& line) {
  out += line;
  out += "\r\n";
}

void PlatAppendInt(std::string& out, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; i++) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

bool PlatGetInt(const std::string& bytes, size_t offset, int32_t& v) {
  if (offset + 4 > bytes.size()) return false;
  uint32_t u = 0;
  for (int i = 0; i < 4; i++)
    u |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
  v = static_cast<int32_t>(u);
  return true;
}

namespace {
// Writes all bytes; a write that makes no progress is a failure (never a
// loop), as is one that the fault injection stalls or fills up.
bool WriteFully(int fd, const std::string& bytes, const std::string& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    size_t want = bytes.size() - done;
    if (Faulty(PLAT_FAULT_DISK_FULL, path)) {
      errno = ENOSPC;
      return false;
    }
    if (Faulty(PLAT_FAULT_SHORT_WRITE, path) && done > 0) {
      errno = EIO;
      return false;
    }
    if (Faulty(PLAT_FAULT_SHORT_WRITE, path) && want > 1) want /= 2;
    ssize_t n = write(fd, bytes.data() + done, want);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

const int kOwnFlags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC;

int MakeNew(const std::string& path) {
  if (!Faulty(PLAT_FAULT_OPEN, path)) return open(path.c_str(), kOwnFlags | O_EXCL, 0644);
  errno = EACCES;
  return -1;
}

int MakeTemp(std::vector<char>& tmpl, const std::string& path) {
  if (!Faulty(PLAT_FAULT_OPEN, path)) return mkstemp(tmpl.data());
  errno = EACCES;
  return -1;
}

bool Sync(int fd, const std::string& path) {
  if (!Faulty(PLAT_FAULT_FSYNC, path)) return fsync(fd) == 0;
  errno = EIO;
  return false;
}

bool Rename(const std::string& from, const std::string& to) {
  if (!Faulty(PLAT_FAULT_RENAME, to)) return rename(from.c_str(), to.c_str()) == 0;
  errno = EXDEV;
  return false;
}

// Opens a file the game writes (with extra open flags) without following a
// symbolic link at its name: a link put there is removed, never the file it
// leads to, and a file of the game's own is made in its place.
int OpenOwn(const std::string& p, int flags) {
  int fd = open(p.c_str(), kOwnFlags | flags, 0644);
  struct stat st;
  if (fd < 0 && errno == ELOOP && lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (unlink(p.c_str()) != 0) return -1;
    fd = open(p.c_str(), kOwnFlags | O_EXCL | flags, 0644);
  }
  return fd;
}

// Writes, flushes and closes a file opened for writing; false (with errno)
// when any step failed. The file is closed either way.
bool WriteAndClose(int fd, const std::string& bytes, const std::string& path) {
  bool ok = WriteFully(fd, bytes, path) && Sync(fd, path);
  const int err = errno;
  if (close(fd) != 0 && ok) return false;
  errno = err;
  return ok;
}
}  // namespace

bool PlatAppendToFile(const std::string& path, const std::string& bytes) {
  const std::string p = PlatNormalisePath(path);
  const int fd = OpenOwn(p, O_APPEND);
  if (fd < 0 || !WriteAndClose(fd, bytes, p)) {
    NoteError("cannot append to", p);
    return false;
  }
  return true;
}

PlatNewFileResult PlatWriteNewFile(const std::string& path, const std::string& bytes) {
  const std::string p = PlatNormalisePath(path);
  // An exclusive create: never over another file, nor through a link.
  const int fd = MakeNew(p);
  if (fd < 0) {
    const bool taken = errno == EEXIST;
    NoteError(taken ? "name taken:" : "cannot create", p);
    return taken ? PLAT_NEW_TAKEN : PLAT_NEW_FAILED;
  }
  if (WriteAndClose(fd, bytes, p)) return PLAT_NEW_WRITTEN;
  NoteError("cannot write", p);
  unlink(p.c_str());  // never a part-written file under the name
  return PLAT_NEW_FAILED;
}

namespace {
// The locks of PlatHoldLock by path, each open for the rest of the run.
std::map<std::string, int> heldLocks;
}  // namespace

PlatLockResult PlatHoldLock(const std::string& path) {
  const std::string p = PlatNormalisePath(path);
  const auto held = heldLocks.find(p);
  if (held != heldLocks.end()) {
    close(held->second);
    heldLocks.erase(held);
  }
  // A folder is opened for reading only, which needs no file of the game's
  // in it and works in a folder the player made read-only too.
  const bool folder = !p.empty() && p.back() == '/';
  const int fd = folder ? open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : OpenOwn(p, 0);
  if (fd < 0) {
    NoteError(folder ? "cannot open the folder" : "cannot create the lock file", p);
    return PLAT_LOCK_FAILED;
  }
  // An flock lock belongs to the open file and goes when the process ends,
  // whichever way it ends, so a killed copy leaves no lock behind.
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    heldLocks[p] = fd;
    return PLAT_LOCK_HELD;
  }
  const bool busy = errno == EWOULDBLOCK;
  NoteError("cannot lock", p);
  close(fd);
  return busy ? PLAT_LOCK_BUSY : PLAT_LOCK_FAILED;
}

bool PlatAtomicWrite(const std::string& path, const std::string& bytes, bool privateFile) {
  std::string p = PlatNormalisePath(path);
  if (PlatFileType(p) == 2) {
    errno = EISDIR;
    NoteError("cannot replace folder", p);
    return false;
  }
  size_t slash = p.rfind('/');
  std::string dir = slash == std::string::npos ? "" : p.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
  std::string tmp = dir + "." + name + kTempMark + std::string(kTempTail, 'X');
  std::vector<char> tmpl(tmp.begin(), tmp.end());
  tmpl.push_back('\0');
  int fd = MakeTemp(tmpl, p);
  if (fd < 0) {
    NoteError("cannot create temporary file for", p);
    return false;
  }
  std::string tmpName = tmpl.data();
  fchmod(fd, privateFile ? 0600 : 0644);
  bool ok = WriteAndClose(fd, bytes, p);
  if (!ok) NoteError("cannot write", tmpName);
  if (ok && Faulty(PLAT_FAULT_KILLED, p)) std::raise(SIGKILL);
  if (ok && !Rename(tmpName, p)) {
    ok = false;
    NoteError("cannot replace", p);
  }
  if (!ok) unlink(tmpName.c_str());
  return ok;
}

int PlatCleanTempFiles(const std::string& folder, const std::vector<std::string>& saved) {
  std::string dir = PlatNormalisePath(folder.empty() ? "./" : folder);
  if (dir.back() != '/') dir += '/';
  DIR* d = opendir(dir.c_str());
  if (!d) return 0;
  int removed = 0;
  while (dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    const bool temp = std::any_of(saved.begin(), saved.end(), [&n](const std::string& s) { return TempFileOf(n, s); });
    // Only a file of the save's own making: never a link or a folder.
    struct stat st;
    if (temp && lstat((dir + n).c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink((dir + n).c_str()) == 0)
      removed++;
  }
  closedir(d);
  return removed;
}

// ---- streams ----

namespace {
struct Stream {
  bool writing = false;
  std::string data;  // whole file when reading
  size_t pos = 0;
  FILE* out = nullptr;
};
std::map<int, std::unique_ptr<Stream>> streams;
int nextHandle = 1;

Stream* Find(int h) {
  auto it = streams.find(h);
  return it == streams.end() ? nullptr : it->second.get();
}
}  // namespace

int PlatOpenRead(const std::string& path) {
  auto s = std::make_unique<Stream>();
  if (!PlatReadFile(path, s->data)) return 0;
  int h = nextHandle++;
  streams[h] = std::move(s);
  return h;
}

int PlatOpenWrite(const std::string& path) {
  std::string p = PlatNormalisePath(path);
  if (PlatFileType(p) == 2) {
    errno = EISDIR;
    NoteError("cannot write", p);
    return 0;
  }
  // Every write goes to the end, so a line another process adds meanwhile
  // (a second copy's note in the log) is never written over.
  const int fd = OpenOwn(p, O_TRUNC | O_APPEND);
  FILE* f = fd < 0 ? nullptr : fdopen(fd, "ab");
  if (!f) {
    NoteError("cannot create", p);
    if (fd >= 0) close(fd);
    return 0;
  }
  auto s = std::make_unique<Stream>();
  s->writing = true;
  s->out = f;
  int h = nextHandle++;
  streams[h] = std::move(s);
  return h;
}

bool PlatEof(int h) {
  Stream* s = Find(h);
  return !s || s->writing || s->pos >= s->data.size();
}

std::string PlatReadLine(int h) {
  Stream* s = Find(h);
  std::string line;
  if (!s || s->writing) return line;
  while (s->pos < s->data.size()) {
    char c = s->data[s->pos++];
    if (c == '\n' || c == '\0') break;
    if (c != '\r') line += c;
  }
  return line;
}

int32_t PlatReadInt(int h) {
  Stream* s = Find(h);
  int32_t v = 0;
  if (!s || s->writing || !PlatGetInt(s->data, s->pos, v)) {
    if (s && !s->writing) s->pos = s->data.size();
    return 0;
  }
  s->pos += 4;
  return v;
}

void PlatWriteBytes(int h, const std::string& bytes) {
  Stream* s = Find(h);
  if (!s || !s->writing) return;
  std::fwrite(bytes.data(), 1, bytes.size(), s->out);
}

void PlatWriteLine(int h, const std::string& line) {
  std::string b;
  PlatAppendLine(b, line);
  PlatWriteBytes(h, b);
}

void PlatWriteInt(int h, int32_t v) {
  std::string b;
  PlatAppendInt(b, v);
  PlatWriteBytes(h, b);
}

void PlatFlush(int h) {
  Stream* s = Find(h);
  if (s && s->writing) std::fflush(s->out);
}

void PlatClose(int h) {
  Stream* s = Find(h);
  if (!s) return;
  if (s->writing) std::fclose(s->out);
  streams.erase(h);
}

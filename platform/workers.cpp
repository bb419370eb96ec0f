/*
 * Runs numbered jobs in forked copies of this process and gathers their text answers. The parent
 * writes a 32-bit job number down one pipe; the worker answers up the other with a 32-bit length
 * and that many bytes, and a negative number ends it. PlatRunInWorkers hands each idle worker the
 * next number and polls the busy ones. After stopping them all, it runs here any job a dead worker
 * lost or no worker took.
 */
#include "platform/workers.h"

#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

bool WriteAll(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t k = write(fd, p, n);
    if (k <= 0) return false;
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

// Gives false at end of file as well as on error, so a worker that exits partway through an answer
// shows up as a failed read.
bool ReadAll(int fd, void* data, size_t n) {
  char* p = static_cast<char*>(data);
  while (n > 0) {
    const ssize_t k = read(fd, p, n);
    if (k <= 0) return false;
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

struct Worker {
  pid_t pid = -1;
  int toWorker = -1, fromWorker = -1;
  int job = -1;  // the job it is running, -1 when idle
};

// A worker's life: read a job number, answer with its text, until told to
// stop (a negative number or a closed pipe).
[[noreturn]] void WorkerLoop(int in, int out, const std::function<std::string(int)>& job) {
  int32_t i;
  while (ReadAll(in, &i, sizeof i) && i >= 0) {
    const std::string text = job(i);
    const uint32_t n = static_cast<uint32_t>(text.size());
    if (!WriteAll(out, &n, sizeof n) || !WriteAll(out, text.data(), n)) break;
  }
  // _exit leaves out atexit handlers and stdio flushing, which would otherwise act on the state
  // copied from the parent.
  _exit(0);
}

bool Start(Worker& w, const std::function<std::string(int)>& job) {
  int down[2], up[2];
  if (pipe(down) != 0) return false;
  if (pipe(up) != 0) {
    close(down[0]), close(down[1]);
    return false;
  }
  // Flushing before the fork keeps output still buffered here from being written a second time by
  // the copy.
  std::fflush(nullptr);
  w.pid = fork();
  if (w.pid == 0) {
    close(down[1]), close(up[0]);
    WorkerLoop(down[0], up[1], job);
  }
  // Each side keeps only its own ends, so either one sees end of file or a failed write once the
  // other is gone.
  close(down[0]), close(up[1]);
  if (w.pid < 0) {
    close(down[1]), close(up[0]);
    return false;
  }
  w.toWorker = down[1];
  w.fromWorker = up[0];
  return true;
}

void Stop(Worker& w) {
  const int32_t stop = -1;
  WriteAll(w.toWorker, &stop, sizeof stop);
  close(w.toWorker);
  close(w.fromWorker);
  waitpid(w.pid, nullptr, 0);
}

}  // namespace

int PlatCoreCount() {
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<int>(n) : 1;
}

bool PlatRunInWorkers(int count, int workers, const std::function<std::string(int)>& job,
                      const std::function<void(int, const std::string&)>& done) {
  // A worker that died must not take this process with it on the next write.
  void (*const oldPipe)(int) = std::signal(SIGPIPE, SIG_IGN);
  std::vector<Worker> pool;
  // There is no pool for one worker, and never more workers than jobs. A worker that fails to
  // start ends the pool there; the jobs not given out run here at the end.
  for (int k = 0; k < workers && k < count && workers > 1; k++) {
    Worker w;
    if (!Start(w, job)) break;
    pool.push_back(w);
  }
  int next = 0;
  std::vector<int> lost;  // jobs of workers that died
  // A failed write leaves the worker idle and next unchanged, so that job goes to another worker
  // or runs here afterwards.
  auto give = [&](Worker& w) {
    if (next >= count) return;
    const int32_t i = next;
    if (WriteAll(w.toWorker, &i, sizeof i)) {
      w.job = next++;
    }
  };
  for (Worker& w : pool) give(w);
  bool whole = true;
  for (;;) {
    std::vector<pollfd> fds;
    std::vector<Worker*> busy;
    for (Worker& w : pool) {
      if (w.job < 0) continue;
      fds.push_back({w.fromWorker, POLLIN, 0});
      busy.push_back(&w);
    }
    if (fds.empty()) break;
    if (poll(fds.data(), fds.size(), -1) < 0) continue;
    for (size_t k = 0; k < fds.size(); k++) {
      // A hang-up also sets revents; the read below then fails and the job is counted lost.
      if (!fds[k].revents) continue;
      Worker& w = *busy[k];
      uint32_t n = 0;
      std::string text;
      bool ok = ReadAll(w.fromWorker, &n, sizeof n);
      if (ok) {
        text.resize(n);
        ok = ReadAll(w.fromWorker, text.data(), n);
      }
      const int finished = w.job;
      w.job = -1;
      if (!ok) {
        lost.push_back(finished);
        whole = false;
        continue;  // a dead worker gets no more work
      }
      done(finished, text);
      give(w);
    }
  }
  for (Worker& w : pool) Stop(w);
  std::signal(SIGPIPE, oldPipe);
  // What no worker did runs here.
  for (int i : lost) done(i, job(i));
  for (; next < count; next++) done(next, job(next));
  return whole;
}

// Work spread over worker processes: each worker is a copy of this process
// made when the work starts, so a job sees the program's state as it was
// then and nothing a job changes reaches the caller or the other jobs; only
// the text a job returns comes back.
#pragma once
#include <functional>
#include <string>

// The processor cores available (at least 1).
int PlatCoreCount();

// Runs job(0) .. job(count - 1) over `workers` worker processes, handing each
// worker the next job as it finishes one. done(i, text) runs in this process
// for every job, in the order the jobs finish. With one worker, or when no
// worker can be started, the jobs run here, one after another. Returns false
// when a worker died before it answered (its jobs then run here).
bool PlatRunInWorkers(int count, int workers, const std::function<std::string(int)>& job,
                      const std::function<void(int, const std::string&)>& done);

"""Runs a program as a player does from a terminal, and closes the terminal.

An interactive shell in a fresh pseudo-terminal runs the program in the
foreground ("cd / && <program>"). On SIGUSR1 the terminal's own side is
closed, as when its window is closed: the system hangs the terminal up and
the shell and the program get SIGHUP as they would. This process takes over
the program once the shell is gone (it is the program's subreaper), so it
sees how the program ends.

Usage: python3 terminal.py <program> <report>
The report gets "pid N" once the program runs, and "status N" (the shell's
way: 128 + the signal when one ended it) or "status none" (not ended
within 10 s of the close) once the program has ended.
"""

import ctypes
import os
import pty
import select
import shlex
import signal
import sys
import time

PR_SET_CHILD_SUBREAPER = 36
# Signals this interpreter catches or ignores, which a terminal leaves at
# their defaults.
CHANGED_SIGNALS = (signal.SIGHUP, signal.SIGINT, signal.SIGTERM, signal.SIGQUIT, signal.SIGPIPE, signal.SIGXFSZ)


def report(path, line):
    with open(path, "a") as f:
        f.write(line + "\n")


def children_running(parent, program):
    """The processes of the program whose parent is the given process."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            if int(fields[1]) == parent and os.readlink(f"/proc/{entry}/exe") == program:
                found.append(int(entry))
        except OSError:
            pass
    return found


def main():
    program, report_path = os.path.realpath(sys.argv[1]), sys.argv[2]
    if ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        sys.exit("terminal.py: cannot become a subreaper")
    closing = []
    signal.signal(signal.SIGUSR1, lambda *_: closing.append(True))

    shell, master = pty.fork()
    if shell == 0:
        # The shell starts with the signals at their defaults, as from a
        # terminal window, and keeps no history.
        for sig in CHANGED_SIGNALS:
            signal.signal(sig, signal.SIG_DFL)
        os.environ["HISTFILE"] = ""
        os.execvp("bash", ["bash", "--norc", "--noprofile", "-i"])

    os.write(master, f"cd / && {shlex.quote(program)}\n".encode())
    pid = None
    while not closing:
        # The terminal's output is read and dropped, so nothing blocks on it.
        if select.select([master], [], [], 0.05)[0]:
            try:
                os.read(master, 4096)
            except OSError:
                break
        if pid is None:
            running = children_running(shell, program)
            if running:
                pid = running[0]
                report(report_path, f"pid {pid}")
    os.close(master)

    deadline = time.monotonic() + 10
    status = "none"
    while pid is not None and time.monotonic() < deadline:
        try:
            ended, code = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            ended = 0
        if ended == pid:
            status = str(os.WEXITSTATUS(code) if os.WIFEXITED(code) else 128 + os.WTERMSIG(code))
            break
        if ended == 0:
            time.sleep(0.01)
    report(report_path, f"status {status}")


main()

"""The road's own files: the deck read (refused in one line when it is no regular file or no deck),
and outputs written whole under a temporary name, or to a FIFO or device held open before CalculiX
runs."""
import contextlib
import errno
import os
import re
import stat


# FIFOs and devices the results go to, opened before CalculiX runs and held until written.
HELD_OUTPUTS = {}


def hold_output(path):
    """Opens PATH now when it is a FIFO or device, without waiting: a FIFO no program reads raises
    OSError at once (so that no solution is spent on it), one that is read is held open until the
    results are written (a trial open closed again would end its reader). A file is left alone."""
    try:
        kind = os.stat(path).st_mode
    except OSError:
        return
    if not (stat.S_ISFIFO(kind) or stat.S_ISCHR(kind) or stat.S_ISBLK(kind)):
        return
    try:
        fd = os.open(path, os.O_WRONLY | os.O_NONBLOCK | os.O_NOCTTY | os.O_CLOEXEC)
    except OSError as e:
        if e.errno == errno.ENXIO and stat.S_ISFIFO(kind):
            raise OSError(errno.ENXIO, "no program reads FIFO %s" % path) from None
        raise
    os.set_blocking(fd, True)
    HELD_OUTPUTS[path] = fd


def remove_dead_temps(target):
    """Removes what a killed earlier run left beside TARGET: its own "TARGET.<process>.tmp" files of
    this user whose process is gone."""
    folder, name = os.path.split(target)
    try:
        names = os.listdir(folder or ".")
    except OSError:
        return
    for other in names:
        pid = other[len(name) + 1:-4] if other.startswith(name + ".") and other.endswith(".tmp") else ""
        if not pid.isdigit():
            continue
        full = os.path.join(folder, other)
        try:
            os.kill(int(pid), 0)
            continue  # still running (or another user's)
        except ProcessLookupError:
            pass
        except (PermissionError, OverflowError, ValueError):
            continue
        with contextlib.suppress(OSError):
            st = os.lstat(full)
            if stat.S_ISREG(st.st_mode) and st.st_uid == os.getuid():
                os.remove(full)


@contextlib.contextmanager
def output_file(path):
    """A text file opened for writing PATH whole: a held FIFO or device is written in place; a file
    is written under a temporary name beside it and renamed over it only once closed whole (through a
    link, over the file the link names), so that a failed write keeps the old file."""
    if path in HELD_OUTPUTS:
        with os.fdopen(HELD_OUTPUTS.pop(path), "w") as f:
            yield f
        return
    target = os.path.realpath(path) if os.path.islink(path) else path
    remove_dead_temps(target)
    temp = "%s.%d.tmp" % (target, os.getpid())
    try:
        with open(temp, "w") as f:
            yield f
        os.replace(temp, target)
    except BaseException:
        with contextlib.suppress(OSError):
            os.remove(temp)
        raise


# The files of a run beside the deck: the road's log and CalculiX's deck, and what CalculiX writes
# of job DECK_ccx (its listing, results, status, convergence, increments and eigenvalues), and the
# file its equation solver writes in the folder.
JOB_FILES = (".log", ".inp", ".dat", ".frd", ".sta", ".cvg", ".12d", ".eig")


SOLVER_FILE = "spooles.out"


class BadInput(Exception):
    """An input that is no deck the road can read."""


def not_a_file(path):
    """What PATH is when it exists and is no regular file (a folder, a FIFO, a device, a socket),
    else None: the road reads and writes regular files only (a FIFO would hold it for good)."""
    try:
        mode = os.stat(path).st_mode
    except OSError:
        return None
    for test, what in ((stat.S_ISDIR, "a folder"), (stat.S_ISFIFO, "a FIFO"), (stat.S_ISCHR, "a device"),
                       (stat.S_ISBLK, "a device"), (stat.S_ISSOCK, "a socket")):
        if test(mode):
            return what
    return None if stat.S_ISREG(mode) else "no regular file"


def read_deck(path):
    """The lines of the ABAQUS deck at PATH (bytes that are no UTF-8 kept as they are); BadInput
    says in a line why it cannot be read or is no deck."""
    what = not_a_file(path)
    if what:
        raise BadInput("%s is %s, not a deck" % (path, what))
    try:
        with open(path, encoding="utf-8", errors="surrogateescape") as f:
            text = f.read()
    except FileNotFoundError:
        raise BadInput("%s does not exist" % path)
    except IsADirectoryError:
        raise BadInput("%s is a folder, not a deck" % path)
    except OSError as e:
        raise BadInput("cannot read %s: %s" % (path, e.strerror or e))
    if "\0" in text or not re.search(r"^\*[A-Za-z]", text, re.M):
        raise BadInput("%s is no ABAQUS deck (%s)" % (path, "binary" if "\0" in text else "no keyword line"))
    return text.splitlines(True)

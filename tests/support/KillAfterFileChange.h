#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>

// A crash at one exact moment: the work runs in a forked copy of this test
// process, traced by the test, and is killed (SIGKILL, as by a power cut or
// the system's out-of-memory killer) right after its n-th call that creates,
// replaces or removes a file in a folder: an open that may create, a rename
// onto it, an unlink; and, where asked, every write to a file there and
// every sync of one (or of the folder). Running n = 1, 2, ... until the work
// finishes whole kills it after every such call in turn.
namespace KillAfterFileChange {

enum class TCalls {
    Names,          // creating, replacing or removing a file
    NamesAndWrites, // those, and every write, cut and sync of a file or folder
};

enum class TEnd {
    Killed,   // killed after the n-th change
    Finished, // the work made fewer changes and ended by itself with success
    Failed,   // the work failed, or the process could not be traced
};

namespace Detail {

// A path the traced process passed to a call, read from its memory.
inline QByteArray PathArgument(pid_t pid, std::uint64_t address)
{
    QByteArray path;
    for (std::uint64_t at = address; path.size() < 4096; at += sizeof(long)) {
        errno = 0;
        const long word = ::ptrace(PTRACE_PEEKDATA, pid, at, nullptr);
        if (errno != 0)
            break;
        char bytes[sizeof(long)];
        std::memcpy(bytes, &word, sizeof word);
        for (const char c : bytes) {
            if (c == '\0')
                return path;
            path += c;
        }
    }
    return path;
}

// The path of a file the traced process has open.
inline QByteArray DescriptorPath(pid_t pid, std::uint64_t fd)
{
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/fd/" + QByteArray::number(fd);
    char target[4096];
    const ssize_t length = ::readlink(link.constData(), target, sizeof target);
    return length > 0 ? QByteArray(target, length) : QByteArray();
}

// The file a call writes to, cuts or syncs; none for other calls.
inline std::optional<QByteArray> WrittenPath(pid_t pid, const __ptrace_syscall_info& call)
{
    switch (call.entry.nr) {
    case SYS_write:
    case SYS_pwrite64:
    case SYS_writev:
    case SYS_pwritev:
    case SYS_ftruncate:
    case SYS_fsync:
    case SYS_fdatasync:
    case SYS_sync_file_range:
        return DescriptorPath(pid, call.entry.args[0]);
    default:
        return std::nullopt;
    }
}

// The path a call is about to create, replace or remove; none for other calls.
inline std::optional<QByteArray> ChangedPath(pid_t pid, const __ptrace_syscall_info& call, TCalls calls)
{
    if (calls == TCalls::NamesAndWrites)
        if (std::optional<QByteArray> written = WrittenPath(pid, call))
            return written;
    const auto& a = call.entry.args;
    const auto creating = [](std::uint64_t flags) { return (flags & (O_CREAT | O_TRUNC)) != 0; };
    switch (call.entry.nr) {
    case SYS_openat:
        return creating(a[2]) ? std::optional(PathArgument(pid, a[1])) : std::nullopt;
    case SYS_renameat:
    case SYS_renameat2:
        return PathArgument(pid, a[3]);
    case SYS_unlinkat:
        return PathArgument(pid, a[1]);
#ifdef SYS_open
    case SYS_open:
        return creating(a[1]) ? std::optional(PathArgument(pid, a[0])) : std::nullopt;
    case SYS_creat:
        return PathArgument(pid, a[0]);
    case SYS_rename:
        return PathArgument(pid, a[1]);
    case SYS_unlink:
        return PathArgument(pid, a[0]);
#endif
    default:
        return std::nullopt;
    }
}

} // namespace Detail

// Runs work (true for success) in a forked, traced child. Right after its
// n-th successful change of a file whose path starts with folder, the child
// stands still while atChange runs in this process; it is then killed when
// atChange says so, else it goes on to its end.
inline TEnd Trace(const std::function<bool()>& work, const QString& folder, int n,
                  const std::function<bool()>& atChange, TCalls calls = TCalls::Names)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return TEnd::Failed;
    if (pid == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(2);
        ::raise(SIGSTOP);
        ::_exit(work() ? 0 : 1);
    }

    const QByteArray watched = QFile::encodeName(folder);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return TEnd::Failed;
    }
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);

    int changes = 0;
    bool watching = false; // the call being made changes a watched file
    long signalToPass = 0;
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, pid, nullptr, signalToPass);
        signalToPass = 0;
        if (::waitpid(pid, &status, 0) != pid)
            return TEnd::Failed;
        if (WIFEXITED(status))
            return WEXITSTATUS(status) == 0 ? TEnd::Finished : TEnd::Failed;
        if (WIFSIGNALED(status))
            return TEnd::Failed;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signalToPass = WSTOPSIG(status); // the work's own
            continue;
        }
        __ptrace_syscall_info call{};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof call, &call) <= 0)
            continue;
        if (call.op == PTRACE_SYSCALL_INFO_ENTRY) {
            const std::optional<QByteArray> path = Detail::ChangedPath(pid, call, calls);
            watching = path && path->startsWith(watched);
        } else if (call.op == PTRACE_SYSCALL_INFO_EXIT && watching) {
            watching = false;
            if (!call.exit.is_error && ++changes == n && atChange()) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                return TEnd::Killed;
            }
        }
    }
}

// Kills the work right after its n-th change.
inline TEnd Run(const std::function<bool()>& work, const QString& folder, int n, TCalls calls = TCalls::Names)
{
    return Trace(work, folder, n, [] { return true; }, calls);
}

// Holds the work up right after its n-th change while meanwhile runs, then
// lets it go on to its end (Finished when work gave true).
inline TEnd PauseAfterFileChange(const std::function<bool()>& work, const QString& folder, int n,
                                 const std::function<void()>& meanwhile)
{
    return Trace(work, folder, n, [&meanwhile] {
        meanwhile();
        return false;
    });
}

} // namespace KillAfterFileChange

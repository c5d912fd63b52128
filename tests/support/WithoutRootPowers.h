#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs work as an ordinary user sees the files: in a forked copy of this
// process that, when the tests run as root (who passes every permission
// check), first becomes the user "nobody".
namespace WithoutRootPowers {

inline constexpr uid_t Nobody = 65534;

// The user the work runs as.
inline uid_t User()
{
    return ::geteuid() == 0 ? Nobody : ::geteuid();
}

// What work returned, or a text beginning with "failed:" when the copy
// could not drop its powers or did not end normally.
inline QString Run(const std::function<QString()>& work)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return QStringLiteral("failed: no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        QByteArray result;
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
            result = "failed: cannot become nobody";
        else
            result = work().toUtf8();
        for (qsizetype written = 0; written < result.size();) {
            const ssize_t now = ::write(pipe[1], result.constData() + written, size_t(result.size() - written));
            if (now <= 0)
                break;
            written += now;
        }
        ::_exit(0);
    }
    ::close(pipe[1]);
    QByteArray result;
    char buffer[4096];
    for (ssize_t read; (read = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, read);
    ::close(pipe[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("failed: the copy did not end normally");
    return QString::fromUtf8(result);
}

} // namespace WithoutRootPowers

#include "library/core/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

EOwnHandledError::EOwnHandledError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString EOwnHandledError::message() const
{
    return QString::fromUtf8(what());
}

namespace {

// "Cannot <verb> file "<path>". <reason>", the one wording of every file failure.
[[noreturn]] void raiseFileError(const char* verb, const QString& path, const QFileDevice& file)
{
    throw EOwnHandledError(QStringLiteral("Cannot %1 file \"%2\". %3")
                               .arg(QLatin1String(verb), path, file.errorString()));
}

[[noreturn]] void raiseFileError(const char* verb, const QString& path, int error)
{
    throw EOwnHandledError(QStringLiteral("Cannot %1 file \"%2\". %3")
                               .arg(QLatin1String(verb), path, QString::fromLocal8Bit(std::strerror(error))));
}

void openForReading(QFile& file)
{
    if (!file.open(QIODevice::ReadOnly))
        raiseFileError("open", file.fileName(), file);
}

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

TPermissionSetter permissionSetter = &::fchmod;

// How a file system that keeps no permissions answers a change of them on
// a file its caller has just created.
bool PermissionsRefused(int error)
{
    return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

// The permissions are set on the new content before it takes the file's
// place, so a private file is never readable by others, not even briefly.
// Unbuffered, every write reaches the system at once (see writeAll).
void openForReplacing(QSaveFile& file, TFileAccess access = TFileAccess::Default)
{
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        raiseFileError("create", file.fileName(), file);
    if (access == TFileAccess::OwnerOnly && !MakeOwnerOnly(file.handle()))
        raiseFileError("create", file.fileName(), errno);
}

// A write that the system cuts short (the disk filled up on the way) comes
// back without a reason; the write of the rest then fails with the system's
// own ("No space left on device").
void writeAll(QSaveFile& file, const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 written = file.write(data, size);
        if (written <= 0)
            raiseFileError("write", file.fileName(), file);
        data += written;
        size -= written;
    }
}

// The explicit flush is what keeps a full disk from cutting the file short:
// QSaveFile::commit() renames the new file into place even when its own final
// flush failed.
void commit(QSaveFile& file)
{
    if (!file.flush() || !file.commit())
        raiseFileError("write", file.fileName(), file);
}

} // namespace

bool EnsureFolder(const QString& Path)
{
    return QDir().mkpath(Path);
}

bool MakeOwnerOnly(int descriptor)
{
    return permissionSetter(descriptor, S_IRUSR | S_IWUSR) == 0 || PermissionsRefused(errno);
}

TPermissionSetter ReplacePermissionSetter(TPermissionSetter setter)
{
    return std::exchange(permissionSetter, setter);
}

bool CreateOwnerOnlyFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly))
        return false;
    const bool written = file.write(content) == content.size() && file.flush();
    if (!written)
        file.remove();
    return written;
}

bool SyncToDisk(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

void CopyFileStream(const QString& Source, const QString& Target, TFileAccess access)
{
    QFile source(Source);
    openForReading(source);
    QSaveFile target(Target);
    openForReplacing(target, access);

    // Read until the end instead of trusting size(): files of the proc
    // file system report 0 and still have content.
    constexpr qint64 ChunkSize = 1 << 16;
    QByteArray buffer(ChunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 got = source.read(buffer.data(), ChunkSize);
        if (got < 0)
            raiseFileError("read", Source, source);
        if (got == 0)
            break;
        writeAll(target, buffer.constData(), got);
    }
    commit(target);
}

QByteArray ReadFileContent(const QString& path)
{
    QFile file(path);
    openForReading(file);
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        raiseFileError("read", path, file);
    return content;
}

void WriteFileContent(const QString& path, const QByteArray& content, TFileAccess access)
{
    QSaveFile file(path);
    openForReplacing(file, access);
    writeAll(file, content.constData(), content.size());
    commit(file);
}

TReadOnlyFile::TReadOnlyFile(const QByteArray& encodedPath) : m_fd(::open(encodedPath.constData(), O_RDONLY | O_CLOEXEC))
{
}

TReadOnlyFile::~TReadOnlyFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString UpperFileExtension(const QString& FileName)
{
    const qsizetype dot = FileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype separator = std::max({FileName.lastIndexOf(QLatin1Char('/')),
                                          FileName.lastIndexOf(QLatin1Char('\\')),
                                          FileName.lastIndexOf(QLatin1Char(':'))});
    if (dot < 0 || dot < separator)
        return QString();
    return FileName.mid(dot).toUpper();
}

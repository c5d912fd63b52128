#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

#include <sys/types.h>

// A failure of the operating system that the program reports with a text
// of its own choosing. The message is the whole content; any layer may
// raise it and the error handler shows it as it is.
class EOwnHandledError : public std::runtime_error {
public:
    explicit EOwnHandledError(const QString& message);

    QString message() const;
};

// Creates the folder with every missing parent when it does not exist.
// A failure is not raised here: the first use of the folder reports it.
// Returns whether the folder exists afterwards.
bool EnsureFolder(const QString& Path);

// Who may read a file that a helper creates.
enum class TFileAccess {
    Default,   // as the user's file-creation mask allows
    OwnerOnly, // private data: read and written by its owner alone
};

// Makes a file that this program has just created readable and writable by
// its owner alone. A file system that keeps no permissions (FAT and exFAT
// disks, some network shares) refuses that; the file is then written all
// the same, as private as that disk lets any file be. False, with errno
// set, only for another failure.
bool MakeOwnerOnly(int descriptor);

// Sets a file's permissions; 0, or -1 with errno set (the form of fchmod).
using TPermissionSetter = int (*)(int descriptor, mode_t mode);
// Puts another setter in place of the system's fchmod and gives back the
// one it replaces: tests stand in a disk that refuses permissions with it.
TPermissionSetter ReplacePermissionSetter(TPermissionSetter setter);

// Creates a new file readable and writable by its owner only, holding
// content. False when the file exists already or cannot be created; the
// caller's next use of the file reports why.
bool CreateOwnerOnlyFile(const QString& path, const QByteArray& content = {});

// Asks the system to put what it holds of the file or folder on the disk
// (a folder: its names), so that a power cut cannot take it back. False,
// with errno set, when it cannot.
bool SyncToDisk(const QString& path);

// Replaces Target with the whole content of Source. Target is written
// through QSaveFile, so a failed copy leaves an existing Target whole.
// Raises EOwnHandledError: "Cannot open file "<Source>". <reason>",
// "Cannot create file "<Target>". <reason>", or "Cannot read file"/
// "Cannot write file" when the copy fails on the way.
void CopyFileStream(const QString& Source, const QString& Target, TFileAccess access = TFileAccess::Default);

// The whole content of a file; raises EOwnHandledError with
// "Cannot open file "<path>". <reason>" when it cannot be read.
QByteArray ReadFileContent(const QString& path);

// Replaces the file's content through QSaveFile: on any failure the old
// file stays as it was, and a new file takes its name only once it holds
// the whole content. Raises EOwnHandledError worded like CopyFileStream.
void WriteFileContent(const QString& path, const QByteArray& content, TFileAccess access = TFileAccess::Default);

// A file opened for reading with the system's own calls, where a QFile
// would cost more than the read itself; closed when the object goes.
// Descriptor() is negative when the file could not be opened.
class TReadOnlyFile {
public:
    explicit TReadOnlyFile(const QByteArray& encodedPath);
    ~TReadOnlyFile();
    TReadOnlyFile(const TReadOnlyFile&) = delete;
    TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;

    int Descriptor() const { return m_fd; }

private:
    int m_fd;
};

// The extension of a file name in upper case, dot included: the text from
// its last "." that stands after its last "/", "\" or ":". Empty when the
// name has no such dot.
QString UpperFileExtension(const QString& FileName);

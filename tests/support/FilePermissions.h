#pragma once

#include "library/core/FileHelpers.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>

#include <cerrno>

// The file-creation mask most users have (group and others may read), for
// the object's lifetime: a file that comes out private under it was made so
// on purpose.
class TCommonUmask {
public:
    TCommonUmask() : m_previous(::umask(022)) {}
    ~TCommonUmask() { ::umask(m_previous); }
    TCommonUmask(const TCommonUmask&) = delete;
    TCommonUmask& operator=(const TCommonUmask&) = delete;

private:
    mode_t m_previous;
};

inline constexpr QFileDevice::Permissions OwnerReadWrite =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;

inline QFileDevice::Permissions PermissionsOf(const QString& file)
{
    return QFileInfo(file).permissions();
}

// Every permission change the program asks for is refused as a disk that
// keeps no permissions refuses it, for the object's lifetime: the stand-in
// where no such disk can be mounted.
class TPermissionsRefused {
public:
    TPermissionsRefused() : m_previous(ReplacePermissionSetter(&Refuse)) {}
    ~TPermissionsRefused() { ReplacePermissionSetter(m_previous); }
    TPermissionsRefused(const TPermissionsRefused&) = delete;
    TPermissionsRefused& operator=(const TPermissionsRefused&) = delete;

private:
    static int Refuse(int, mode_t)
    {
        errno = EPERM;
        return -1;
    }

    TPermissionSetter m_previous;
};

#pragma once

#include <QFileDevice>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>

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

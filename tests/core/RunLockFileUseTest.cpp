// Which file under a lock's name is locked, and into which the holder's
// lines may be written, for what a file system can show: shares and
// removable disks show every file, the one just made included, with an
// owner that is not the user.

#include "library/core/RunLock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

TEST(RunLockFileUse, OnlyARegularFileIsLockedAndOnlyOneSafeToWriteIsWritten)
{
    const uid_t user = ::geteuid();
    const uid_t other = user + 1;
    struct Case {
        const char* Name;
        mode_t Type;
        uid_t Owner;
        nlink_t Links;
        bool CreatedNow;
        TLockFileUse Use;
    };
    const Case cases[] = {
        {"made just now, shown with the user as owner", S_IFREG, user, 1, true, TLockFileUse::LockAndWrite},
        {"made just now, shown with another owner (a share)", S_IFREG, other, 1, true, TLockFileUse::LockAndWrite},
        {"left behind, the user's with one name", S_IFREG, user, 1, false, TLockFileUse::LockAndWrite},
        {"left behind, shown with another owner (a share)", S_IFREG, other, 1, false, TLockFileUse::LockOnly},
        {"left behind with a second name (a hard-link copy)", S_IFREG, user, 2, false, TLockFileUse::LockOnly},
        {"another owner's with a second name", S_IFREG, other, 2, false, TLockFileUse::LockOnly},
        {"a symbolic link", S_IFLNK, user, 1, false, TLockFileUse::Refuse},
        {"a folder", S_IFDIR, user, 2, false, TLockFileUse::Refuse},
        {"a pipe", S_IFIFO, user, 1, false, TLockFileUse::Refuse},
        {"a device", S_IFCHR, other, 1, false, TLockFileUse::Refuse},
        {"a socket", S_IFSOCK, user, 1, false, TLockFileUse::Refuse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        struct stat file {};
        file.st_mode = c.Type | 0644;
        file.st_uid = c.Owner;
        file.st_nlink = c.Links;
        EXPECT_EQ(LockFileUseOf(file, c.CreatedNow, user), c.Use);
    }
}

#include "data/RollbackJournal.h"

#include <QFile>

#include <array>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The journal's header: its magic, then big-endian 32-bit fields.
constexpr std::array<unsigned char, 8> Magic = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr int PageCountAt = 8;
constexpr int SectorSizeAt = 20;
constexpr int PageSizeAt = 24;
constexpr int HeaderFields = 28;
// A page count that tells the reader to count the pages the file holds.
constexpr std::uint32_t CountFromSize = 0xffffffff;
// Each page is kept with its number before it and a checksum after it.
constexpr std::int64_t PageFraming = 8;
constexpr std::uint32_t LeastSectorSize = 32;
constexpr std::uint32_t LeastPageSize = 512;
constexpr std::uint32_t MostSize = 65536;
// No journal with a page in it is shorter.
constexpr std::int64_t LeastJournalWithAPage = LeastSectorSize + LeastPageSize + PageFraming;

std::uint32_t ReadBigEndian(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

bool PowerOfTwoWithin(std::uint32_t value, std::uint32_t least, std::uint32_t most)
{
    return value >= least && value <= most && (value & (value - 1)) == 0;
}

// Whether the header counts a page (or leaves the count to the file's size)
// and the file holds one after the header.
bool HeaderCountsPages(const unsigned char* header, std::int64_t fileSize)
{
    if (std::memcmp(header, Magic.data(), Magic.size()) != 0)
        return true;
    const std::uint32_t sectorSize = ReadBigEndian(header + SectorSizeAt);
    const std::uint32_t pageSize = ReadBigEndian(header + PageSizeAt);
    if (!PowerOfTwoWithin(sectorSize, LeastSectorSize, MostSize) || !PowerOfTwoWithin(pageSize, LeastPageSize, MostSize))
        return true;
    // The header takes a whole sector.
    const std::int64_t pagesInFile = fileSize > sectorSize ? (fileSize - sectorSize) / (pageSize + PageFraming) : 0;
    const std::uint32_t counted = ReadBigEndian(header + PageCountAt);
    return pagesInFile > 0 && (counted == CountFromSize || counted > 0);
}

class TDescriptor {
public:
    explicit TDescriptor(int fd) : m_fd(fd) {}
    ~TDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

bool JournalHoldsPages(const QString& journal)
{
    // Never through a link, and a pipe put there does not hold the open up.
    const TDescriptor file(
        ::open(QFile::encodeName(journal).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.Fd() < 0 || ::fstat(file.Fd(), &info) != 0 || !S_ISREG(info.st_mode))
        return true;
    if (info.st_size < LeastJournalWithAPage)
        return false;
    std::array<unsigned char, HeaderFields> header{};
    return ::pread(file.Fd(), header.data(), header.size(), 0) != HeaderFields
           || HeaderCountsPages(header.data(), info.st_size);
}

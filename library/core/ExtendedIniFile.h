#pragma once

#include "library/core/DateTime.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

// An ini file whose reads always go to the file on disk and whose writes
// change a memory copy of the file as it was when the object was created.
// UpdateFile writes that copy back (the destructor does so when it was not
// called): the file then holds what it held at creation plus every write
// made through the object. Lines the program never writes, comments and
// unreadable bytes included, are written back unchanged.
//
// Sections and keys are compared without regard to case; the first section
// of a name and the first key of a name in it are the ones that count. They
// are found through hashes of their names, so a read or a write costs the
// same however many keys the file holds.
// A read applies the private-profile rules: blanks around the value and one
// pair of enclosing quotes are removed and at most 32,767 characters are
// returned. Files are UTF-8; a line that is not UTF-8 is read as Windows-1252.
// "\r\n", "\n" and a lone "\r" each end a line, and each line is written back
// with the ending it had; new lines take the file's first.
//
// A read takes the parsed copy as it stands while the file's size,
// modification time and inode are those of the last read, once that time
// lies far enough back that a further change could not have kept it. A file
// changed since, or just now, is read again and parsed again only when its
// content changed. Many reads of one large file stay cheap, also right after
// it was written, and a change made by another process is seen.
class TExtendedIniFile {
public:
    static constexpr int MaxValueLength = 32767;

    // Loads the memory copy. A missing file is an empty one; a file that
    // exists and cannot be read raises EOwnHandledError.
    explicit TExtendedIniFile(const QString& fileName);
    // Saves like UpdateFile unless that has been done since the last write;
    // a failure is only logged, since a destructor must not throw.
    ~TExtendedIniFile();
    TExtendedIniFile(const TExtendedIniFile&) = delete;
    TExtendedIniFile& operator=(const TExtendedIniFile&) = delete;

    const QString& FileName() const { return m_fileName; }

    // Reads, each from the file on disk as it is now.
    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const;
    // Decimal with an optional sign, or hexadecimal after "$" or "0x";
    // anything else, or no key, gives Default.
    std::int32_t ReadInteger(const QString& Section, const QString& Ident, std::int32_t Default) const;
    // Read as an integer: 0 is false, any other number true.
    bool ReadBool(const QString& Section, const QString& Ident, bool Default) const;
    // "yyyy-MM-dd hh:mm:ss.zzz" (the milliseconds or the whole time may be
    // left out); failing that, the locale's short date alone or followed by a
    // blank and its long or short time, as earlier versions wrote it, with a
    // two-digit year taken within fifty years of today. Text that does not
    // parse, or no key, gives Default.
    TDateTime ReadDateTime(const QString& Section, const QString& Ident, TDateTime Default) const;
    // The section's key names in file order; empty when there is no such section.
    QStringList ReadSection(const QString& Section) const;
    bool SectionExists(const QString& Section) const;
    bool ValueExists(const QString& Section, const QString& Ident) const;

    // Writes, each to the memory copy only. A key keeps its place; a new key
    // goes to the end of its section, a new section to the end of the file.
    // A section or key name that the format cannot hold, or a value with a
    // line break, raises std::invalid_argument. A value whose blanks or
    // enclosing quotes a read would remove is written in double quotes so
    // that it reads back unchanged.
    void WriteString(const QString& Section, const QString& Ident, const QString& Value);
    void WriteInteger(const QString& Section, const QString& Ident, std::int32_t Value);
    void WriteBool(const QString& Section, const QString& Ident, bool Value);
    // Always "yyyy-MM-dd hh:mm:ss.zzz", whatever the locale.
    void WriteDateTime(const QString& Section, const QString& Ident, TDateTime Value);
    void DeleteKey(const QString& Section, const QString& Ident);
    void EraseSection(const QString& Section);

    // Writes the memory copy to the file through QSaveFile; on failure the
    // file on disk stays whole and EOwnHandledError names it.
    void UpdateFile();

    // How often the file has been parsed, at creation and for reads: what
    // the reads of a large file cost.
    int ParseCount() const { return m_parseCount; }

private:
    class Document;
    struct DiskCopy;
    const Document& diskDocument() const;

    QString m_fileName;
    QByteArray m_encodedName; // as the system's calls take it
    std::unique_ptr<Document> m_memory;
    // The file as last parsed for a read, with what tells that version apart.
    mutable std::unique_ptr<DiskCopy> m_disk;
    mutable int m_parseCount = 1;
    bool m_saved = false;
};

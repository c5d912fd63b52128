#pragma once

#include <QString>

class TAuxHandler;
class TTodoList;
struct TTdAppOptions;

// The lookup tables whose item names the export writes in place of identifiers.
struct TTodoExportLookups {
    const TAuxHandler& Categories;
    const TAuxHandler& Resources;
    const TAuxHandler& Priorities;
    const TAuxHandler& Status;
    const TAuxHandler& Types;
};

// Writes every task of the list (templates included, in list order) to
// fileName as semicolon-separated text in UTF-8 without a byte-order mark:
// a header line, then one line per task, each line ending in CR LF. Every
// field is quoted and followed by a semicolon; a quote inside a field is
// doubled. The optional columns follow the options' field switches. A lookup
// identifier without an item exports as an empty name.
//
// The file is replaced at once through QSaveFile: when it cannot be written
// EOwnHandledError names it, and a file of that name keeps its old content.
// A file of the database or of its backups (see DatabaseOwnFiles.h, by the
// options' folders) is refused the same way before anything opens it.
void ExportToCsv(const QString& fileName, const TTodoList& todos, const TTodoExportLookups& lookups,
                 const TTdAppOptions& options);

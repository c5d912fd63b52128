// The settings file as the program loads it at every start: each setting read
// through the ini reader, then corrected. The input is the file's content.
//
// A file that can be read never raises, so any exception is a finding, and
// the write-back that the load makes must not change what the file means.

#include "data/AppOptions.h"
#include "fuzz/FuzzScratch.h"

#include <QSize>

#include <cstddef>
#include <cstdint>

namespace {

TTdAppOptions Load(const QString& fileName, const QString& documents)
{
    TTdAppOptionsHandler handler(fileName, {QSize(1920, 1080), documents});
    handler.LoadFromIni(true);
    return handler.Options;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TFuzzScratch scratch;
    const QString name = QStringLiteral("orvex.ini");
    const QString documents = scratch.Path(QStringLiteral("Documents/"));
    scratch.Write(name, reinterpret_cast<const char*>(data), size);

    const TTdAppOptions first = Load(scratch.Path(name), documents);
    if (!(Load(scratch.Path(name), documents) == first))
        TFuzzScratch::fail("the settings read differently after the load wrote the file back");
    return 0;
}

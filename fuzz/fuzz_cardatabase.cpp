// The car-database record parser against arbitrary record text.
#include "cardatabaseparser.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return true;
    }();
    Q_UNUSED(quiet);
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    CarDatabaseParser parser;
    int received = 0;
    const int groups = parser.parse(text, [&received](CarData* record) {
        ++received;
        // Every group has at least one named car.
        if (record->names[0].isEmpty())
            std::abort();
        delete record;
    });
    if (groups != received)
        std::abort();
    return 0;
}

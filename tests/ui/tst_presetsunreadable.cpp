/*
 * Checks that the presets list built by PresetsBridge shows the one readable preset and, when
 * another file under presets/ cannot be taken (a FIFO or a truncated JSON document), names that
 * file in unreadable() instead of dropping it unsaid. init() points DataFolder at a fresh
 * temporary folder and writes one encoded preset into it before each data row. cleanup() clears
 * the path so later code never reaches the deleted folder.
 */
#include "datafolder.h"
#include "preset.h"
#include "presetformat.h"
#include "presetsbridge.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>

#include <sys/stat.h>

// The presets panel's list: a preset file that is there but cannot be taken is named in the
// panel's line, never left out unsaid.
class tst_PresetsUnreadable : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void filesNotTakenAreSaid_data();
    void filesNotTakenAreSaid();

private:
    // Made again in init() for each data row, so the FIFO or damaged file of one row never reaches
    // the next.
    std::unique_ptr<QTemporaryDir> folder;
};

void tst_PresetsUnreadable::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(folder->filePath("presets")));
    DataFolder::setPath(folder->path());
    Preset preset;
    preset.name = QStringLiteral("Общий");
    preset.carNumber = 3;
    preset.carName = QStringLiteral("car");
    preset.time = QDateTime::currentDateTime();
    // Fourteen flags, alternating: even indices on, odd ones off.
    for (int k = 0; k < 14; ++k)
        preset.settings << (k % 2 == 0);
    QFile file(folder->filePath("presets/shared.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(PresetFormat::encode(preset)) > 0);
}

void tst_PresetsUnreadable::cleanup() { DataFolder::setPath(QString()); }

void tst_PresetsUnreadable::filesNotTakenAreSaid_data()
{
    QTest::addColumn<QString>("kind"); // what lies under presets/other.json
    QTest::newRow("nothing") << "";
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a damaged preset") << "damaged";
}

void tst_PresetsUnreadable::filesNotTakenAreSaid()
{
    QFETCH(QString, kind);
    const QString other = folder->filePath("presets/other.json");
    // Opening a FIFO for reading blocks until a writer appears, so this row passes only if the
    // bridge names the file without waiting on it.
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(other), 0600), 0);
    if (kind == "damaged") {
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A JSON object cut off after its first key, so decoding has to fail.
        file.write("{\"format\": ");
    }
    PresetsBridge bridge(nullptr, nullptr, nullptr, [] { return QString(); });
    const QVariantList rows = bridge.rows();
    // Exactly one row in every case: a file that could not be taken is never listed as a preset.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().toMap().value("name").toString(), QStringLiteral("Общий"));
    if (kind.isEmpty())
        QCOMPARE(bridge.unreadable(), QString());
    else
        QVERIFY2(bridge.unreadable().contains("other.json"), qPrintable(bridge.unreadable()));
}

QTEST_GUILESS_MAIN(tst_PresetsUnreadable)
#include "tst_presetsunreadable.moc"

#include "installationreport.h"
#include "reportpdf.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/resource.h>

// The customer's report as a PDF file: one A4 page whatever the technician wrote, in the language
// installed, and nothing under the chosen name when the file could not be written whole. The
// pages and the text are read back with poppler's pdfinfo and pdftotext.
class tst_ReportPdf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void writesOnePage_data();
    void writesOnePage();
    void failedWriteLeavesNothing_data();
    void failedWriteLeavesNothing();
    void tablesKeepTheirRightBorder();

private:
    static InstallationReport filledReport();
    static QString tool(const QString& name);
    static QString run(const QString& program, const QStringList& arguments);

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QTranslator> english;
};

namespace {

const QString Serial = QStringLiteral("000123");
const QString CarName = QStringLiteral("Škoda Octavia A7");
const QString OldFile = QStringLiteral("an older report");

// The process may write at most `bytes` into any file: a write past that fails as on a full
// disk (SIGXFSZ ignored, the write returns EFBIG). Put back when it goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limited { bytes, saved.rlim_max };
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved {};
    void (*previousHandler)(int) = nullptr;
};

} // namespace

void tst_ReportPdf::initTestCase()
{
    QVERIFY2(!tool("pdfinfo").isEmpty() && !tool("pdftotext").isEmpty(),
        "pdfinfo and pdftotext are needed: install poppler-utils (scripts/setup does)");
}

void tst_ReportPdf::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void tst_ReportPdf::cleanup()
{
    if (english) {
        QCoreApplication::removeTranslator(english.get());
        english.reset();
    }
}

QString tst_ReportPdf::tool(const QString& name) { return QStandardPaths::findExecutable(name); }

QString tst_ReportPdf::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(tool(program), arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

InstallationReport tst_ReportPdf::filledReport()
{
    InstallationReport report;
    report.identifier = QStringLiteral("A-120b-0500");
    report.serial = Serial;
    report.firmwareVersion = QStringLiteral("1.03.4501");
    report.car = { 1001, CarName };
    report.carBefore = JournalEntry::Car { 2002, QStringLiteral("Audi A4") };
    for (int k = 0; k < 14; ++k) {
        report.settings << (k % 3 != 0);
        report.settingsBefore << (k % 2 == 0);
    }
    report.backupBefore = QStringLiteral("20260501-101500-1a2b3c4d.json");
    report.offered = QList<bool>(14, true);
    report.offered[6] = false;
    JournalEntry firmware;
    firmware.time = QDateTime(QDate(2026, 5, 1), QTime(12, 10));
    firmware.operation = JournalEntry::Operation::FirmwareWrite;
    firmware.firmwareBefore = QStringLiteral("1.02.0034");
    firmware.firmwareAfter = QStringLiteral("1.03.4501");
    firmware.firmwareFile = QStringLiteral("tarsvind-1.03.4501.bin");
    firmware.succeeded = true;
    JournalEntry save;
    save.time = QDateTime(QDate(2026, 5, 1), QTime(12, 20));
    save.operation = JournalEntry::Operation::SettingsSave;
    save.carAfter = report.car;
    save.succeeded = true;
    report.job = { firmware, save };
    report.date = QDateTime(QDate(2026, 5, 1), QTime(12, 30));
    report.programVersion = QStringLiteral("1.2.4494");
    report.technician = QStringLiteral("Иванов Пётр");
    report.workshop = QStringLiteral("Автоцентр «Север»");
    report.vehicle = QStringLiteral("Škoda Octavia, А123ВС 77");
    report.notes = QStringLiteral("Модуль под панелью приборов.");
    return report;
}

void tst_ReportPdf::writesOnePage_data()
{
    QTest::addColumn<bool>("inEnglish");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("lastWords");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("notOffered");

    const QString russianTitle = QStringLiteral("Отчёт об установке модуля");
    const QString russianDate = QStringLiteral("01.05.2026 12:30");
    const QString russianNotOffered = QStringLiteral("не поддерживается автомобилем");
    QTest::newRow("filled in") << false << QString() << russianTitle << QStringLiteral("панелью")
                               << russianDate << russianNotOffered;
    QStringList lines;
    for (int k = 1; k <= 60; ++k)
        lines << QStringLiteral("Строка примечаний %1").arg(k);
    // Far more than the page holds at its natural size: all of it is still there, on one page.
    QTest::newRow("notes longer than the page")
        << false << lines.join('\n') << russianTitle << QStringLiteral("примечаний 60")
        << russianDate << russianNotOffered;
    // The date in the language's own format, whatever the system's locale.
    QTest::newRow("english") << true << QString()
                             << QStringLiteral("Tarsvind CAN Telematics module installation report")
                             << QStringLiteral("панелью") << QStringLiteral("2026-05-01 12:30")
                             << QStringLiteral("not offered by the car");
}

void tst_ReportPdf::writesOnePage()
{
    QFETCH(bool, inEnglish);
    QFETCH(QString, notes);
    QFETCH(QString, title);
    QFETCH(QString, lastWords);
    QFETCH(QString, date);
    QFETCH(QString, notOffered);
    if (inEnglish) {
        english = std::make_unique<QTranslator>();
        QVERIFY(english->load(QStringLiteral(":/i18n/tarsvind_core_en.qm")));
        QVERIFY(QCoreApplication::installTranslator(english.get()));
    }
    InstallationReport report = filledReport();
    if (!notes.isEmpty())
        report.notes = notes;
    const QString path = dir->filePath(QStringLiteral("report.pdf"));

    QString error;
    QVERIFY2(ReportPdf::write(report, path, &error), qPrintable(error));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    const QString info = run(QStringLiteral("pdfinfo"), { path });
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    // A4 portrait: 595 x 842 points.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595 x 842 pts"))),
        qPrintable(info));
    // pdftotext gives a ligature ("ﬀ") as the one character it is drawn with.
    const QString text = run(QStringLiteral("pdftotext"), { path, QStringLiteral("-") })
                             .normalized(QString::NormalizationForm_KC)
                             .simplified();
    // The whole job, the firmware write too; the setting the car does not offer marked once.
    for (const QString& expected : { title, Serial, CarName, QStringLiteral("Иванов Пётр"),
             QStringLiteral("Автоцентр «Север»"), lastWords, date, notOffered,
             QStringLiteral("1.02.0034 → 1.03.4501"), QStringLiteral("tarsvind-1.03.4501.bin"),
             QStringLiteral("20260501-101500-1a2b3c4d.json") })
        QVERIFY2(
            text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
    QCOMPARE(text.count(notOffered), 1);
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList { "report.pdf" });
}

void tst_ReportPdf::failedWriteLeavesNothing_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("olderFile");

    QTest::newRow("folder that is a file") << "taken/report.pdf"
                                           << "not a folder" << false;
    QTest::newRow("read-only folder") << "locked/report.pdf"
                                      << "Permission denied" << false;
    QTest::newRow("full disk, older file kept") << "report.pdf"
                                                << "File too large" << true;
}

// The reason is the system's, after the folder or file it concerns.
void tst_ReportPdf::failedWriteLeavesNothing()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QFETCH(bool, olderFile);
    const QString path = dir->filePath(target);
    const QString folder = QFileInfo(path).path();
    QFile taken(dir->filePath("taken"));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    if (target.startsWith("locked")) {
        if (::geteuid() == 0)
            QSKIP("root writes into a read-only folder all the same");
        QVERIFY(QDir(dir->path()).mkdir("locked"));
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    if (olderFile) {
        QFile older(path);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write(OldFile.toUtf8());
    }
    const QStringList before = QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    QString error;
    bool written = true;
    {
        // Room for the older file, none for a whole report.
        std::unique_ptr<FileSizeLimit> limit;
        if (olderFile)
            limit = std::make_unique<FileSizeLimit>(4096);
        written = ReportPdf::write(filledReport(), path, &error);
    }

    QVERIFY(!written);
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    if (QFileInfo(folder).isDir() && folder != dir->path())
        QVERIFY(QDir(folder).isEmpty());
    if (olderFile) {
        QFile older(path);
        QVERIFY(older.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(older.readAll()), OldFile);
    }
}

// The tables' frames are whole: the page rendered (poppler's pdftoppm), the column of the frames'
// right edge is drawn down as far as the column of their left edge.
void tst_ReportPdf::tablesKeepTheirRightBorder()
{
    const QString path = dir->filePath(QStringLiteral("report.pdf"));
    QString error;
    QVERIFY2(ReportPdf::write(filledReport(), path, &error), qPrintable(error));
    const QString picture = dir->filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
            QStringLiteral("-singlefile"), path, picture });
    const QImage page(picture + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    // The frames' colour, #b8c4d0, apart from the header rows' lighter #e8eef4 and the text.
    const auto frame = [&page](int x, int y) {
        const QColor c = page.pixelColor(x, y);
        return qAbs(c.red() - 0xb8) < 28 && qAbs(c.green() - 0xc4) < 24
            && qAbs(c.blue() - 0xd0) < 20;
    };
    QList<int> drawn(page.width(), 0);
    for (int x = 0; x < page.width(); ++x) {
        for (int y = 0; y < page.height(); ++y)
            drawn[x] += frame(x, y) ? 1 : 0;
    }
    // The frames' left and right edges: the outermost columns drawn down a long way.
    const int longest = *std::max_element(drawn.begin(), drawn.end());
    QVERIFY2(longest > page.height() / 10, "no table frame found");
    int left = 0;
    while (drawn[left] < longest / 2)
        ++left;
    int right = page.width() - 1;
    while (right > left && drawn[right] < longest / 4)
        --right;
    const int leftEdge = drawn[left] + drawn[left + 1];
    const int rightEdge = drawn[right] + drawn[right - 1];
    QVERIFY2(rightEdge * 10 >= leftEdge * 8,
        qPrintable(QStringLiteral("left edge at %1: %2 dots, right edge at %3: %4 dots")
                       .arg(left)
                       .arg(leftEdge)
                       .arg(right)
                       .arg(rightEdge)));
}

QTEST_MAIN(tst_ReportPdf)

#include "tst_reportpdf.moc"

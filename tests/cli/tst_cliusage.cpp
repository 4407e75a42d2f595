#include "clifoldertest.h"
#include "clirun.h"
#include "presetformat.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The command line as a script sees it, arguments in, exit status, a JSON document on stdout and
// messages on stderr out, against simulated modules set up per run. Here: the program as a whole,
// as a script meets it: help, usage errors, the language, failures told in JSON, --quiet and
// --progress, signals, answers asked with stderr in a pipe.
class tst_CliUsage : public CliFolderTest {
    Q_OBJECT
private slots:
    void init();

    void helpAndUsage_data();
    void helpAndUsage();
    void language_data();
    void language();
    void terminationSignals_data();
    void terminationSignals();
    void failuresAsJson_data();
    void failuresAsJson();
    void errorKindsDocumentedAlike();
    void quietAndProgress();
    void confirmedWithStderrInAPipe();

private:
    // The kinds of failure a document lists: README.md's table, or a man page's list.
    static QSet<QString> documentedKinds(const QString& file);
};

void tst_CliUsage::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void tst_CliUsage::helpAndUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutHas");
    QTest::addColumn<QString>("stderrHas");
    QTest::newRow("help") << QStringList { "--help" } << 0 << "Коды завершения"
                          << "";
    QTest::newRow("version") << QStringList { "--version" } << 0 << "tarsvind-cli 1.2.4494"
                             << "";
    QTest::newRow("nothing") << QStringList {} << 2 << ""
                             << "Не указана команда";
    QTest::newRow("unknown command") << QStringList { "format" } << 2 << ""
                                     << "Неизвестная команда: format";
    QTest::newRow("setting out of range") << QStringList { "set", "--on", "15" } << 2 << ""
                                          << "от 1 до 14";
    // list tells the bus as it is now; waiting is for the commands that need a module.
    QTest::newRow("wait on list") << QStringList { "--wait=20", "list" } << 2 << ""
                                  << "--wait не относится к команде list";
}

void tst_CliUsage::helpAndUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutHas);
    QFETCH(QString, stderrHas);
    const CliRun run = cli(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.outText().contains(stdoutHas), run.out.constData());
    QVERIFY2(run.errText().contains(stderrHas), run.err.constData());
    // A usage error says nothing on stdout, where a script would take it for a result.
    if (exitCode != 0)
        QVERIFY(run.out.isEmpty());
}

// What the machine's locale, TARSVIND_LANG and --lang make of the help and of a usage error,
// the latter told in the parser's words when Qt's own catalogue follows the choice.
void tst_CliUsage::language_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("chosen"); // TARSVIND_LANG
    QTest::addColumn<QStringList>("option");
    QTest::addColumn<bool>("russian");
    const QString none;
    QTest::newRow("C locale") << "C" << none << QStringList {} << false;
    QTest::newRow("POSIX locale") << "POSIX" << none << QStringList {} << false;
    QTest::newRow("English locale") << "en_US.UTF-8" << none << QStringList {} << false;
    QTest::newRow("German locale") << "de_DE.UTF-8" << none << QStringList {} << false;
    QTest::newRow("Russian locale") << "ru_RU.UTF-8" << none << QStringList {} << true;
    QTest::newRow("environment over locale") << "ru_RU.UTF-8"
                                             << "en" << QStringList {} << false;
    QTest::newRow("environment ru") << "C"
                                    << "ru" << QStringList {} << true;
    QTest::newRow("--lang over locale")
        << "ru_RU.UTF-8" << none << QStringList { "--lang", "en" } << false;
    QTest::newRow("--lang= over environment") << "C"
                                              << "en" << QStringList { "--lang=ru" } << true;
}

void tst_CliUsage::language()
{
    QFETCH(QString, locale);
    QFETCH(QString, chosen);
    QFETCH(QStringList, option);
    QFETCH(bool, russian);
    QProcessEnvironment environment = CliRun::environment("one", folder->path());
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANGUAGE", "TARSVIND_LANG" })
        environment.remove(name);
    environment.insert("LANG", locale);
    if (!chosen.isEmpty())
        environment.insert("TARSVIND_LANG", chosen);

    const CliRun help
        = CliRun::runIn(option + QStringList { "--help" }, environment, folder->path());
    QCOMPARE(help.exitCode, 0);
    QVERIFY2(help.outText().startsWith(
                 russian ? "Использование: tarsvind-cli" : "Usage: tarsvind-cli [options] COMMAND"),
        help.out.constData());

    const CliRun misuse
        = CliRun::runIn(option + QStringList { "info", "--json=yes" }, environment, folder->path());
    QCOMPARE(misuse.exitCode, 2);
    QCOMPARE(misuse.errText().trimmed(),
        russian ? QStringLiteral("Параметр --json не принимает значения.\n"
                                 "Справка: tarsvind-cli info --help")
                : QStringLiteral("Option --json takes no value.\nHelp: tarsvind-cli info --help"));
}

// SIGTERM (as Ctrl+C) ends a wait for a module at once, and lets a firmware write under way
// finish.
// Whether the process has a handler of its own for the signal (the kernel's caught-signals mask).
static bool catchesSignal(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

void tst_CliUsage::terminationSignals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("signal");
    // "soon": once the program takes the signal; "reading": once the car database is being read;
    // "started": once the journal says the write began.
    QTest::addColumn<QString>("when");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("message");
    QTest::newRow("waiting for a module, SIGTERM")
        << QStringList { "--wait", "info" } << "none" << SIGTERM << "soon" << 128 + SIGTERM << false
        << "Ожидание модуля остановлено: модуль не подключили.";
    // Ctrl+C while the car database is read: the read ends, the module is not written.
    QTest::newRow("set, Ctrl+C before the write")
        << QStringList { "set", "--car", "102", "--progress" } << "paced" << SIGINT << "reading"
        << 128 + SIGINT << false << "Остановлено до записи: модуль не изменён.";
    // Under way, the write is finished; the status still says the command was stopped.
    QTest::newRow("flash, SIGTERM during the write")
        << QStringList { "flash", "FILE", "--yes" } << "paced" << SIGTERM << "started"
        << 128 + SIGTERM << true << "запись, которая уже идёт, будет завершена";
}

void tst_CliUsage::terminationSignals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, scenario);
    QFETCH(int, signal);
    QFETCH(QString, when);
    QFETCH(int, exitCode);
    QFETCH(bool, written);
    QFETCH(QString, message);
    arguments.replaceInStrings("FILE", firmware("good.bin"));
    const QByteArray pageBefore = cli({ "settings", "--json" }).out;
    const int entriesBefore = journal().size();

    QProcess process;
    process.setProcessEnvironment(CliRun::environment(scenario, folder->path()));
    process.start(CLI_PROGRAM, arguments);
    QVERIFY(process.waitForStarted());
    // Not before the program has its handlers: a signal then would end it as any program.
    QVERIFY(QTest::qWaitFor([&] { return catchesSignal(process.processId(), signal); }, 50000));
    QByteArray err;
    if (when == "reading")
        QVERIFY(QTest::qWaitFor(
            [&] {
                err += process.readAllStandardError();
                return err.contains("Чтение базы автомобилей");
            },
            20000));
    else if (when == "started")
        QVERIFY(QTest::qWaitFor(
            [&] {
                return journal().size() > entriesBefore
                    && journal().last().stage == JournalEntry::Stage::Started;
            },
            20000));
    QCOMPARE(process.state(), QProcess::Running);
    ::kill(pid_t(process.processId()), signal);
    QVERIFY(process.waitForFinished(30000));

    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    err += process.readAllStandardError();
    QVERIFY2(QString::fromUtf8(err).contains(message), err.constData());
    // A stop is told as a stop, never as a module that is not there.
    QVERIFY2(!QString::fromUtf8(err).contains("Модуль не подключен"), err.constData());
    if (scenario == "none")
        return;
    bool started = false;
    bool succeeded = false;
    for (const JournalEntry& entry : journal().mid(entriesBefore)) {
        started = started || entry.stage == JournalEntry::Stage::Started;
        succeeded = succeeded || (entry.id.size() > 0 && entry.succeeded);
    }
    QCOMPARE(started, written);
    QCOMPARE(succeeded, written);
    if (arguments.first() == "set")
        QCOMPARE(cli({ "settings", "--json" }).out, pageBefore);
}

void tst_CliUsage::failuresAsJson_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("kind");
    QTest::newRow("unknown option")
        << QStringList { "--json", "info", "--force" } << "one" << 2 << "usage";
    QTest::newRow("unknown language")
        << QStringList { "--json", "--lang", "de", "info" } << "one" << 2 << "usage";
    QTest::newRow("no module") << QStringList { "--json", "info" } << "none" << 3 << "no-module";
    QTest::newRow("several modules")
        << QStringList { "--json", "cars" } << "two" << 3 << "several-modules";
    QTest::newRow("module failure")
        << QStringList { "--json", "settings" } << "fault=crc@1" << 5 << "module-failed";
    QTest::newRow("firmware of another device")
        << QStringList { "--json", "flash", "OTHER", "--yes" } << "one" << 4 << "other-device";
    QTest::newRow("firmware file missing")
        << QStringList { "--json", "flash", "MISSING", "--yes" } << "one" << 4 << "file-unreadable";
    QTest::newRow("nobody to confirm")
        << QStringList { "--json", "flash", "GOOD" } << "one" << 2 << "no-terminal";
    QTest::newRow("settings unreadable")
        << QStringList { "--json", "settings" } << "blank" << 5 << "settings-unreadable";
    QTest::newRow("damaged page") << QStringList { "--json", "settings" } << "erasedpage" << 5
                                  << "page-damaged";
    QTest::newRow("car not in the database")
        << QStringList { "--json", "set", "--car", "9999" } << "one" << 2 << "car-not-found";
    QTest::newRow("not a backup") << QStringList { "--json", "restore", "GOOD" } << "one" << 4
                                  << "backup-refused";
    QTest::newRow("backup file missing")
        << QStringList { "--json", "restore", "MISSING" } << "one" << 4 << "file-unreadable";
    QTest::newRow("read back differs")
        << QStringList { "--json", "set", "--off", "2" } << "mismatch" << 6 << "verify-mismatch";
    QTest::newRow("no such preset") << QStringList { "--json", "set", "--preset", "Нет такого" }
                                    << "one" << 2 << "preset-missing";
    QTest::newRow("preset file cut short")
        << QStringList { "--json", "set", "--preset", "CUTPRESET" } << "one" << 4 << "file-refused";
    QTest::newRow("preset file missing") << QStringList { "--json", "preset", "import", "MISSING" }
                                         << "one" << 4 << "file-unreadable";
    // The condition `set --car 9999` meets, met by a preset: the same kind.
    QTest::newRow("preset's car not in the database") << QStringList { "--json", "set", "--preset",
        "FARPRESET" } << "one" << 2 << "car-not-found";
}

// With --json a failure is one JSON object on stdout, {"error": {exit, kind, message}}, besides
// the text on stderr.
void tst_CliUsage::failuresAsJson()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, scenario);
    QFETCH(int, exitCode);
    QFETCH(QString, kind);
    arguments.replaceInStrings("GOOD", firmware("good.bin"));
    arguments.replaceInStrings("OTHER", firmware("other.bin", QByteArray("X\x09\x08\x07", 4)));
    arguments.replaceInStrings("MISSING", folder->filePath("missing.bin"));
    Preset far;
    far.name = QStringLiteral("Trabant");
    far.time = QDateTime::currentDateTimeUtc();
    far.carNumber = 9999;
    far.carName = QStringLiteral("Trabant 601");
    far.settings = QList<bool>(14, true);
    const QByteArray encoded = PresetFormat::encode(far);
    for (const auto& [word, bytes] : { std::pair { QStringLiteral("FARPRESET"), encoded },
             std::pair { QStringLiteral("CUTPRESET"), encoded.left(encoded.size() / 2) } }) {
        QFile file(folder->filePath(word + ".json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        arguments.replaceInStrings(word, file.fileName());
    }
    const CliRun run = cli(arguments, scenario);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(documentedKinds("README.md").contains(kind), qPrintable(kind));
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &parsed);
    QVERIFY2(parsed.error == QJsonParseError::NoError && document.isObject(), run.out.constData());
    QCOMPARE(document.object().keys(), QStringList { "error" });
    const QJsonObject error = run.error();
    QCOMPARE(error.value("exit").toInt(), exitCode);
    QCOMPARE(error.value("kind").toString(), kind);
    QVERIFY(!error.value("message").toString().isEmpty());
    QVERIFY2(run.errText().contains(error.value("message").toString().section('\n', 0, 0)),
        run.err.constData());
}

QSet<QString> tst_CliUsage::documentedKinds(const QString& file)
{
    QFile document(QStringLiteral(SOURCE_DIR "/") + file);
    if (!document.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(document.readAll());
    const bool readme = file.endsWith(".md");
    const QString begin = readme ? "<!-- error kinds -->" : ".\\\" error kinds";
    const QString end = readme ? "<!-- end of error kinds -->" : ".\\\" end of error kinds";
    const qsizetype from = text.indexOf('\n', text.indexOf(begin));
    const QString list = text.mid(from, text.indexOf(end) - from);
    static const QRegularExpression row(
        QStringLiteral("^\\| `([a-z-]+)` \\|"), QRegularExpression::MultilineOption);
    static const QRegularExpression word(QStringLiteral("[a-z]+(?:-[a-z]+)*"));
    QSet<QString> kinds;
    for (const QRegularExpressionMatch& match : (readme ? row : word).globalMatch(list))
        kinds << match.captured(readme ? 1 : 0);
    return kinds;
}

// One list of kinds, the same in the README and in both man pages.
void tst_CliUsage::errorKindsDocumentedAlike()
{
    const QSet<QString> readme = documentedKinds("README.md");
    QVERIFY(readme.contains("car-not-found") && readme.contains("interrupted"));
    QCOMPARE(documentedKinds("cli/tarsvind-cli.en.1"), readme);
    QCOMPARE(documentedKinds("cli/tarsvind-cli.1"), readme);
}

// Off a terminal nothing but the result and the errors, unless progress is asked for; --quiet
// leaves the errors alone.
void tst_CliUsage::quietAndProgress()
{
    const CliRun plain = cli({ "settings", "--json" });
    QCOMPARE(plain.exitCode, 0);
    QVERIFY2(plain.err.isEmpty(), plain.err.constData());
    const CliRun progress = cli({ "settings", "--progress" });
    QCOMPARE(progress.errText().count("Чтение базы автомобилей"), 11);
    QVERIFY(progress.errText().endsWith("Чтение базы автомобилей 100%\n"));

    const CliRun noisy = cli({ "set", "--car", "102" });
    QVERIFY(noisy.errText().contains("Резервная копия: "));
    const CliRun quiet = cli({ "set", "--car", "103", "--quiet" });
    QCOMPARE(quiet.exitCode, 0);
    QVERIFY2(quiet.err.isEmpty(), quiet.err.constData());
    QVERIFY(quiet.outText().startsWith("Автомобиль: 103"));
    const CliRun failed = cli({ "set", "--car", "9999", "-q" });
    QCOMPARE(failed.exitCode, 2);
    QVERIFY(failed.errText().contains("Автомобиля 9999 нет в базе модуля"));
}

// `flash FILE 2>&1 | tee log` on a terminal: stderr is a pipe, stdin is the terminal. The question
// is asked on the terminal all the same.
void tst_CliUsage::confirmedWithStderrInAPipe()
{
    const QString file = firmware("good.bin");
    const CliRun run = CliRun::onTerminal(
        { "flash", file }, "one", folder->path(), "да\n", "2>" + folder->filePath("err.log"));
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.outText().contains("в модуль TCT-2026-000000000001 (версия 1.02.0034)? [д/Н]"),
        run.out.constData());
    QVERIFY(lastOf(JournalEntry::Operation::FirmwareWrite)->succeeded);
}

QTEST_GUILESS_MAIN(tst_CliUsage)
#include "tst_cliusage.moc"

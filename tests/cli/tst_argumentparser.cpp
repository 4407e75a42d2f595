/*
 * Tests how the command line reads its arguments, its help and its progress output. Each accepted
 * row parses an argv list and flattens the resulting CliRequest into one line with describe(), so
 * rows compare what was understood, not the option order. Each refused row checks that there is no
 * request and that the error contains the expected words plus a pointer to --help. The help and
 * manual-page tests check coverage against CommandTable::names(). The ProgressBar tests write to a
 * temporary stdio stream and read back the exact bytes.
 */
#include "argumentparser.h"
#include "commandtable.h"
#include "progressbar.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>

// Private slots run as test functions, and each _data slot feeds rows to the slot of the same name
// without the suffix.
class tst_ArgumentParser : public QObject {
    Q_OBJECT
private slots:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void helpNamesEveryCommand();
    void commandHelp();
    void manualsNameEveryCommand_data();
    void manualsNameEveryCommand();
    void progressOffTerminal();
    void progressOnTerminal();
    void progressFitsTheTerminal_data();
    void progressFitsTheTerminal();
};

namespace {

// Prepends the program name because parse() takes a full argv, then splits on single spaces. An
// argument that holds a space (a Cyrillic setting name, a car name) cannot go through here, so
// rows append it with << after the call.
QStringList argv(const QString& line)
{
    return QStringList { "tarsvind-cli" } + line.split(' ', Qt::SkipEmptyParts);
}

// Fields are written in a fixed order whatever their order on the line: "-q --json set --car 3"
// gives "set json quiet car=3". Optional fields are tested for presence, not value, so --wait=0
// still shows as "wait=0".
QString describe(const CliRequest& request)
{
    QStringList parts { request.command };
    if (request.json)
        parts << "json";
    if (request.quiet)
        parts << "quiet";
    if (request.progress)
        parts << "progress";
    if (request.waitSeconds)
        parts << QStringLiteral("wait=%1").arg(*request.waitSeconds);
    if (!request.path.isEmpty())
        parts << "path=" + request.path;
    if (!request.serial.isEmpty())
        parts << "serial=" + request.serial;
    if (!request.file.isEmpty())
        parts << "file=" + request.file;
    if (request.yes)
        parts << "yes";
    if (request.each)
        parts << "each";
    if (request.all)
        parts << "all";
    if (request.last)
        parts << QStringLiteral("last=%1").arg(*request.last);
    if (request.since.isValid())
        parts << "since=" + request.since.toString(Qt::ISODate);
    if (!request.recordAction.isEmpty())
        parts << "record=" + request.recordAction;
    if (request.from.isValid())
        parts << "from=" + request.from.toString(Qt::ISODate);
    // A report without --to gets the current time, which differs on every run; a value less than
    // ten minutes before now prints as "to=now" so such a row can still be compared.
    if (request.to.isValid() && request.recordAction == QLatin1String("report"))
        parts << (request.to.secsTo(QDateTime::currentDateTime()) < 600
                ? QStringLiteral("to=now")
                : "to=" + request.to.toString(Qt::ISODate));
    if (!request.station.isEmpty())
        parts << "station=" + request.station;
    if (!request.output.isEmpty())
        parts << "output=" + request.output;
    if (request.carNumber)
        parts << QStringLiteral("car=%1").arg(*request.carNumber);
    if (!request.carName.isEmpty())
        parts << "name=" + request.carName;
    // All on numbers come before all off numbers, each group in the order given: "--on 3 --off 12
    // --on 14" gives "on3 on14 off12".
    for (int n : request.switchOn)
        parts << QStringLiteral("on%1").arg(n);
    for (int n : request.switchOff)
        parts << QStringLiteral("off%1").arg(n);
    return parts.join(' ');
}

// ProgressBar writes through stdio buffering and leaves the position at the end, so the stream is
// flushed and rewound before being read in 256-byte chunks until fread returns 0.
QByteArray readBack(FILE* file)
{
    std::fflush(file);
    std::rewind(file);
    QByteArray bytes;
    char buffer[256];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, qsizetype(read));
    return bytes;
}

} // namespace

// Each row pairs an argument list with the describe() line its request must give.
void tst_ArgumentParser::accepted_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("request");
    QTest::newRow("info") << argv("info") << "info";
    QTest::newRow("json before the command") << argv("--json info") << "info json";
    QTest::newRow("bare wait: no limit, the command is not its value")
        << argv("--wait info") << "info wait=-1";
    QTest::newRow("wait=0: a look, no wait") << argv("--wait=0 info") << "info wait=0";
    QTest::newRow("serial") << argv("info --serial TCT-7") << "info serial=TCT-7";
    QTest::newRow("quiet and json") << argv("-q --json set --car 3") << "set json quiet car=3";
    QTest::newRow("progress") << argv("cars --progress") << "cars progress";
    QTest::newRow("flash all") << argv("flash fw.bin -y --all --wait=30")
                               << "flash wait=30 file=fw.bin yes all";
    // Setting names in Russian or English resolve to the same numbers as the digits would, here 5,
    // 13 and 12.
    QTest::newRow("set by setting names in either language") << (argv("set --on")
        << "Двери"
        << "--off"
        << "Sequential door unlocking"
        << "--on"
        << "функция «комфорт»") << "set on5 on13 off12";
    QTest::newRow("set repairs, asked beforehand")
        << argv("set --car 101 --yes") << "set yes car=101";
    QTest::newRow("backup over a file")
        << argv("backup page.json --yes") << "backup file=page.json yes";
    // A date given without a time is read as midnight, hence "since=2026-05-04T00:00:00".
    QTest::newRow("history filtered")
        << argv("history --all --serial TCT-1 --last 5 --since 2026-05-04")
        << "history serial=TCT-1 all last=5 since=2026-05-04T00:00:00";
    QTest::newRow("wait with seconds") << argv("settings --wait=15") << "settings wait=15";
    QTest::newRow("path") << argv("cars --path /dev/hidraw3") << "cars path=/dev/hidraw3";
    QTest::newRow("set") << argv("set --car 101 --on 3 --off 12 --on 14")
                         << "set car=101 on3 on14 off12";
    QTest::newRow("set by name") << (argv("set") << "--car-name"
                                                 << "Лада Веста 2019")
                                 << "set name=Лада Веста 2019";
    QTest::newRow("backup to the data folder") << argv("backup") << "backup";
    QTest::newRow("backup to a file") << argv("backup page.json") << "backup file=page.json";
    QTest::newRow("restore") << argv("restore page.json --yes") << "restore file=page.json yes";
    QTest::newRow("flash each") << argv("flash fw.bin --yes --each")
                                << "flash file=fw.bin yes each";
    QTest::newRow("history") << argv("history --json") << "history json";
    QTest::newRow("list") << argv("list") << "list";
    QTest::newRow("record status") << argv("record status") << "record record=status";
    QTest::newRow("shift report of a station to a file")
        << argv("record report --from 2026-03-01 --to 2026-03-02T06:00 --station line-2 --output "
                "shift.html --yes")
        << "record yes record=report from=2026-03-01T00:00:00 to=2026-03-02T06:00:00 "
           "station=line-2 "
           "output=shift.html";
    QTest::newRow("shift report until now") << argv("--json record report --from 2026-03-01")
                                            << "record json record=report "
                                               "from=2026-03-01T00:00:00 to=now";
}

// An accepted line must give an empty error and a request, in that order, so a failure prints the
// parser's own message.
void tst_ArgumentParser::accepted()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, request);
    const ArgumentParser::Parsed parsed = ArgumentParser::parse(arguments);
    QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
    QVERIFY(parsed.request);
    QCOMPARE(describe(*parsed.request), request);
}

// Each message is only a substring of the error, so one row covers both its wording and the value
// it names.
void tst_ArgumentParser::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no command") << argv("--json") << "Не указана команда";
    QTest::newRow("unknown command") << argv("erase") << "Неизвестная команда: erase";
    QTest::newRow("unknown option")
        << argv("info --overwrite") << "Неизвестный параметр: overwrite";
    QTest::newRow("option without its value")
        << argv("info --path") << "Параметру --path нужно значение.";
    QTest::newRow("value for a switch")
        << argv("info --json=yes") << "Параметр --json не принимает значения.";
    QTest::newRow("flash without file") << argv("flash --yes") << "нужен файл";
    QTest::newRow("restore without file") << argv("restore") << "нужен файл";
    QTest::newRow("extra argument") << argv("info more") << "Лишний аргумент: more";
    QTest::newRow("setting 0") << argv("set --on 0") << "от 1 до 14";
    QTest::newRow("setting 15") << argv("set --off 15") << "от 1 до 14";
    QTest::newRow("setting not a number") << argv("set --on x") << "от 1 до 14";
    // A name is matched as written: a symbol, a byte or a word more makes it no setting's.
    QTest::newRow("a symbol before a name") << (argv("set --off") << "🚗doors") << "от 1 до 14";
    QTest::newRow("a stray byte in a name")
        << (argv("set --off") << QString("Двери") + QChar(0xDCFF)) << "от 1 до 14";
    QTest::newRow("punctuation in a name") << (argv("set --on") << "doors!") << "от 1 до 14";
    QTest::newRow("on and off at once") << argv("set --on 3 --off 3") << "и включена, и выключена";
    QTest::newRow("car twice") << argv("set --car 1 --car-name A") << "не тем и другим";
    QTest::newRow("car not a number") << argv("set --car abc") << "Номер автомобиля";
    QTest::newRow("set without change") << argv("set") << "нужно что-то изменить";
    // An empty preset is told as the preset's mistake, not as nothing to change.
    QTest::newRow("set with an empty preset")
        << (argv("set --preset") << "") << "--preset ждёт название или файл шаблона";
    QTest::newRow("negative wait") << argv("info --wait=-4") << "--wait";
    QTest::newRow("wait not a number") << argv("info --wait=soon") << "--wait";
    QTest::newRow("yes on info") << argv("info --yes") << "--yes не относится к команде info";
    QTest::newRow("car on flash") << argv("flash f.bin --car 3") << "--car не относится";
    QTest::newRow("each with a path")
        << argv("flash f.bin --each --path /dev/hidraw1") << "--each прошивает каждый модуль";
    QTest::newRow("all with a serial")
        << argv("flash f.bin --all --serial S") << "--all прошивает каждый модуль";
    // The module named to a line of modules is told before an empty preset.
    QTest::newRow("each with a path and an empty preset")
        << (argv("flash f.bin --each --path /dev/hidraw1 --preset") << "")
        << "--each прошивает каждый модуль";
    QTest::newRow("each and all") << argv("flash f.bin --each --all") << "выберите одно";
    QTest::newRow("path and serial")
        << argv("info --path /dev/hidraw1 --serial S") << "не тем и другим";
    QTest::newRow("quiet and progress") << argv("cars --quiet --progress") << "противоречат";
    QTest::newRow("all on set") << argv("set --car 1 --all") << "--all не относится к команде set";
    QTest::newRow("last zero") << argv("history --last 0") << "--last";
    QTest::newRow("since not a date") << argv("history --since yesterday") << "--since";
    QTest::newRow("last on info") << argv("info --last 2") << "--last не относится";
    QTest::newRow("setting name unknown") << argv("set --on Турбина") << "или её название";
    QTest::newRow("shift report without its start")
        << argv("record report --to 2026-03-02") << "record report ждёт --from";
    QTest::newRow("shift report ending before it starts")
        << argv("record report --from 2026-03-02 --to 2026-03-01") << "раньше --to";
    QTest::newRow("station on record status")
        << argv("record status --station line-2") << "--station относится только к record report";
    QTest::newRow("output on record sync")
        << argv("record sync --output x.html") << "--output относится только к record report";
    QTest::newRow("from on history") << argv("history --from 2026-03-01") << "--from не относится";
    QTest::newRow("report to a PDF") << argv("report --output Отчёт.PDF") << "только в HTML";
    QTest::newRow("report from the record without a serial")
        << argv("report --record") << "report --record составляет отчёт по серийному номеру";
}

// Every refusal also has to point the user to --help, whatever the mistake.
void tst_ArgumentParser::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const ArgumentParser::Parsed parsed = ArgumentParser::parse(arguments);
    QVERIFY(!parsed.request);
    QVERIFY2(parsed.error.contains(message), qPrintable(parsed.error));
    QVERIFY(parsed.error.contains("--help"));
}

// `COMMAND --help` is the command's own help, and every command has one.
void tst_ArgumentParser::commandHelp()
{
    // "COMMAND --help" gives output and no request, and the output begins with that command's
    // usage line.
    for (const QString& command : CommandTable::names()) {
        const ArgumentParser::Parsed parsed = ArgumentParser::parse(argv(command + " --help"));
        QVERIFY(!parsed.request);
        QVERIFY2(parsed.output.startsWith("Использование: tarsvind-cli " + command),
            qPrintable(parsed.output));
    }
    // --help still wins when other options come before it. The command's own help lists its
    // options and does not list other commands such as history.
    const QString flash = ArgumentParser::parse(argv("flash --all --help")).output;
    QVERIFY(flash.contains("--all") && flash.contains("--each") && !flash.contains("history"));
    // A mistake on a command's line points to that command's help.
    QVERIFY(ArgumentParser::parse(argv("flash --bogus x.bin"))
                .error.endsWith("tarsvind-cli flash --help"));
}

// The general help is output, not an error. Each command must appear after a newline and two
// spaces and be followed by a space, so a name that merely begins another name does not count.
void tst_ArgumentParser::helpNamesEveryCommand()
{
    const ArgumentParser::Parsed parsed = ArgumentParser::parse(argv("--help"));
    QVERIFY(!parsed.request);
    QVERIFY(parsed.error.isEmpty());
    for (const QString& command : CommandTable::names())
        QVERIFY2(parsed.output.contains("\n  " + command + ' '), qPrintable(command));
    for (const char* option : { "--json", "--wait", "--path", "--serial", "--yes", "--each",
             "--all", "--car-name", "--quiet", "--progress", "--last", "--since", "--allow-older",
             "--force", "--latest", "--resume" })
        QVERIFY2(parsed.output.contains(option), option);
}

// Both manual pages are read from the source tree, each with its own section heading for the
// command list.
void tst_ArgumentParser::manualsNameEveryCommand_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("section");
    QTest::newRow("Russian") << "cli/tarsvind-cli.1"
                             << "КОМАНДЫ";
    QTest::newRow("English") << "cli/tarsvind-cli.en.1"
                             << "COMMANDS";
}

// Each manual page's list of commands names the commands of the table, and no other.
void tst_ArgumentParser::manualsNameEveryCommand()
{
    QFETCH(QString, page);
    QFETCH(QString, section);
    QFile file(QStringLiteral(SOURCE_DIR "/") + page);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The section runs from its heading to the next ".SH". If there is no next heading, end is -1,
    // the length passed to mid() is negative, and mid() returns the rest of the text.
    const int start = text.indexOf("\n.SH " + section + '\n');
    QVERIFY(start >= 0);
    const int end = text.indexOf("\n.SH ", start + 1);
    // An entry is `.TP`, then the command in bold: `.B name` or `\fBname...`.
    static const QRegularExpression entry(QStringLiteral("\\n\\.TP\\n(?:\\.B |\\\\fB)([a-z-]+)"));
    QStringList named;
    auto match = entry.globalMatch(text.mid(start, end - start));
    while (match.hasNext()) {
        const QString name = match.next().captured(1);
        // A command may have several entries; it is kept once, so the comparison sees it once.
        if (!named.contains(name))
            named << name;
    }
    // Both lists are sorted, so the page's order does not matter, only the set of names.
    QStringList names = CommandTable::names();
    names.sort();
    named.sort();
    QCOMPARE(named, names);
}

// Off a terminal (asked for with --progress) the progress is one line per tenth reached, never a
// repeated one, and no carriage returns that would clutter a log.
void tst_ArgumentParser::progressOffTerminal()
{
    // A real stdio stream lets the bar write exactly as it would to stderr. The inner block ends
    // the bar's lifetime before the stream is read back.
    FILE* file = std::tmpfile();
    QVERIFY(file);
    {
        ProgressBar progress(QStringLiteral("Запись"), file, false);
        // Traced: 0 prints; the second 0 and 3 do not; 10 prints; 19 does not; 55 prints as 50 and
        // 59 adds nothing; 100 prints; 130 adds no line.
        for (int percent : { 0, 0, 3, 10, 19, 55, 59, 100, 130 })
            progress.update(percent);
    }
    QCOMPARE(readBack(file), QByteArray("Запись 0%\nЗапись 10%\nЗапись 50%\nЗапись 100%\n"));
    std::fclose(file);
}

void tst_ArgumentParser::progressOnTerminal()
{
    FILE* file = std::tmpfile();
    QVERIFY(file);
    {
        ProgressBar progress(QStringLiteral("Запись"), file, true);
        progress.update(50);
        progress.update(100);
    }
    // On a terminal each redraw starts with a carriage return and the last one ends with a
    // newline.
    const QByteArray expected = "\r" + ProgressBar::barLine("Запись", 50).toUtf8() + "\r"
        + ProgressBar::barLine("Запись", 100).toUtf8() + "\n";
    QCOMPARE(readBack(file), expected);
    // At the default width of 40, 50% fills 20 '#' and leaves 20 '.', and the percent is padded to
    // three columns after a space.
    QCOMPARE(ProgressBar::barLine("W", 50),
        QStringLiteral("W [%1%2]  50%").arg(QString(20, '#'), QString(20, '.')));
    std::fclose(file);
}

void tst_ArgumentParser::progressFitsTheTerminal_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("expected");
    // The label is 21 characters, the length of the simulated modules' serials, so narrow widths
    // have to cut it.
    const QString serial = "TCT-2026-000000000001";
    QTest::newRow("wide: the whole bar") << 200 << "" << ProgressBar::barLine(serial, 50);
    QTest::newRow("80, with its status")
        << 80 << "записан" << ProgressBar::barLine(serial, 50) + "  записан";
    QTest::newRow("60: a shorter bar") << 60 << "" << ProgressBar::barLine(serial, 50, 30);
    QTest::newRow("40: the shortest bar") << 40 << "" << ProgressBar::barLine(serial, 50, 10);
    // Traced for 40 columns: "…0000001" is 8 characters, "  50%" is 5, "  " is 2 and the cut
    // status is 24, for 39 in all.
    QTest::newRow("40 with a long status: no bar, the label's end, the status cut")
        << 40 << "прошит, шаблон не применён"
        << "…0000001  50%  прошит, шаблон не приме…";
    // At 30 columns: 16 + 5 + 8 = 29 characters, so the line again ends one column short of the
    // width.
    QTest::newRow("30 with a short status: no bar, the label's end")
        << 30 << "ошибка"
        << "…26-000000000001  50%  ошибка";
    // 6 + 5 = 11 for 12 columns. At 3 columns only the bare number "50" fits, without its percent
    // sign.
    QTest::newRow("12: the label's end and the percent") << 12 << ""
                                                         << "…00001  50%";
    QTest::newRow("3: the percent alone") << 3 << ""
                                          << "50";
}

// However narrow the terminal, a module's progress is one line shorter than it: a line that
// wrapped could not be drawn again in place, and every redraw would leave one behind.
void tst_ArgumentParser::progressFitsTheTerminal()
{
    QFETCH(int, columns);
    QFETCH(QString, status);
    QFETCH(QString, expected);
    // The expected line is always checked to stay strictly narrower than the terminal, not just
    // equal to the expected text.
    const QString line = ProgressBar::fittedLine("TCT-2026-000000000001", 50, status, columns);
    QCOMPARE(line, expected);
    QVERIFY(line.size() < columns);
}

// Runs the tests without a GUI application object, since nothing here needs one.
QTEST_GUILESS_MAIN(tst_ArgumentParser)
#include "tst_argumentparser.moc"

#include "argumentparser.h"
#include "commandtable.h"

#include <QProcess>
#include <QTest>

// The bash completion offers, after each command, exactly the options the parser takes with it,
// and every command at the start of the line.
class tst_Completion : public QObject {
    Q_OBJECT
private slots:
    void commands();
    void optionsOfEachCommand_data();
    void optionsOfEachCommand();
};

namespace {

// What the completion offers for `line`, the cursor at its end: bash-completion's helpers
// stood in for, so that only the script itself is run.
QStringList offered(const QString& line)
{
    static const char* const driver = R"(
_init_completion() {
    words=("${TEST_WORDS[@]}"); cword=$((${#words[@]} - 1))
    cur=${words[cword]}; prev=${words[cword - 1]}
}
_filedir() { :; }
compopt() { :; }
complete() { :; }
source "$1"
read -ra TEST_WORDS <<< "$2"
[[ $2 == *" " ]] && TEST_WORDS+=("")
_tarsvind_cli
printf '%s\n' "${COMPREPLY[@]}"
)";
    QProcess bash;
    bash.start("bash", { "-c", driver, "driver", COMPLETION, line });
    if (!bash.waitForFinished(-1) || bash.exitCode() != 0)
        return { "bash failed: " + QString::fromLocal8Bit(bash.readAllStandardError()) };
    QStringList words = QString::fromUtf8(bash.readAllStandardOutput()).split('\n');
    words.removeAll(QString());
    words.sort();
    return words;
}

// Whether the parser takes `option` with `command`: alone, or beside --module.
bool takes(const QString& command, const QString& option)
{
    for (const QStringList& before : { QStringList {}, QStringList { "--module" } }) {
        for (const QStringList& value : { QStringList {}, QStringList { "1" } }) {
            const QStringList arguments
                = QStringList { "tarsvind-cli", command } + before + QStringList { option } + value;
            const ArgumentParser::Parsed parsed = ArgumentParser::parse(arguments);
            if (parsed.error.contains("нужно значение") || parsed.error.contains("--module"))
                continue;
            if (!parsed.error.contains("Параметр " + option + " не относится"))
                return true;
        }
    }
    return false;
}

} // namespace

void tst_Completion::commands()
{
    QStringList names = CommandTable::names();
    names.sort();
    QCOMPARE(offered("tarsvind-cli "), names);
    QCOMPARE(offered("tarsvind-cli --json fl"), QStringList { "flash" });
}

void tst_Completion::optionsOfEachCommand_data()
{
    QTest::addColumn<QString>("command");
    for (const QString& name : CommandTable::names())
        QTest::newRow(qPrintable(name)) << name;
}

void tst_Completion::optionsOfEachCommand()
{
    QFETCH(QString, command);
    // --lang and --help are taken before the parser sees the line, by every command.
    QStringList expected { "--help", "--lang" };
    QStringList candidates { "--json", "--quiet", "--serial" };
    for (const QString& option : CommandTable::restrictedOptions())
        candidates << "--" + option;
    for (const QString& option : std::as_const(candidates)) {
        if (takes(command, option))
            expected << option;
    }
    expected.sort();
    QCOMPARE(offered("tarsvind-cli " + command + " --"), expected);
}

QTEST_GUILESS_MAIN(tst_Completion)
#include "tst_completion.moc"

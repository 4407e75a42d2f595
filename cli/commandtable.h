#pragma once

#include "clioutput.h"
#include "clirequest.h"
#include "exitcode.h"

#include <QString>
#include <QStringList>

class QCommandLineParser;

// Every command of the command line, one row each: its name, the options it takes, whether it
// works with a module, the rules its arguments keep, its help and the function that runs it. The
// parser, `--help`, the bash completion and the dispatch all read the rows; adding a command is
// adding a row and writing its function.
class CommandTable {
public:
    // Whether the module options (--path, --wait, --progress) apply.
    enum class Module {
        No,
        Yes,
        WithModuleOption, // only with --module
    };
    // Who sends this machine's journal lines to the central record while the command runs.
    enum class RecordSending {
        Background, // the program, beside the command and at its end
        ByCommand, // the command itself: it is the one that works on the record
    };

    struct Row {
        const char* name;
        // The options, besides those every command takes, that this one does: long names,
        // separated by spaces.
        const char* options;
        Module module;
        RecordSending recordSending;
        // Reads the words after the name (a file, an action); none when the command takes none.
        QString (*words)(QStringList& words, const QCommandLineParser& parser, CliRequest& request);
        // What is wrong with the whole request for this command (options it cannot take
        // together), once every option is read: the refusal, empty when none. None when the
        // command has no such rule.
        QString (*check)(const QCommandLineParser& parser, const CliRequest& request);
        // `COMMAND --help`, as the source text of its translation.
        const char* help;
        ExitCode (*run)(const CliRequest& request, const CliOutput& output);
    };

    static const Row* find(const QString& name);
    static QStringList names();
    // Every row, in the order of names().
    static const Row* begin();
    static const Row* end();

    // The options a row takes besides those every command takes; the module options too when
    // the row says so (with WithModuleOption, whether --module was given is `moduleOption`).
    static QStringList options(const Row& row, bool moduleOption);
    // The options only some commands take: any other is taken by every command.
    static QStringList restrictedOptions();
    static QStringList moduleOptions();

    // The program's help, and a command's own in the chosen language.
    static QString programHelp();
    static QString help(const Row& row);
};

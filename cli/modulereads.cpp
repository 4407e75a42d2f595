/*
 * Runs one read-only command on an identified module, with the read chosen at construction as a
 * member pointer that perform() calls. info reports only what identification already put in the
 * connection's state; cars reads only the car database; settings, savePreset and
 * installationReport read the whole page through readAll(true) and then hand the state or the
 * settings document to other commands; firmwareLibrary reads nothing more. cars and settings
 * switch read journalling on just around their own read, so that read is their journal entry.
 * info's journal entry is the identifying read itself.
 */
#include "modulereads.h"

#include "carfunctions.h"
#include "firmwarecommands.h"
#include "firmwarewords.h"
#include "presetcommands.h"
#include "reportcommand.h"
#include "settingsreader.h"
#include "texttable.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QStringList>

namespace {

// Used for the text output only; the JSON document keeps real booleans.
QString yesNo(bool value)
{
    return value ? QCoreApplication::translate("ModuleCommands", "да")
                 : QCoreApplication::translate("ModuleCommands", "нет");
}

// The document names functions as the screens' Russian source does, in every language, like the
// settings; a code this program does not know has a null name.
QJsonArray functionsJson(
    CarFunctions::Kind kind, const QList<quint8>& codes, const QList<QString>& comments)
{
    QJsonArray functions;
    // Comments are matched to codes by index. For example, codes {3, 7} with comments {"a"} give
    // "a" for code 3 and an empty comment for code 7.
    for (int k = 0; k < codes.size(); ++k) {
        const QString name = CarFunctions::name(kind, codes[k], CarFunctions::Naming::Source);
        functions.append(QJsonObject { { "code", codes[k] },
            { "name", name.isEmpty() ? QJsonValue() : QJsonValue(name) },
            { "comment", k < comments.size() ? comments[k] : QString() } });
    }
    return functions;
}

// Unlike the document, these names are in the user's language. An unknown code is written as its
// number, and an empty list prints "-".
QString functionsText(CarFunctions::Kind kind, const QList<quint8>& codes)
{
    QStringList texts;
    for (quint8 code : codes) {
        const QString name = CarFunctions::name(kind, code);
        texts << (name.isEmpty()
                ? QCoreApplication::translate("ModuleCommands", "функция %1").arg(code)
                : name);
    }
    return texts.isEmpty() ? QStringLiteral("-") : texts.join(QStringLiteral(", "));
}

} // namespace

ModuleReads::ModuleReads(const CliRequest& request, const CliOutput& output, Read read)
    : ModuleCommand(request, output)
    , read(read)
{
}

ExitCode ModuleReads::perform() { return (this->*read)(); }

// Only `info` itself is a read worth a line; the others say what they did in theirs.
bool ModuleReads::identifyingIsTheRead() const { return read == &ModuleReads::info; }

ExitCode ModuleReads::info()
{
    const ModuleState& state = connection.state();
    // In bytes here; the text below divides by 1024*1024 with integer division, so 8388608 shows
    // as 8 and anything under 1 MiB shows as 0, while the JSON keeps the byte count.
    const quint32 flashSize = connection.outerFlashSize();
    QStringList functions;
    // Each capability bit adds one word; with none set, the functions line is empty.
    if (functionality & FirmwareFunction)
        functions << QCoreApplication::translate("ModuleCommands", "прошивка");
    if (functionality & DatabaseFunction)
        functions << QCoreApplication::translate("ModuleCommands", "база автомобилей");
    if (functionality & SettingsFunction)
        functions << QCoreApplication::translate("ModuleCommands", "настройки");
    const QString text
        = QCoreApplication::translate("ModuleCommands",
            "Версия прошивки: %1\nСерийный номер: %2\n"
            "Идентификатор: %3\nВнешняя флеш-память: %4 МБ\n"
            "Настройки читаются: %5\nФункции: %6")
              .arg(state.firmwareVersion, state.serial, state.identifier)
              .arg(flashSize / (1024 * 1024))
              .arg(yesNo(state.settingsReadable), functions.join(QStringLiteral(", ")));
    QJsonObject document {
        { "path", devicePath },
        { "version", state.firmwareVersion },
        { "serial", state.serial },
        { "identifier", state.identifier },
        { "flashSize", qint64(flashSize) },
        { "settingsReadable", state.settingsReadable },
        { "functionality",
            QJsonObject { { "firmware", (functionality & FirmwareFunction) != 0 },
                { "database", (functionality & DatabaseFunction) != 0 },
                { "settings", (functionality & SettingsFunction) != 0 } } },
    };
    document.insert("interruptedWrite", FirmwareWords::recoveryJson(recovery));
    output.result(document, text);
    return ExitCode::Done;
}

ExitCode ModuleReads::cars()
{
    // Journalling is on only for this database read and is switched off before anything is
    // reported. The progress bar is dropped before the outcome is reported.
    connection.operations().setJournalReads(true);
    progress = ProgressBar::onStderr(
        QCoreApplication::translate("ModuleCommands", "Чтение базы автомобилей"));
    const OperationOutcome read
        = connection.operations().readSettings(SettingsReader::ReadDatabaseOnly);
    progress.reset();
    connection.operations().setJournalReads(false);
    // A failed read is told through report() and prints no car list.
    if (!read.ok())
        return report(read);
    QJsonArray cars;
    using Align = TextTable::Align;
    TextTable table({ Align::Right, Align::Left, Align::Left, Align::Left });
    for (const auto& group : database) {
        using Kind = CarFunctions::Kind;
        const QJsonArray status = functionsJson(Kind::Status, group->status, group->statusComment);
        const QJsonArray control
            = functionsJson(Kind::Control, group->control, group->controlComment);
        const QString statusText = QCoreApplication::translate("ModuleCommands", "статус: %1")
                                       .arg(functionsText(Kind::Status, group->status));
        const QString controlText = QCoreApplication::translate("ModuleCommands", "управление: %1")
                                        .arg(functionsText(Kind::Control, group->control));
        // A group's number array ends at its first zero or at maxCars. Every car in the group
        // shares the group's status and control lists, so numbers {101, 102, 0, ...} give two
        // entries and two table rows with the same functions.
        for (int k = 0; k < CarData::maxCars && group->numbers[k] != 0; ++k) {
            cars.append(QJsonObject { { "number", group->numbers[k] }, { "name", group->names[k] },
                { "status", status }, { "control", control } });
            table.add(
                { QString::number(group->numbers[k]), group->names[k], statusText, controlText });
        }
    }
    output.result(QJsonObject { { "cars", cars } }, table.text());
    return ExitCode::Done;
}

ExitCode ModuleReads::settings()
{
    connection.operations().setJournalReads(true);
    // true also refuses a damaged page; the read is journalled as this command's one entry.
    const ExitCode read = readAll(true);
    connection.operations().setJournalReads(false);
    if (read != ExitCode::Done)
        return read;
    output.result(settingsJson(), settingsText());
    return ExitCode::Done;
}

ExitCode ModuleReads::savePreset()
{
    // Read journalling stays off here, so this read writes no journal line of its own.
    const ExitCode read = readAll(true);
    if (read != ExitCode::Done)
        return read;
    return PresetCommands(request, output).saveFrom(connection.state());
}

ExitCode ModuleReads::installationReport()
{
    const ExitCode read = readAll(true);
    if (read != ExitCode::Done)
        return read;
    return ReportCommand(request, output).fromModule(connection.state(), settingsJson());
}

ExitCode ModuleReads::firmwareLibrary()
{
    // No page is read; the library is chosen from what identification left in the state.
    return FirmwareCommands(request, output).listFor(connection.state());
}

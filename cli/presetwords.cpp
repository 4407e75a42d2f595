/*
 * Holds the preset handling shared by the commands that use presets. It parses the words after
 * "preset" against the action table, turns a preset into JSON, resolves a name or a file to a
 * preset, and turns a PresetSetup::Outcome into an exit status, a kind, JSON fields and text.
 * Failures go out through CliOutput::fail, whose return value is the exit code the callers hand
 * back. For a failed exchange the status and kind come from OutcomeReport.
 */
#include "presetwords.h"

#include "filename.h"
#include "outcomereport.h"
#include "presetformat.h"
#include "presetstore.h"
#include "settingsblock.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <sys/stat.h>

namespace {

// An action and the exact number of words it takes after it.
struct Action {
    const char* name;
    int words; // after the action
};

// The first word is matched against these names and must be followed by exactly `words` more:
// "rename a b" matches rename's 2, while "rename a" is refused and names the count 2.
constexpr Action actions[] = {
    { "list", 0 },
    { "save", 1 },
    { "rename", 2 },
    { "delete", 1 },
    { "export", 2 },
    { "import", 1 },
};

} // namespace

QString PresetWords::parseWords(const QStringList& words, CliRequest& request)
{
    if (words.isEmpty())
        return QCoreApplication::translate("PresetCommands",
            "Команде preset нужно действие: list, save, rename, delete, export, import.");
    for (const Action& action : actions) {
        // The match is exact and case-sensitive.
        if (words.first() != QLatin1String(action.name))
            continue;
        if (words.size() - 1 != action.words)
            return QCoreApplication::translate("PresetCommands", "preset %1: аргументов нужно %2.")
                .arg(words.first())
                .arg(action.words);
        // presetAction and presetWords are set only when the count matches, so each action gets
        // all its words.
        request.presetAction = words.first();
        request.presetWords = words.mid(1);
        return QString();
    }
    return QCoreApplication::translate("PresetCommands", "Неизвестное действие preset: %1")
        .arg(words.first());
}

QJsonObject PresetWords::json(const Preset& preset)
{
    QJsonArray settings;
    const QStringList names = SettingsBlock::settingNames();
    // One entry for each known setting, numbered from 1. value(k) gives false for a setting the
    // preset lacks, so a short settings list reads as off.
    for (int k = 0; k < names.size(); ++k) {
        settings.append(QJsonObject {
            { "index", k + 1 }, { "name", names[k] }, { "on", preset.settings.value(k) } });
    }
    // An invalid time gives an empty string under "time".
    return QJsonObject { { "name", preset.name },
        { "car", QJsonObject { { "number", preset.carNumber }, { "name", preset.carName } } },
        { "settings", settings }, { "identifier", preset.identifier },
        { "time", preset.time.toString(Qt::ISODateWithMs) } };
}

ExitCode PresetWords::missing(const QString& name)
{
    return CliOutput::fail(
        ExitCode::Usage, QStringLiteral("preset-missing"), PresetStore::missingText(name));
}

// A preset file is a file as any other the command line reads: the kinds are theirs.
ExitCode PresetWords::fileRefused(const QString& file, const PresetFormat::Reading& reading)
{
    // `opened` tells a file that was read but refused as a preset (file-refused) from one that
    // could not be read at all (file-unreadable); both exit FileRefused.
    return CliOutput::fail(ExitCode::FileRefused,
        reading.opened ? QStringLiteral("file-refused") : QStringLiteral("file-unreadable"),
        file + QStringLiteral(": ") + reading.message);
}

std::optional<Preset> PresetWords::resolve(const QString& nameOrFile, ExitCode* code)
{
    // A path is the file it names, before any preset whose name reads the same: one with a slash,
    // or a file that is there (of whatever kind: a FIFO is refused as no preset, not passed by).
    struct stat info { };
    // lstat does not follow links, so even a dangling link counts as a path and goes to
    // PresetFormat::read. Example: "my" with no such file looks up the preset "my", while "./my"
    // is always read as a file.
    const bool path = nameOrFile.contains(QLatin1Char('/'))
        || ::lstat(FileName::toNative(nameOrFile).constData(), &info) == 0;
    if (!path) {
        if (const std::optional<PresetStore::Entry> entry = PresetStore().find(nameOrFile))
            return entry->preset;
    }
    // `code` is set only on failure; on success the caller's value is left alone.
    if (!path) {
        *code = missing(nameOrFile);
        return std::nullopt;
    }
    const PresetFormat::Reading reading = PresetFormat::read(nameOrFile);
    if (!reading.ok()) {
        *code = fileRefused(nameOrFile, reading);
        return std::nullopt;
    }
    return reading.preset;
}

void PresetWords::addOutcome(
    QJsonObject& document, const Preset& preset, const PresetSetup::Outcome& outcome)
{
    QJsonArray leftOut;
    if (outcome.plan) {
        // Left-out settings are numbered from 1, the same as the indexes in json().
        for (int k : outcome.plan->leftOut())
            leftOut.append(k + 1);
    }
    document.insert("preset", preset.name);
    // Only Written counts as written; Unchanged and Planned give false here, though they still
    // exit Done.
    document.insert("presetWritten", outcome.result == PresetSetup::Result::Written);
    document.insert("leftOut", leftOut);
}

ExitCode PresetWords::exitCode(const PresetSetup::Outcome& outcome)
{
    // Written, Unchanged and Planned all exit Done; only Failed takes its status from the
    // exchange's outcome.
    switch (outcome.result) {
    case PresetSetup::Result::Written:
    case PresetSetup::Result::Unchanged:
    case PresetSetup::Result::Planned:
        return ExitCode::Done;
    case PresetSetup::Result::CarUnknown:
        return ExitCode::Usage;
    case PresetSetup::Result::PageUnusable:
        return ExitCode::ModuleFailed;
    case PresetSetup::Result::Failed:
        break;
    }
    return OutcomeReport::exitCode(outcome.outcome);
}

QString PresetWords::kind(const PresetSetup::Outcome& outcome)
{
    switch (outcome.result) {
    // The conditions `set --car` and `settings` name so: one condition, one kind.
    case PresetSetup::Result::CarUnknown:
        return QStringLiteral("car-not-found");
    case PresetSetup::Result::PageUnusable:
        return QStringLiteral("settings-unreadable");
    // Every result other than the two above, successful ones included, takes OutcomeReport's kind.
    default:
        return OutcomeReport::kind(outcome.outcome);
    }
}

ExitCode PresetWords::fail(const PresetSetup::Outcome& outcome)
{
    return CliOutput::fail(exitCode(outcome), kind(outcome), outcome.text());
}

// Failed and PageUnusable each get their own wording for why; any other result uses outcome.text()
// unchanged. The second line quotes the name in the set --preset command so that a name with
// spaces can be pasted as it is.
QString PresetWords::notConfiguredText(
    const PresetSetup::Outcome& outcome, const QString& name, const QString& serial)
{
    // The exchange that failed may be the read before the write: what did not happen is said
    // first, the write of the settings.
    QString why = outcome.text();
    if (outcome.result == PresetSetup::Result::Failed)
        why = QCoreApplication::translate("PresetCommands", "настройки не записаны (%1)")
                  .arg(outcome.text());
    else if (outcome.result == PresetSetup::Result::PageUnusable)
        why = QCoreApplication::translate("PresetCommands",
            "модуль после записи прошивки отказывает в доступе к настройкам, они не записаны.");
    return QCoreApplication::translate(
               "PresetCommands", "Прошивка записана, шаблон «%1» не применён: %2")
               .arg(name, why)
        + QLatin1Char('\n')
        + QCoreApplication::translate("PresetCommands",
            "Примените его, когда модуль будет готов: tarsvind-cli set --preset \"%1\" "
            "--serial %2")
              .arg(name, serial);
}

#include "presetcommands.h"

#include "filename.h"
#include "outcomereport.h"
#include "outputfile.h"
#include "plaintext.h"
#include "presetformat.h"
#include "presetstore.h"
#include "settingsblock.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <sys/stat.h>

namespace {

QString tr(const char* source) { return QCoreApplication::translate("PresetCommands", source); }

struct Action {
    const char* name;
    int words; // after the action
};

constexpr Action actions[] = {
    { "list", 0 },
    { "save", 1 },
    { "rename", 2 },
    { "delete", 1 },
    { "export", 2 },
    { "import", 1 },
};

// A name not allowed or taken, or a preset file of the data folder that could not be written.
ExitCode refused(const QString& text)
{
    return CliOutput::fail(ExitCode::Usage, QStringLiteral("preset-refused"), text);
}

ExitCode missing(const QString& name)
{
    return CliOutput::fail(
        ExitCode::Usage, QStringLiteral("preset-missing"), PresetStore::missingText(name));
}

// A preset file is a file as any other the command line reads: the kinds are theirs.
ExitCode fileRefused(const QString& file, const PresetFormat::Reading& reading)
{
    return CliOutput::fail(ExitCode::FileRefused,
        reading.opened ? QStringLiteral("file-refused") : QStringLiteral("file-unreadable"),
        file + QStringLiteral(": ") + reading.message);
}

} // namespace

PresetCommands::PresetCommands(const CliRequest& request, const CliOutput& output)
    : request(request)
    , output(output)
{
}

QString PresetCommands::parseWords(const QStringList& words, CliRequest& request)
{
    if (words.isEmpty())
        return tr("Команде preset нужно действие: list, save, rename, delete, export, import.");
    for (const Action& action : actions) {
        if (words.first() != QLatin1String(action.name))
            continue;
        if (words.size() - 1 != action.words)
            return tr("preset %1: аргументов нужно %2.").arg(words.first()).arg(action.words);
        request.presetAction = words.first();
        request.presetWords = words.mid(1);
        return QString();
    }
    return tr("Неизвестное действие preset: %1").arg(words.first());
}

bool PresetCommands::needsModule(const CliRequest& request)
{
    return request.presetAction == QLatin1String("save");
}

ExitCode PresetCommands::run()
{
    const QString& action = request.presetAction;
    if (action == QLatin1String("list"))
        return list();
    if (action == QLatin1String("rename"))
        return rename();
    if (action == QLatin1String("delete"))
        return remove();
    if (action == QLatin1String("export"))
        return exportTo();
    if (action == QLatin1String("import"))
        return importFrom();
    return ExitCode::Usage;
}

QJsonObject PresetCommands::json(const Preset& preset)
{
    QJsonArray settings;
    const QStringList names = SettingsBlock::settingNames();
    for (int k = 0; k < names.size(); ++k) {
        settings.append(QJsonObject {
            { "index", k + 1 }, { "name", names[k] }, { "on", preset.settings.value(k) } });
    }
    return QJsonObject { { "name", preset.name },
        { "car", QJsonObject { { "number", preset.carNumber }, { "name", preset.carName } } },
        { "settings", settings }, { "identifier", preset.identifier },
        { "time", preset.time.toString(Qt::ISODateWithMs) } };
}

ExitCode PresetCommands::list() const
{
    QStringList refused;
    QStringList unreadable;
    const PresetStore store;
    QJsonArray presets;
    QStringList lines;
    for (const PresetStore::Entry& entry : store.list(&refused, &unreadable)) {
        QJsonObject preset = json(entry.preset);
        preset.insert("file", entry.path);
        presets.append(preset);
        lines << tr("%1\tавтомобиль %2\tвключено %3 из 14")
                     .arg(PlainText::field(entry.preset.name),
                         PlainText::field(entry.preset.carText()))
                     .arg(entry.preset.settingsOn());
    }
    for (const QString& line : std::as_const(refused))
        CliOutput::note(tr("Пропущен файл шаблона %1").arg(line));
    output.result(QJsonObject { { "folder", store.root() }, { "presets", presets },
                      { "unreadable", QJsonArray::fromStringList(unreadable) } },
        lines.join('\n'));
    // A preset that could not be read is no missing one: the list shown lacks it.
    if (!unreadable.isEmpty())
        return CliOutput::fail(ExitCode::FileRefused, QStringLiteral("file-unreadable"),
            tr("Шаблоны не прочитаны: %1").arg(unreadable.join(QStringLiteral("; "))));
    return ExitCode::Done;
}

ExitCode PresetCommands::done(const QString& path, const QString& text) const
{
    output.result(QJsonObject { { "file", path } }, text);
    return ExitCode::Done;
}

ExitCode PresetCommands::rename() const
{
    if (!PresetStore().find(request.presetWords[0]))
        return missing(request.presetWords[0]);
    QString error;
    const QString path
        = PresetStore().rename(request.presetWords[0], request.presetWords[1], &error);
    return path.isEmpty() ? refused(error) : done(path, path);
}

ExitCode PresetCommands::remove() const
{
    if (!PresetStore().find(request.presetWords[0]))
        return missing(request.presetWords[0]);
    QString error;
    if (!PresetStore().remove(request.presetWords[0], &error))
        return refused(error);
    output.result(QJsonObject { { "deleted", request.presetWords[0] } },
        tr("Шаблон «%1» удалён.").arg(request.presetWords[0]));
    return ExitCode::Done;
}

ExitCode PresetCommands::exportTo() const
{
    const std::optional<PresetStore::Entry> entry = PresetStore().find(request.presetWords[0]);
    if (!entry)
        return missing(request.presetWords[0]);
    const OutputFile file(request.presetWords[1], request.yes || request.force);
    if (const auto refused = file.allowed(tr("Шаблон не выгружен.")))
        return CliOutput::fail(refused->code, refused->kind, refused->message);
    QString error;
    if (!file.write(PresetFormat::encode(entry->preset), &error))
        return CliOutput::fail(ExitCode::FileRefused, QStringLiteral("file-unwritable"), error);
    return done(file.path(), file.path());
}

// Said only where --replace would help: the name is a good one, and a preset has it.
QString PresetCommands::replaceHint(const QString& name) const
{
    const QString named = name.trimmed();
    if (request.replace || !PresetFormat::nameProblem(named).isEmpty()
        || !PresetStore().find(named))
        return QString();
    return tr(" (заменить: --replace)");
}

ExitCode PresetCommands::importFrom() const
{
    const PresetFormat::Reading reading = PresetFormat::read(request.presetWords[0]);
    if (!reading.ok())
        return fileRefused(request.presetWords[0], reading);
    QString error;
    const QString path = PresetStore().save(reading.preset, request.replace, &error);
    if (path.isEmpty())
        return refused(error + replaceHint(reading.preset.name));
    return done(path, tr("Шаблон «%1» добавлен: %2").arg(reading.preset.name, path));
}

ExitCode PresetCommands::saveFrom(const ModuleState& state)
{
    const auto* block = reinterpret_cast<const quint8*>(state.page.constData());
    Preset preset;
    preset.name = request.presetWords.value(0);
    preset.time = QDateTime::currentDateTime();
    preset.identifier = state.identifier;
    preset.carNumber = SettingsBlock::carNumber(block);
    preset.carName = state.carName(preset.carNumber);
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k)
        preset.settings << SettingsBlock::isOn(block, k);
    QString error;
    const QString path = PresetStore().save(preset, request.replace, &error);
    if (path.isEmpty())
        return refused(error + replaceHint(preset.name));
    QJsonObject document = json(preset);
    document.insert("file", path);
    output.result(document,
        tr("Шаблон «%1» сохранён: автомобиль %2, включено %3 из 14\n%4")
            .arg(preset.name, preset.carText())
            .arg(preset.settingsOn())
            .arg(path));
    return ExitCode::Done;
}

std::optional<Preset> PresetCommands::resolve(const QString& nameOrFile, ExitCode* code)
{
    // A path is the file it names, before any preset whose name reads the same: one with a slash,
    // or a file that is there (of whatever kind: a FIFO is refused as no preset, not passed by).
    struct stat info { };
    const bool path = nameOrFile.contains(QLatin1Char('/'))
        || ::lstat(FileName::toNative(nameOrFile).constData(), &info) == 0;
    if (!path) {
        if (const std::optional<PresetStore::Entry> entry = PresetStore().find(nameOrFile))
            return entry->preset;
    }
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

void PresetCommands::addOutcome(
    QJsonObject& document, const Preset& preset, const PresetSetup::Outcome& outcome)
{
    QJsonArray leftOut;
    if (outcome.plan) {
        for (int k : outcome.plan->leftOut())
            leftOut.append(k + 1);
    }
    document.insert("preset", preset.name);
    document.insert("presetWritten", outcome.result == PresetSetup::Result::Written);
    document.insert("leftOut", leftOut);
}

ExitCode PresetCommands::exitCode(const PresetSetup::Outcome& outcome)
{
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

QString PresetCommands::kind(const PresetSetup::Outcome& outcome)
{
    switch (outcome.result) {
    // The conditions `set --car` and `settings` name so: one condition, one kind.
    case PresetSetup::Result::CarUnknown:
        return QStringLiteral("car-not-found");
    case PresetSetup::Result::PageUnusable:
        return QStringLiteral("settings-unreadable");
    default:
        return OutcomeReport::kind(outcome.outcome);
    }
}

ExitCode PresetCommands::fail(const PresetSetup::Outcome& outcome)
{
    return CliOutput::fail(exitCode(outcome), kind(outcome), outcome.text());
}

QString PresetCommands::notConfiguredText(
    const PresetSetup::Outcome& outcome, const QString& name, const QString& serial)
{
    // The exchange that failed may be the read before the write: what did not happen is said
    // first, the write of the settings.
    QString why = outcome.text();
    if (outcome.result == PresetSetup::Result::Failed)
        why = tr("настройки не записаны (%1)").arg(outcome.text());
    else if (outcome.result == PresetSetup::Result::PageUnusable)
        why = tr(
            "модуль после записи прошивки отказывает в доступе к настройкам, они не записаны.");
    return tr("Прошивка записана, шаблон «%1» не применён: %2").arg(name, why) + QLatin1Char('\n')
        + tr("Примените его, когда модуль будет готов: tarsvind-cli set --preset \"%1\" "
             "--serial %2")
              .arg(name, serial);
}

/*
 * Runs the preset subcommands on the presets of the data folder through a fresh PresetStore for
 * each call, and prints each result through CliOutput as a JSON document together with a text
 * line. run() dispatches on request.presetAction. presetWords is indexed without bounds checks,
 * and PresetWords::parseWords sets it only with the word count each action needs. A missing preset
 * or a refused name fails as Usage and file trouble as FileRefused, each through CliOutput::fail,
 * which gives the exit code. saveFrom is entered separately, with a module state read elsewhere.
 */
#include "presetcommands.h"

#include "outputfile.h"
#include "plaintext.h"
#include "presetformat.h"
#include "presetstore.h"
#include "presetwords.h"
#include "settingsblock.h"

#include <QCoreApplication>
#include <QJsonArray>

namespace {

QString tr(const char* source) { return QCoreApplication::translate("PresetCommands", source); }

// A name not allowed or taken, or a preset file of the data folder that could not be written.
ExitCode refused(const QString& text)
{
    // Every refusal of the store goes out as Usage with the kind preset-refused, and the store's
    // error text as the message.
    return CliOutput::fail(ExitCode::Usage, QStringLiteral("preset-refused"), text);
}

} // namespace

PresetCommands::PresetCommands(const CliRequest& request, const CliOutput& output)
    : request(request)
    , output(output)
{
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
    // An action outside these five, save among them since it goes through saveFrom, exits Usage
    // with no message here.
    return ExitCode::Usage;
}

ExitCode PresetCommands::list() const
{
    QStringList refused;
    QStringList unreadable;
    const PresetStore store;
    QJsonArray presets;
    QStringList lines;
    // Besides the entries, the store fills `refused` with files that were skipped, which are only
    // noted on stderr, and `unreadable`, which goes into the JSON and makes the command fail.
    for (const PresetStore::Entry& entry : store.list(&refused, &unreadable)) {
        QJsonObject preset = PresetWords::json(entry.preset);
        preset.insert("file", entry.path);
        presets.append(preset);
        // The text line is tab-separated: name, car and the count of settings on; PlainText::field
        // is applied to the name and car text before they are joined.
        lines << tr("%1\tавтомобиль %2\tвключено %3 из 14")
                     .arg(PlainText::field(entry.preset.name),
                         PlainText::field(entry.preset.carText()))
                     .arg(entry.preset.settingsOn());
    }
    for (const QString& line : std::as_const(refused))
        CliOutput::note(tr("Пропущен файл шаблона %1").arg(line));
    // The result is printed before the failure, so a script still gets every preset that could be
    // read.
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
    // Looking the name up first makes a missing preset a preset-missing failure; any other refusal
    // comes from rename, and an empty path from it means it failed.
    if (!PresetStore().find(request.presetWords[0]))
        return PresetWords::missing(request.presetWords[0]);
    QString error;
    const QString path
        = PresetStore().rename(request.presetWords[0], request.presetWords[1], &error);
    // On success the new path serves as both the JSON "file" and the text line.
    return path.isEmpty() ? refused(error) : done(path, path);
}

ExitCode PresetCommands::remove() const
{
    if (!PresetStore().find(request.presetWords[0]))
        return PresetWords::missing(request.presetWords[0]);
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
        return PresetWords::missing(request.presetWords[0]);
    // Either --yes or --force lets an existing file be replaced without asking.
    const OutputFile file(request.presetWords[1], request.yes || request.force);
    // allowed() may ask on a terminal; its failure already carries its own code and kind.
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
    // A file that does not read as a preset fails through fileRefused. The preset is saved under
    // the name it holds, not under the file's name.
    const PresetFormat::Reading reading = PresetFormat::read(request.presetWords[0]);
    if (!reading.ok())
        return PresetWords::fileRefused(request.presetWords[0], reading);
    QString error;
    const QString path = PresetStore().save(reading.preset, request.replace, &error);
    // If --replace was not given and a good name is taken, the refusal ends with the hint to use
    // it.
    if (path.isEmpty())
        return refused(error + replaceHint(reading.preset.name));
    return done(path, tr("Шаблон «%1» добавлен: %2").arg(reading.preset.name, path));
}

// The page bytes are read as the settings block, giving the car number and the on/off state of
// each of SettingsCount settings by index. value(0) gives an empty name when no word was given,
// and the time is the current local time.
ExitCode PresetCommands::saveFrom(const ModuleState& state)
{
    const auto* block = reinterpret_cast<const quint8*>(state.page.constData());
    Preset preset;
    preset.name = request.presetWords.value(0);
    preset.time = QDateTime::currentDateTime();
    preset.identifier = state.identifier;
    preset.carNumber = SettingsBlock::carNumber(block);
    preset.carName = state.carName(preset.carNumber);
    // Settings are stored in index order, so settings[k] is the setting that json() numbers k+1.
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k)
        preset.settings << SettingsBlock::isOn(block, k);
    QString error;
    const QString path = PresetStore().save(preset, request.replace, &error);
    if (path.isEmpty())
        return refused(error + replaceHint(preset.name));
    QJsonObject document = PresetWords::json(preset);
    document.insert("file", path);
    // The preset's JSON gets the "file" it was saved to; the text gives the name, car, count of
    // settings on and path.
    output.result(document,
        tr("Шаблон «%1» сохранён: автомобиль %2, включено %3 из 14\n%4")
            .arg(preset.name, preset.carText())
            .arg(preset.settingsOn())
            .arg(path));
    return ExitCode::Done;
}

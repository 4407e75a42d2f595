#include "presetstore.h"

#include "datafile.h"
#include "datafolder.h"
#include "durablefile.h"
#include "presetformat.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Letters and digits of any script are fine in a file name; anything else (a slash, a dot, a
// space) becomes '-', so no name can leave the folder or hide a file.
QString fileStem(const QString& name)
{
    QString stem;
    for (const QChar c : name.trimmed().toLower())
        stem += c.isLetterOrNumber() ? c : QLatin1Char('-');
    return stem.left(48);
}

} // namespace

PresetStore::PresetStore(const QString& root)
    : rootPath(root)
{
}

QString PresetStore::defaultRoot() { return DataFolder::path() + QStringLiteral("/presets"); }

QString PresetStore::missingText(const QString& name)
{
    return QCoreApplication::translate(
        "PresetStore", "Шаблона «%1» нет (список: tarsvind-cli preset list)")
        .arg(name);
}

QList<PresetStore::Entry> PresetStore::list(QStringList* refused, QStringList* unreadable) const
{
    QList<Entry> entries;
    QStringList* cannotRead = unreadable ? unreadable : refused;
    const QDir folder(rootPath);
    // A folder that is there but cannot be listed hides every preset in it: said, not taken for
    // an empty one.
    if (folder.exists() && !QFileInfo(rootPath).isReadable() && cannotRead)
        *cannotRead << rootPath + QStringLiteral(": ")
                + DataFile::problemText(DataFile::Problem::Unreadable);
    // System too: a FIFO under a preset's name is said, not passed over.
    for (const QFileInfo& file :
        folder.entryInfoList({ QStringLiteral("*.json") }, QDir::Files | QDir::System)) {
        // An empty regular file is a name reserved by a writer whose preset is not there yet
        // (or never came): passed over, as no preset.
        if (file.isFile() && !file.isSymLink() && file.size() == 0)
            continue;
        const PresetFormat::Reading reading = PresetFormat::read(file.absoluteFilePath());
        QStringList* said = reading.opened ? refused : cannotRead;
        if (reading.ok())
            entries << Entry { file.absoluteFilePath(), reading.preset };
        else if (said)
            *said << file.fileName() + QStringLiteral(": ") + reading.message;
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::sort(entries.begin(), entries.end(), [&collator](const Entry& a, const Entry& b) {
        return collator.compare(a.preset.name, b.preset.name) < 0;
    });
    return entries;
}

std::optional<PresetStore::Entry> PresetStore::find(const QString& name) const
{
    for (const Entry& entry : list()) {
        if (entry.preset.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return entry;
    }
    return std::nullopt;
}

QString PresetStore::save(const Preset& preset, bool replace, QString* error) const
{
    Preset named = preset;
    named.name = preset.name.trimmed();
    const QString problem = PresetFormat::nameProblem(named.name);
    if (!problem.isEmpty()) {
        *error = problem;
        return QString();
    }
    const std::optional<Entry> existing = find(named.name);
    if (existing && !replace) {
        *error = takenText(existing->preset.name);
        return QString();
    }
    QString reason;
    if (!DurableFile::makeFolder(rootPath, &reason)) {
        *error = QCoreApplication::translate("PresetStore", "Невозможно сохранить шаблон")
            + QStringLiteral(": ") + reason;
        return QString();
    }
    if (existing)
        return PresetFormat::write(named, existing->path, error) ? existing->path : QString();
    return createFile(named, QString(), error);
}

QString PresetStore::rename(const QString& name, const QString& newName, QString* error) const
{
    const std::optional<Entry> entry = find(name);
    if (!entry) {
        *error = missingText(name);
        return QString();
    }
    const std::optional<Entry> taken = find(newName);
    if (taken && taken->path != entry->path) {
        *error = takenText(taken->preset.name);
        return QString();
    }
    Preset renamed = entry->preset;
    renamed.name = newName.trimmed();
    const QString problem = PresetFormat::nameProblem(renamed.name);
    if (!problem.isEmpty()) {
        *error = problem;
        return QString();
    }
    // A change of letter case keeps the file; another name gets a file of its own, whole before
    // the old one goes, so a failure leaves the preset as it was.
    if (fileStem(renamed.name) == fileStem(entry->preset.name))
        return PresetFormat::write(renamed, entry->path, error) ? entry->path : QString();
    const QString path = createFile(renamed, entry->path, error);
    if (path.isEmpty())
        return QString();
    QString reason;
    if (!DurableFile::remove(entry->path, &reason))
        qWarning("The preset's old file stays: %s", qPrintable(reason));
    return path;
}

QString PresetStore::importFile(const QString& file, bool replace, QString* error) const
{
    const PresetFormat::Reading reading = PresetFormat::read(file);
    if (!reading.ok()) {
        *error = file + QStringLiteral(": ") + reading.message;
        return QString();
    }
    return save(reading.preset, replace, error);
}

bool PresetStore::exportTo(const QString& name, const QString& file, QString* error) const
{
    const std::optional<Entry> entry = find(name);
    if (!entry) {
        *error = missingText(name);
        return false;
    }
    return PresetFormat::write(entry->preset, file, error);
}

bool PresetStore::remove(const QString& name, QString* error) const
{
    const std::optional<Entry> entry = find(name);
    if (!entry) {
        *error = missingText(name);
        return false;
    }
    QString reason;
    if (!DurableFile::remove(entry->path, &reason)) {
        *error = QCoreApplication::translate("PresetStore", "Невозможно удалить шаблон")
            + QStringLiteral(": ") + reason;
        return false;
    }
    return true;
}

QString PresetStore::takenText(const QString& name)
{
    return QCoreApplication::translate("PresetStore", "Шаблон «%1» уже есть").arg(name);
}

int PresetStore::sequenceOf(const QString& path, const QString& name) const
{
    for (int sequence = 1; sequence <= 9999; ++sequence) {
        if (fileName(name, sequence) == path)
            return sequence;
    }
    return 0; // a file under another stem: older than any this program makes now
}

QString PresetStore::fileName(const QString& name, int sequence) const
{
    const QString stem = fileStem(name);
    return rootPath + QLatin1Char('/') + stem
        + (sequence > 1 ? QStringLiteral("-%1.json").arg(sequence) : QStringLiteral(".json"));
}

QString PresetStore::createFile(const Preset& preset, const QString& own, QString* error) const
{
    // Each name is taken in the step that makes the file: one another bench took meanwhile stays
    // its own, and this preset tries the next.
    QString path;
    DurableFile::Created created = DurableFile::Created::Taken;
    int sequence = 1;
    for (; created == DurableFile::Created::Taken && sequence <= 9999; ++sequence) {
        path = fileName(preset.name, sequence);
        created = PresetFormat::create(preset, path, error);
    }
    if (created != DurableFile::Created::Yes) {
        if (created == DurableFile::Created::Taken)
            *error = takenText(preset.name);
        return QString();
    }
    // Another bench may have saved a preset of the same name at the same moment under another
    // file. The file made first stays (it took the lower number: a name is only tried once the
    // ones before it are taken); the other program is told the name is taken, so no bench says
    // "added" for a preset that another one's hides.
    const int mine = sequence - 1;
    for (const Entry& other : list()) {
        if (other.path != path && other.path != own
            && other.preset.name.compare(preset.name, Qt::CaseInsensitive) == 0
            && sequenceOf(other.path, preset.name) < mine) {
            QString reason;
            DurableFile::remove(path, &reason);
            *error = takenText(other.preset.name);
            return QString();
        }
    }
    return path;
}

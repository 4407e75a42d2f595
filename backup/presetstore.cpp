#include "presetstore.h"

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

QList<PresetStore::Entry> PresetStore::list(QStringList* refused) const
{
    QList<Entry> entries;
    const QDir folder(rootPath);
    for (const QFileInfo& file : folder.entryInfoList({ QStringLiteral("*.json") }, QDir::Files)) {
        const PresetFormat::Reading reading = PresetFormat::read(file.absoluteFilePath());
        if (reading.ok())
            entries << Entry { file.absoluteFilePath(), reading.preset };
        else if (refused)
            *refused << file.fileName() + QStringLiteral(": ") + reading.message;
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
        *error = QCoreApplication::translate("PresetStore", "Шаблон «%1» уже есть")
                     .arg(existing->preset.name);
        return QString();
    }
    QString reason;
    if (!DurableFile::makeFolder(rootPath, &reason)) {
        *error = QCoreApplication::translate("PresetStore", "Невозможно сохранить шаблон")
            + QStringLiteral(": ") + reason;
        return QString();
    }
    const QString path = existing ? existing->path : freeFileName(named.name);
    return PresetFormat::write(named, path, error) ? path : QString();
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
        *error = QCoreApplication::translate("PresetStore", "Шаблон «%1» уже есть")
                     .arg(taken->preset.name);
        return QString();
    }
    Preset renamed = entry->preset;
    renamed.name = newName.trimmed();
    const QString problem = PresetFormat::nameProblem(renamed.name);
    if (!problem.isEmpty()) {
        *error = problem;
        return QString();
    }
    // The new file is whole before the old one goes: a failure leaves the preset as it was.
    const QString path = fileStem(renamed.name) == fileStem(entry->preset.name)
        ? entry->path
        : freeFileName(renamed.name);
    if (!PresetFormat::write(renamed, path, error))
        return QString();
    if (path != entry->path)
        QFile::remove(entry->path);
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
    QFile file(entry->path);
    if (!file.remove()) {
        *error = QCoreApplication::translate("PresetStore", "Невозможно удалить шаблон")
            + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

QString PresetStore::freeFileName(const QString& name) const
{
    const QString stem = fileStem(name);
    QString path = rootPath + QLatin1Char('/') + stem + QStringLiteral(".json");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = rootPath + QLatin1Char('/') + stem + QStringLiteral("-%1.json").arg(n);
    return path;
}

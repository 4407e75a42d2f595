/*
 * Connects the QML settings panel to the preset store. Listing, saving, renaming, deleting,
 * exporting and importing each open their own dialogs and report a refusal in a critical box.
 * Applying a preset takes two calls. prepare() builds a PresetPlan from the module's last page,
 * which setModule() keeps, or from the panel when no page has been read. It then asks the user and
 * keeps the approved plan under its name. fillSettings() later puts that kept plan's settings on
 * the panel items, once and only for the same name.
 */
#include "presetsbridge.h"

#include "boxtitles.h"
#include "listmodel.h"
#include "listobject.h"
#include "listproxymodel.h"
#include "presetformat.h"
#include "presetplan.h"
#include "presetstore.h"
#include "settingsblock.h"
#include "settingsenabling.h"
#include "settingsoffer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <optional>
#include <utility>

namespace {

// A null list gives null, and so does k past the list's end, because QList::value() then returns a
// null pointer; an entry that is not a ListObject is null too.
ListObject* itemAt(const QObjectList* list, int k)
{
    return list ? qobject_cast<ListObject*>(list->value(k)) : nullptr;
}

// What the panel's car lets switch: the settings it offers, and locking through the alarm.
CarOffer offerOf(const ListObject* car)
{
    CarOffer offer;
    // Setting indexes run from 0 through FactoryAlarmSetting inclusive, the same range
    // panelSettings() reads; a setting the car does not enable adds no code.
    for (int k = 0; k <= SettingsOffer::FactoryAlarmSetting; ++k) {
        if (!SettingsEnabling::enabledFunction(car, quint8(k)))
            continue;
        const SettingsOffer::Dependency needed = SettingsOffer::dependency(k);
        // The code is taken from the list the setting depends on, at its position; Status codes go
        // to offer.status and every other kind to offer.control.
        const quint8 code = CarFunctions::codes(needed.list).value(needed.position);
        (needed.list == CarFunctions::Kind::Status ? offer.status : offer.control) << code;
    }
    return offer;
}

} // namespace

// The pointers are stored as given; moduleIdentifier is called only when a preset is saved, so
// each preset records the identifier current at that moment.
PresetsBridge::PresetsBridge(ListModel* cars, ListProxyModel* shownCars, QObjectList* settings,
    std::function<QString()> moduleIdentifier, QObject* parent)
    : QObject(parent)
    , cars(cars)
    , shownCars(shownCars)
    , settings(settings)
    , moduleIdentifier(std::move(moduleIdentifier))
{
}

// Reads the store afresh on each call and overwrites unreadableFiles, so unreadable() describes
// only the latest listing.
QVariantList PresetsBridge::rows()
{
    QVariantList rows;
    QStringList unreadable;
    // A preset that is there but cannot be read, or is refused, is said, not taken for one that
    // is missing.
    const QList<PresetStore::Entry> entries = PresetStore().list(&unreadable, &unreadable);
    unreadableFiles = unreadable.isEmpty()
        ? QString()
        : tr("Не прочитаны шаблоны: %1").arg(unreadable.join(QStringLiteral("; ")));
    for (const PresetStore::Entry& entry : entries) {
        const Preset& preset = entry.preset;
        // "car" joins number and name with two spaces, e.g. 12 and "Sedan" give "12  Sedan";
        // "summary" counts the settings that are on out of a fixed 14.
        rows << QVariantMap { { "name", preset.name },
            { "car", QStringLiteral("%1  %2").arg(preset.carNumber).arg(preset.carName) },
            { "summary", tr("включено %1 из 14").arg(preset.settingsOn()) } };
    }
    return rows;
}

QString PresetsBridge::unreadable() const { return unreadableFiles; }

// Modal: the caller's flow waits until the box is closed.
void PresetsBridge::tell(const QString& text) const
{
    QMessageBox box(QMessageBox::Critical, BoxTitles::error(), text, QMessageBox::Ok);
    box.exec();
}

// Gives the trimmed text, or empty on cancel; a name of only spaces also comes back empty, and
// every caller treats that as a cancel.
QString PresetsBridge::askName(const QString& title, const QString& proposed) const
{
    bool ok = false;
    const QString name = QInputDialog::getText(
        nullptr, title, tr("Название шаблона:"), QLineEdit::Normal, proposed, &ok);
    return ok ? name.trimmed() : QString();
}

// Cancel is the default button, so Enter keeps the existing preset; true only on "Заменить".
bool PresetsBridge::replaceAsked(const QString& name) const
{
    QMessageBox question(QMessageBox::Question, BoxTitles::question(),
        tr("Шаблон «%1» уже есть. Заменить его?").arg(name), QMessageBox::Ok | QMessageBox::Cancel);
    question.button(QMessageBox::Ok)->setText(tr("Заменить"));
    question.button(QMessageBox::Cancel)->setText(tr("Отмена"));
    question.setDefaultButton(QMessageBox::Cancel);
    return question.exec() == QMessageBox::Ok;
}

// Always FactoryAlarmSetting + 1 flags, one per setting index; a missing item counts as off.
QList<bool> PresetsBridge::panelSettings() const
{
    QList<bool> states;
    for (int k = 0; k < SettingsOffer::FactoryAlarmSetting + 1; ++k) {
        const ListObject* item = itemAt(settings, k);
        states << (item && item->checked());
    }
    return states;
}

std::optional<quint16> PresetsBridge::panelCar() const
{
    // No model, or a negative checked row, means the panel has no car.
    const int chosen = cars ? cars->getChecked() : -1;
    return chosen >= 0 ? std::optional<quint16>(cars->getItem(chosen)->number()) : std::nullopt;
}

// Empty when the number is not in the cars model.
QString PresetsBridge::carNameOf(quint16 number) const
{
    const int row = sourceRowOf(number);
    return row >= 0 ? cars->getItem(row)->name() : QString();
}

// Only the page is kept; the rest of the state does not affect presets.
void PresetsBridge::setModule(ModuleState state) { modulePage = state.page; }

// The write starts from the module's page as read, not from the panel: choices not saved are
// not the module's "now", and the write does not carry them. Before any read in this
// connection there is only the panel.
PresetPlan PresetsBridge::planFor(const Preset& preset, const std::optional<CarOffer>& offer) const
{
    if (modulePage.isEmpty())
        return PresetPlan(preset, panelSettings(), offer, panelCar());
    return PresetPlan::onPage(preset, modulePage, offer);
}

// What the panel holds and the module does not: said apart, since the preset replaces it.
QString PresetsBridge::unsavedText(const PresetPlan& plan) const
{
    // With no page read, or a page that is not intact, there is no module state to set the panel
    // against; the question then mentions the missing backup instead.
    if (modulePage.isEmpty() || !plan.pageIntact())
        return QString();
    QStringList differences;
    const std::optional<quint16> car = panelCar();
    // The car is listed only when the panel has one that differs from the page's; a page holding
    // no car also counts as different.
    if (car && car != plan.carNumberBefore())
        differences << tr("автомобиль %1 %2").arg(*car).arg(carNameOf(*car));
    const QList<bool> onPanel = panelSettings();
    const QList<bool> inModule = plan.heldSettings();
    const QStringList titles = SettingsBlock::settingTitles();
    for (int k = 0; k < onPanel.size(); ++k) {
        // value(k) gives false past the end of the held list, so a missing module setting counts
        // as off; e.g. panel on and module off at k gives "title: вкл.".
        if (onPanel[k] != inModule.value(k))
            differences << tr("%1: %2").arg(titles.value(k), onPanel[k] ? tr("вкл.") : tr("выкл."));
    }
    if (differences.isEmpty())
        return QString();
    return tr("На панели не сохранено: %1 — шаблон записывается поверх настроек модуля, эти "
              "изменения будут заменены.")
        .arg(differences.join(QStringLiteral("; ")));
}

// Needs a checked car; its name is offered as the preset name, and the preset stores the panel's
// car and all its setting flags.
bool PresetsBridge::saveFromPanel()
{
    const int checked = cars ? cars->getChecked() : -1;
    const ListObject* car = checked >= 0 ? cars->getItem(checked) : nullptr;
    if (!car) {
        tell(tr("Выберите автомобиль: шаблон хранит автомобиль и его настройки."));
        return false;
    }
    const QString name = askName(tr("Сохранить шаблон"), car->name());
    if (name.isEmpty())
        return false;
    Preset preset;
    preset.name = name;
    preset.time = QDateTime::currentDateTime();
    preset.identifier = moduleIdentifier();
    preset.carNumber = car->number();
    preset.carName = car->name();
    preset.settings = panelSettings();
    const PresetStore store;
    // Looked up first so that an existing name is overwritten only after the user agrees; the flag
    // tells save() that agreement was given.
    const bool replace = store.find(name).has_value();
    if (replace && !replaceAsked(name))
        return false;
    QString error;
    // An empty result from save() means failure, and error then holds the reason that is shown.
    if (store.save(preset, replace, &error).isEmpty()) {
        tell(error);
        return false;
    }
    return true;
}

bool PresetsBridge::renamePreset(QString name)
{
    const QString newName = askName(tr("Переименовать шаблон"), name);
    // An unchanged name is not a failure worth a box: nothing is touched and false is returned.
    if (newName.isEmpty() || newName == name)
        return false;
    QString error;
    if (PresetStore().rename(name, newName, &error).isEmpty()) {
        tell(error);
        return false;
    }
    return true;
}

bool PresetsBridge::deletePreset(QString name)
{
    // Cancel is the default, so Enter does not delete.
    QMessageBox question(QMessageBox::Question, BoxTitles::question(),
        tr("Удалить шаблон «%1»?").arg(name), QMessageBox::Ok | QMessageBox::Cancel);
    question.button(QMessageBox::Ok)->setText(tr("Удалить"));
    question.button(QMessageBox::Cancel)->setText(tr("Отмена"));
    question.setDefaultButton(QMessageBox::Cancel);
    if (question.exec() != QMessageBox::Ok)
        return false;
    QString error;
    if (!PresetStore().remove(name, &error)) {
        tell(error);
        return false;
    }
    return true;
}

bool PresetsBridge::exportPreset(QString name)
{
    // The proposed file is the preset name plus ".json" in the home folder.
    const QString file = QFileDialog::getSaveFileName(nullptr, tr("Экспорт шаблона"),
        QDir::home().filePath(name + QStringLiteral(".json")), tr("Шаблоны (*.json)"));
    if (file.isEmpty())
        return false;
    QString error;
    if (!PresetStore().exportTo(name, file, &error)) {
        tell(error);
        return false;
    }
    return true;
}

bool PresetsBridge::importPreset()
{
    const QString file = QFileDialog::getOpenFileName(
        nullptr, tr("Импорт шаблона"), QDir::homePath(), tr("Шаблоны (*.json)"));
    if (file.isEmpty())
        return false;
    // The preset's name comes from the file, so an import can collide with a stored preset; the
    // same replace question as in saveFromPanel() follows.
    const PresetFormat::Reading reading = PresetFormat::read(file);
    if (!reading.ok()) {
        tell(reading.message);
        return false;
    }
    const PresetStore store;
    const bool replace = store.find(reading.preset.name).has_value();
    if (replace && !replaceAsked(reading.preset.name))
        return false;
    QString error;
    if (store.save(reading.preset, replace, &error).isEmpty()) {
        tell(error);
        return false;
    }
    return true;
}

// Linear search of the source model; the first car with that number wins, and -1 means absent or
// no model.
int PresetsBridge::sourceRowOf(quint16 carNumber) const
{
    for (int row = 0; cars && row < cars->rowCount(); ++row) {
        if (cars->getItem(row)->number() == carNumber)
            return row;
    }
    return -1;
}

QVariantMap PresetsBridge::prepare(QString name)
{
    const std::optional<PresetStore::Entry> entry = PresetStore().find(name);
    if (!entry) {
        tell(PresetStore::missingText(name));
        return {};
    }
    const Preset& preset = entry->preset;
    const int row = sourceRowOf(preset.carNumber);
    std::optional<CarOffer> offer;
    // A car missing from the list gives no offer; whether the preset can still be applied is left
    // to plan.carKnown().
    if (row >= 0)
        offer = offerOf(cars->getItem(row));
    // Cleared before any early return below, so a refused or declined preset leaves fillSettings()
    // nothing to apply, even under a name approved earlier.
    approved.reset();
    const PresetPlan plan = planFor(preset, offer);
    if (!plan.carKnown()) {
        QMessageBox box(
            QMessageBox::Warning, BoxTitles::warning(), plan.unknownCarText(), QMessageBox::Ok);
        box.setInformativeText(tr("Прочитайте настройки модуля с этим автомобилем в базе "
                                  "или выберите другой шаблон."));
        box.exec();
        return {};
    }
    // An erased or damaged page has nothing to back up: said here, once, and the save that
    // follows does not ask again.
    const bool withoutBackup = !plan.pageIntact();
    // E.g. preset "A" for car 12 "Sedan" with 5 settings on asks "Записать в модуль шаблон «A»: 12
    // Sedan, включено 5 из 14?".
    const QString questionText = withoutBackup
        ? tr("Записать в модуль шаблон «%1» без резервной копии: %2 %3, включено %4 из 14?")
        : tr("Записать в модуль шаблон «%1»: %2 %3, включено %4 из 14?");
    QMessageBox question(QMessageBox::Question, BoxTitles::question(),
        questionText.arg(preset.name)
            .arg(preset.carNumber)
            .arg(preset.carName)
            .arg(plan.settingsOnAfter()),
        QMessageBox::Ok | QMessageBox::Cancel);
    // The car and every setting as the module holds them and as it will: computed once, and
    // what the panel then shows and the save writes.
    QStringList parts { plan.changesText(
        plan.carNumberBefore() ? carNameOf(*plan.carNumberBefore()) : QString()) };
    // Shown only when the panel's choices differ from the page read; those choices are lost when
    // the preset is written.
    const QString unsaved = unsavedText(plan);
    if (!unsaved.isEmpty())
        parts << unsaved;
    parts << (withoutBackup ? tr("Страница настроек модуля стёрта или повреждена: резервную "
                                 "копию сделать нельзя.")
                            : tr("Перед записью будет сделана резервная копия."));
    question.setInformativeText(parts.join(QStringLiteral("\n\n")));
    question.button(QMessageBox::Ok)->setText(tr("Записать"));
    question.button(QMessageBox::Cancel)->setText(tr("Отмена"));
    if (question.exec() != QMessageBox::Ok)
        return {};
    // Name and plan are kept together: fillSettings() applies the plan only when it is called with
    // this same name.
    approvedName = name;
    approved = plan;
    // The source row is mapped through the proxy; a car the shown list filters out gives an
    // invalid index and "row" -1.
    const QModelIndex shown = shownCars->mapFromSource(cars->index(row, 0));
    return { { "row", shown.isValid() ? shown.row() : -1 }, { "name", cars->getItem(row)->name() },
        { "number", preset.carNumber }, { "withoutBackup", withoutBackup } };
}

void PresetsBridge::fillSettings(QString name)
{
    // Nothing happens without an approval, or for a different name.
    if (!approved || name != approvedName)
        return;
    // std::exchange empties the approval as it is read, so one approval fills the panel once; a
    // second call does nothing.
    const QList<bool> planned = std::exchange(approved, std::nullopt)->settings();
    for (int k = 0; k < planned.size(); ++k) {
        if (ListObject* item = itemAt(settings, k))
            item->setChecked(planned[k]);
    }
}

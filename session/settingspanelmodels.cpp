/*
 * Carries the settings panel's car list and settings items between the caller's thread and the GUI
 * thread, with every touch of the models made inside gui.run. startCarList empties the car model
 * and retires the CarEntries of the last read, and addCars appends each parsed group. showPage
 * checks a settings block and marks the matching car and the settings flags, while choices and
 * carName read the selection back. Outcomes go out as pageProblem codes, and the texts of the car
 * labels go out through writeQml. setModels supplies both models; carModel is a QPointer, so each
 * lambda checks it before use.
 */
#include "settingspanelmodels.h"

#include "carentries.h"
#include "carfunctions.h"
#include "carlistbuilder.h"
#include "crccalculator.h"
#include "guithread.h"
#include "listmodel.h"
#include "listobject.h"
#include "pageproblem.h"
#include "sessiontexts.h"
#include "settingsblock.h"
#include "settingsenabling.h"

#include <algorithm>
#include <memory>

// Both function code lists are fetched here and kept, so every CarListBuilder made in addCars gets
// the same lists.
SettingsPanelModels::SettingsPanelModels(GuiThread& gui)
    : gui(gui)
    , statusFunctionCodes(CarFunctions::codes(CarFunctions::Kind::Status))
    , controlFunctionCodes(CarFunctions::codes(CarFunctions::Kind::Control))
{
}

void SettingsPanelModels::setModels(QObjectList* settingsItems, ListModel* cars)
{
    settingsList = settingsItems;
    carModel = cars;
}

void SettingsPanelModels::startCarList()
{
    gui.run([this] {
        if (!carModel)
            return;
        // Rows are forgotten before the old CarEntries is scheduled for deletion, so the model
        // never lists an item of an entries object on its way out.
        carModel->clear();
        // The cars of the last read go once the views have let go of them.
        if (carEntries)
            carEntries->deleteLater();
        // A fresh holder for the new read; addCars makes one itself when cars arrive without a
        // startCarList before them.
        carEntries = new CarEntries(carModel);
    });
}

void SettingsPanelModels::addCars(CarData* record)
{
    // Ownership is taken at once, so the record is deleted on every return path, including a null
    // record or a vanished model.
    const std::unique_ptr<CarData> owned(record);
    if (!owned)
        return;
    const CarListBuilder builder(statusFunctionCodes, controlFunctionCodes);
    gui.run([&] {
        if (!carModel)
            return;
        if (!carEntries)
            carEntries = new CarEntries(carModel);
        builder.appendCars(*owned, carModel, carEntries);
    });
}

bool SettingsPanelModels::showPage(const quint8* block)
{
    // Sampled before the check, because NoCars outranks every other code in both outcomes.
    const bool noCars = carListEmpty();
    CRCCalculator crc;
    // The whole SettingsBlock::Size bytes must pass the 32-bit check. On failure the code is
    // chosen in order: NoCars when the list is empty, then Erased when every byte is 0xFF, else
    // Damaged. The car number reported is 0 in all three.
    if (!crc.checkBlock32(reinterpret_cast<const char*>(block), SettingsBlock::Size)) {
        const bool erased
            = std::all_of(block, block + SettingsBlock::Size, [](quint8 b) { return b == 0xFF; });
        emit pageProblem(noCars ? PageProblem::NoCars
                : erased        ? PageProblem::Erased
                                : PageProblem::Damaged,
            0);
        showNoCar();
        return false;
    }
    // The number and one flag per setting are read off the block here, outside the GUI lambda,
    // which then only writes them into the models.
    const quint16 number = SettingsBlock::carNumber(block);
    QList<bool> flags;
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k)
        flags << SettingsBlock::isOn(block, k);
    QStringList chosen;
    gui.run([&] {
        if (carModel) {
            // Every row with the number is visited; the last one stays checked.
            for (int row = 0; row < carModel->rowCount(); ++row) {
                ListObject* car = carModel->getItem(row);
                if (car->number() != number)
                    continue;
                // setChecked unchecks the previously checked row. With rows 2 and 5 both numbered
                // 7, row 2 is checked and then row 5, and both names are collected.
                carModel->setChecked(row);
                chosen << car->name();
            }
        }
        if (settingsList) {
            for (int k = 0; k < flags.size(); ++k) {
                // QList::value gives null past the end, so a missing entry or one that is not a
                // ListObject is skipped and keeps its state.
                if (auto* item = qobject_cast<ListObject*>(settingsList->value(k)))
                    item->setChecked(flags[k]);
            }
        }
    });
    // Each match overwrites the same two labels, so the last duplicate's name is the one left,
    // matching the row that stays checked.
    for (const QString& name : std::as_const(chosen)) {
        emit writeQml(QStringLiteral("carForeground"), QStringLiteral("text"), name);
        emit writeQml(QStringLiteral("carNumberForeground"), QStringLiteral("text"), int(number));
    }
    // On success the block's number goes with the code. An unmatched number gives CarUnknown and
    // sends the panel to its no-car state.
    emit pageProblem(noCars    ? PageProblem::NoCars
            : chosen.isEmpty() ? PageProblem::CarUnknown
                               : PageProblem::Fine,
        number);
    if (chosen.isEmpty())
        showNoCar();
    return true;
}

// No car to choose: the panel must not send the user to an empty list.
bool SettingsPanelModels::carListEmpty()
{
    bool empty = true;
    // A missing model counts as empty.
    gui.run([&] { empty = !carModel || carModel->rowCount() == 0; });
    return empty;
}

void SettingsPanelModels::showNoCar()
{
    gui.run([this] {
        // -1 leaves no row checked.
        if (carModel)
            carModel->setChecked(-1);
    });
    // defaultsWanted is marked blocking, so it is emitted only from another thread; on the GUI
    // thread only a warning is logged and the defaults are not requested.
    if (gui.isCurrent())
        qWarning("HidWrapper: settings defaults not requested from the GUI thread");
    else
        emit defaultsWanted();
    emit writeQml(
        QStringLiteral("carForeground"), QStringLiteral("text"), SessionTexts::chooseCar());
    emit writeQml(
        QStringLiteral("carNumberForeground"), QStringLiteral("text"), QStringLiteral(" "));
}

void SettingsPanelModels::choices(QList<bool>& flags, std::optional<quint16>& car)
{
    // flags is appended to, so the caller passes it empty. A missing list or item gives false for
    // that setting. car is left as passed when no row is checked or the model is gone.
    gui.run([&] {
        for (int k = 0; k < SettingsBlock::SettingsCount; ++k) {
            const auto* item
                = settingsList ? qobject_cast<ListObject*>(settingsList->value(k)) : nullptr;
            flags << (item && item->checked());
        }
        if (!carModel)
            return;
        for (int row = 0; row < carModel->rowCount(); ++row) {
            // The first checked row wins.
            if (carModel->getItem(row)->checked()) {
                car = carModel->getItem(row)->number();
                break;
            }
        }
    });
}

void SettingsPanelModels::applyEnabling()
{
    gui.run([this] {
        // Both models are needed. With no row checked, getChecked gives -1, which getItem turns
        // into row 0, or into null when the list is empty.
        if (!settingsList || !carModel)
            return;
        // No car checked: the rules follow the first car of the list.
        SettingsEnabling::apply(*settingsList, carModel->getItem(carModel->getChecked()));
    });
}

QString SettingsPanelModels::carName(quint16 number)
{
    QString name;
    gui.run([&] {
        if (!carModel)
            return;
        for (int row = 0; row < carModel->rowCount(); ++row) {
            // The first row with the number wins; nothing found leaves the name empty.
            if (carModel->getItem(row)->number() == number) {
                name = carModel->getItem(row)->name();
                break;
            }
        }
    });
    return name;
}

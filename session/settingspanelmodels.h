#pragma once

#include "cardata.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

class CarEntries;
class GuiThread;
class ListModel;

// The settings panel's models, kept by the bridge on the GUI thread: the car list with its items,
// and the 14 settings items. The controller fills them from a page read and takes the user's
// choices from them; every touch is carried out on the GUI thread.
class SettingsPanelModels : public QObject {
    Q_OBJECT
public:
    // What is wrong with a page shown, as the controller tells the screens.
    explicit SettingsPanelModels(GuiThread& gui);

    void setModels(QObjectList* settingsItems, ListModel* carModel);

    // A read of the car database begins: the cars of the last one go.
    void startCarList();
    // A group of cars read; taken over.
    void addCars(CarData* record);
    // The page's car checked and its settings ticked; false when the page's check failed and
    // the panel was left on its defaults.
    bool showPage(const quint8* block);
    // The user's choices: a flag per setting, and the car checked if any.
    void choices(QList<bool>& flags, std::optional<quint16>& car);
    // The settings items follow what the checked car can do.
    void applyEnabling();
    // The name the car list shows for a car; empty when the list lacks it.
    QString carName(quint16 number);

signals:
    void pageProblem(quint8 problem, int carNumber); // PageProblem::Code
    void writeQml(QString objectName, QString property, QVariant value);
    // Blocking: the bridge puts the settings items back to their defaults.
    void defaultsWanted();

private:
    bool carListEmpty();
    void showNoCar();

    GuiThread& gui;
    QObjectList* settingsList = nullptr;
    // Checked on the GUI thread only, where the models are deleted.
    QPointer<ListModel> carModel;
    // The car items of the last read and their group lists; lives on the GUI thread.
    QPointer<CarEntries> carEntries;
    QList<quint8> statusFunctionCodes;
    QList<quint8> controlFunctionCodes;
};

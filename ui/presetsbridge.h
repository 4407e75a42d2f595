#pragma once

#include "modulestate.h"
#include "presetplan.h"

#include <QObject>
#include <QObjectList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class ListModel;
class ListProxyModel;
class QWidget;

// The presets as the settings panel offers them (context property "presets"): listed, saved from
// the panel's choices, renamed, deleted, exported and imported, and applied by putting the
// preset's car and settings on the panel, whose ordinary save then writes and verifies them.
// Lives on the GUI thread beside the models it reads and fills.
class PresetsBridge : public QObject {
    Q_OBJECT
public:
    PresetsBridge(ListModel* cars, ListProxyModel* shownCars, QObjectList* settings,
        std::function<QString()> moduleIdentifier, QObject* parent = nullptr);

public slots:
    // One map per preset, by name: "name", "car" (number and name) and "summary".
    QVariantList rows();
    // The preset files the last rows() could not read (another account's, not a regular file)
    // or refused (damaged, too large), each with its reason, as one line for the panel; empty
    // when every file was taken.
    QString unreadable() const;
    // Asks a name (the chosen car's by default) and saves the panel's car and settings; false
    // when cancelled or refused (a box says why).
    bool saveFromPanel();
    bool renamePreset(QString name);
    bool deletePreset(QString name);
    bool exportPreset(QString name);
    bool importPreset();
    // Asks before applying: the module's page as last read ("now") against what it will hold
    // ("after"), the panel's unsaved choices apart, and whether a backup can be kept. The
    // preset's car as the panel's list shows it ("row", "name", "number", and "withoutBackup"
    // when the user agreed to write over an erased page), or an empty map when refused or
    // declined; the panel is then left as it is.
    QVariantMap prepare(QString name);
    // What the controller knows of the module at the end of a session: its page as read or
    // written last is what a preset's question starts from.
    void setModule(ModuleState state);
    // The settings of the preset last approved under this name on the panel's items: what the
    // question showed, even when the preset's file has been replaced since. Nothing otherwise.
    void fillSettings(QString name);

private:
    int sourceRowOf(quint16 carNumber) const;
    QList<bool> panelSettings() const;
    std::optional<quint16> panelCar() const;
    QString carNameOf(quint16 number) const;
    QString unsavedText(const PresetPlan& plan) const;
    PresetPlan planFor(const Preset& preset, const std::optional<CarOffer>& offer) const;
    QString askName(const QString& title, const QString& proposed) const;
    void tell(const QString& text) const;
    bool replaceAsked(const QString& name) const;

    ListModel* cars;
    ListProxyModel* shownCars;
    QObjectList* settings;
    std::function<QString()> moduleIdentifier;
    QString approvedName;
    std::optional<PresetPlan> approved;
    QString unreadableFiles;
    // The module's page as last read or written; empty before a read in this connection.
    QByteArray modulePage;
};

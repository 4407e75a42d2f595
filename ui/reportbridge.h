#pragma once

#include "installationreport.h"
#include "modulestate.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariantMap>

// The customer's installation report as the report panel makes it (context property "report"):
// the module as the controller last knew it, the job from the journal, and the technician's
// fields; written as PDF or printed. The technician's name and workshop, and the folder the last
// report went to, are kept for the next run.
class ReportBridge : public QObject {
    Q_OBJECT
    // A module is identified and the settings page read from it is whole: there is something to
    // report.
    Q_PROPERTY(bool ready READ ready NOTIFY s_moduleChanged)
    Q_PROPERTY(QString serial READ serial NOTIFY s_moduleChanged)

public:
    ReportBridge(const QString& programVersion, QObject* parent = nullptr);

    bool ready() const;
    QString serial() const;
    // The report as it would be written now, with the fields "technician", "workshop",
    // "vehicle" and "notes".
    InstallationReport report(const QVariantMap& fields) const;
    // report-<serial>-<date>.pdf; in the serial, anything but letters, digits, "_", "." and "-"
    // becomes "_", so it names no other folder.
    static QString defaultFileName(const QString& serial, const QDate& date);
    // Where the kept fields and folder are stored.
    static QString preferencesPath();

public slots:
    // What the controller knows of the module; an empty state once it has gone.
    void setModule(ModuleState state);
    // The kept "technician" and "workshop".
    QVariantMap rememberedFields() const;
    // Whether there is a printer to print on, asked anew each time.
    bool canPrint() const;
    // Asks where, then writes the PDF; the path written, or empty when cancelled or failed (a
    // box says why).
    QString savePdf(QVariantMap fields);
    // Sends the report to the default printer; the printer's name, or empty when it failed (a
    // box says why).
    QString printReport(QVariantMap fields);

signals:
    void s_moduleChanged();

private:
    bool refuseUnready() const;
    void remember(const QVariantMap& fields) const;
    QString chooseFile(const InstallationReport& filled) const;
    void tell(const QString& text, const QString& infText) const;

    ModuleState module;
    QString version;
};

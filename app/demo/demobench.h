#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class SimModule;

// The demo's bench: a working folder with firmware files and the help document, and simulated
// modules on the bus that the person trying the programmer can unplug, replug, double and break
// while it runs.
class DemoBench {
public:
    // Creates the working folder beside the program, fills it and makes it the working
    // directory, then plugs in the first module.
    void prepare();
    QString workspace() const;

    QString plugModule();
    QString unplugModule();
    QString plugSecondModule();
    QString unplugSecondModule();
    // Breaks the first module's next exchange: noanswer, header, crc, write, unplug, split or
    // delay (the last two take milliseconds).
    QString injectFault(const QString& kind, int milliseconds);
    QString status() const;
    // The first module's settings page erased, as on a module that never had one written.
    QString erasePage();
    // The first module's page changed as another program (the command line) would change it:
    // the next car of the database and every setting switched.
    QString changePage();
    // Paces the first module like a USB full-speed device (a firmware write then takes seconds).
    QString pace(bool on);
    static QStringList faultNames();

    // The module as the demo ships it: car database with duplicates and comments, a valid
    // settings page choosing a car of that database, the default identity.
    static std::shared_ptr<SimModule> makeModule(const QString& usbSerial);
    static QList<QByteArray> carDatabase();
    static quint16 chosenCar();

private:
    static void writeFirmwareFiles(const QString& folder);
    static void placeHelpDocument(const QString& folder);

    QString folder;
    std::shared_ptr<SimModule> first;
    std::shared_ptr<SimModule> second;
};

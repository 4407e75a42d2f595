/*
 * Sends the installation report to a printer through ReportPage, which also paints the PDF, when
 * the program is built with print support; otherwise both functions answer that there is no
 * printer. Failures come back as translated text in `error`.
 */
#include "reportprinter.h"

#include "installationreport.h"
#include "reporthtml.h"
#include "reportpage.h"

#include <QCoreApplication>

#ifdef TARSVIND_HAVE_PRINTING
#include <QPrinter>
#include <QPrinterInfo>
#endif

namespace {

// Every message here is looked up under the "ReportPrinter" translation context.
QString tr(const char* source) { return QCoreApplication::translate("ReportPrinter", source); }

} // namespace

#ifdef TARSVIND_HAVE_PRINTING

bool ReportPrinter::available() { return !QPrinterInfo::availablePrinters().isEmpty(); }

bool ReportPrinter::print(const InstallationReport& report, QString* printer, QString* error)
{
    // A null default means the system names no default printer; the first printer listed is then
    // taken, so a system with printers but no default still prints.
    QPrinterInfo target = QPrinterInfo::defaultPrinter();
    if (target.isNull()) {
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (printers.isEmpty()) {
            *error = tr("в системе нет ни одного принтера");
            return false;
        }
        target = printers.first();
    }
    *printer = target.printerName();
    // The name is given back before the device is made, so every failure below still names the
    // printer tried.
    QPrinter device(target, QPrinter::HighResolution);
    device.setDocName(ReportHtml::title());
    device.setCreator(QCoreApplication::applicationName());
    if (!device.isValid()) {
        *error = tr("принтер недоступен");
        return false;
    }
    // A page painted without complaint is not enough: a printer left in the Error state counts as
    // a refused job too.
    if (!ReportPage::paint(report, device) || device.printerState() == QPrinter::Error) {
        *error = tr("принтер не принял задание");
        return false;
    }
    return true;
}

#else

bool ReportPrinter::available() { return false; }

bool ReportPrinter::print(const InstallationReport&, QString* printer, QString* error)
{
    // The name is emptied so that it names no printer.
    printer->clear();
    *error = tr("программа собрана без поддержки печати");
    return false;
}

#endif

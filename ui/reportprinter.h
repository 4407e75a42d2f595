#pragma once

#include <QString>

struct InstallationReport;

// The installation report on paper, the same sheet as the PDF, sent to the system's default
// printer. A program built without Qt's print support has no printer.
class ReportPrinter {
public:
    // Whether the system knows a printer to send the report to.
    static bool available();
    // Sends the report to the default printer (the first one where none is the default);
    // false with the reason in `error` when it was not accepted, and then the name of the
    // printer in `printer` when one was tried.
    static bool print(const InstallationReport& report, QString* printer, QString* error);
};

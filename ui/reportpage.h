#pragma once

struct InstallationReport;
class QPagedPaintDevice;

// The installation report laid out on one sheet of paper: the HTML page the command line writes,
// set in the programmer's typeface on A4 with 15 mm margins, and made smaller as a whole when it
// would not fit, so the customer is never handed half a report. The PDF file and the printer get
// the very same sheet.
class ReportPage {
public:
    // Paints the report as the device's one page; false when the device could not be painted on
    // (a printer that refused the job, say).
    static bool paint(const InstallationReport& report, QPagedPaintDevice& device);
};

#pragma once

#include "installationreport.h"

#include <QString>

// The report as one HTML page, in the language installed now. Kept to the HTML that Qt's own
// rich-text engine lays out, so the programmer prints and writes the very same page as PDF.
class ReportHtml {
public:
    static QString render(const InstallationReport& report);
    static QString title();
};

#pragma once

#include <QString>

struct InstallationReport;

// The installation report as a one-page PDF file. The file is whole on the disk before it is
// said to be written: a full disk or a folder that takes no files leaves nothing under the name
// chosen (an older file of that name stays as it was).
class ReportPdf {
public:
    // False when the file could not be written, with the file or folder concerned and the
    // reason in `error`.
    static bool write(const InstallationReport& report, const QString& path, QString* error);
};

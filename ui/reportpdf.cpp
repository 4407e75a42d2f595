#include "reportpdf.h"

#include "durablefile.h"
#include "installationreport.h"
#include "reporthtml.h"
#include "reportpage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPdfWriter>

namespace {

// The resolution the user guide is laid out in.
constexpr int pdfResolution = 300;

// The whole file in memory, or nothing when the page could not be painted.
QByteArray render(const InstallationReport& report)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(pdfResolution);
        writer.setTitle(ReportHtml::title());
        writer.setCreator(
            QCoreApplication::translate("ReportPdf", "Программатор Tarsvind CAN Телематика %1")
                .arg(report.programVersion));
        if (!ReportPage::paint(report, writer))
            return QByteArray();
    } // the writer finishes the file as it goes
    return bytes;
}

} // namespace

bool ReportPdf::write(const InstallationReport& report, const QString& path, QString* error)
{
    const QByteArray pdf = render(report);
    if (pdf.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(
                path, QCoreApplication::translate("ReportPdf", "страница отчёта не размечена"));
        return false;
    }
    return DurableFile::write(path, pdf, error);
}

#include "clioutput.h"

#include <QJsonDocument>

#include <cstdio>

namespace {

void write(FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

QByteArray withNewline(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (!bytes.endsWith('\n'))
        bytes.append('\n');
    return bytes;
}

} // namespace

CliOutput::CliOutput(bool json)
    : asJson(json)
{
}

void CliOutput::result(const QJsonObject& document, const QString& text) const
{
    if (asJson)
        write(stdout, QJsonDocument(document).toJson(QJsonDocument::Indented));
    else if (!text.isEmpty())
        write(stdout, withNewline(text));
}

void CliOutput::line(const QString& text) const { write(stdout, withNewline(text)); }

void CliOutput::message(const QString& text) { write(stderr, withNewline(text)); }

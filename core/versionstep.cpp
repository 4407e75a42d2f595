/*
 * Decides whether writing a file moves the module to a newer, the same or an older firmware, and
 * words the programmer's question and the command line's refusal for the Same and Older cases.
 * of() gives the Kind from the two versions; headline, question and refusal take that Kind and
 * choose between two texts, one for Same and one for every other Kind.
 */
#include "versionstep.h"

#include <QCoreApplication>

#include <optional>

VersionStep::Kind VersionStep::of(const QString& moduleVersion, const FirmwareVersion& fileVersion)
{
    const std::optional<FirmwareVersion> module = FirmwareVersion::fromText(moduleVersion);
    if (!module)
        return Kind::Unknown;
    // A module without firmware counts as Newer before any comparison is made, so it never yields
    // Same. Otherwise a module version below the file's also gives Newer, an equal one Same, and a
    // higher one Older.
    if (module->none() || *module < fileVersion)
        return Kind::Newer;
    return *module == fileVersion ? Kind::Same : Kind::Older;
}

QString VersionStep::headline(Kind kind)
{
    return kind == Kind::Same
        ? QCoreApplication::translate("VersionStep", "Та же версия прошивки")
        : QCoreApplication::translate("VersionStep", "Прошивка старше прошивки модуля");
}

QString VersionStep::question(Kind kind, const QString& moduleVersion, const QString& fileVersion)
{
    if (kind == Kind::Same)
        return QCoreApplication::translate(
            "VersionStep", "Модуль уже работает на прошивке %1. Записать ее еще раз?")
            .arg(moduleVersion);
    return QCoreApplication::translate("VersionStep",
        "В файле прошивка %1, старше той, на которой работает модуль (%2). Записать более "
        "старую прошивку?")
        .arg(fileVersion, moduleVersion);
}

QString VersionStep::refusal(Kind kind, const QString& moduleVersion, const QString& fileVersion)
{
    if (kind == Kind::Same)
        return QCoreApplication::translate("VersionStep",
            "Модуль уже работает на прошивке %1: файл не записан. Записать ее еще раз: --force.")
            .arg(moduleVersion);
    return QCoreApplication::translate("VersionStep",
        "В файле прошивка %1, старше прошивки модуля %2: файл не записан. Записать более "
        "старую прошивку: --allow-older.")
        .arg(fileVersion, moduleVersion);
}

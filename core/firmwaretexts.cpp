/*
 * Builds the translated messages around a firmware write. One warns that a file without a car
 * database leaves the module's database empty, and others report a version the module gives after
 * the write that differs from the file's. Others describe a write that was cut off and offer to
 * write the same file again. recoveryText() assembles its report from a FirmwareRecovery and its
 * journal entry, adding each line only when it has something to say. signerText() turns the
 * journal's signer field into words.
 */
#include "firmwaretexts.h"

#include "sessiontexts.h"

#include <QCoreApplication>

QString FirmwareTexts::noCarDatabaseTitle()
{
    return QCoreApplication::translate(
        "FirmwareTexts", "База автомобилей модуля будет стёрта и не заменена");
}

QString FirmwareTexts::noCarDatabaseExplanation(const QString& fileName)
{
    return QCoreApplication::translate("FirmwareTexts",
        "Перед записью прошивки модуль стирает внешнюю память, где хранится его база "
        "автомобилей. В файле %1 базы автомобилей нет: после записи база в модуле будет "
        "пустой, пока ее не запишут снова.")
        .arg(fileName);
}

QString FirmwareTexts::noCarDatabaseText(const QString& fileName)
{
    // The explanation and then the question on a line of its own; the title is a separate text.
    return noCarDatabaseExplanation(fileName) + QLatin1Char('\n')
        + QCoreApplication::translate("FirmwareTexts", "Записать прошивку без базы автомобилей?");
}

QString FirmwareTexts::versionMismatchTitle()
{
    return QCoreApplication::translate(
        "FirmwareTexts", "Модуль сообщает не ту версию прошивки, что записана");
}

QString FirmwareTexts::versionMismatchText(const QString& fileVersion, const QString& moduleVersion)
{
    // arg(fileVersion, moduleVersion) puts the file's version in %1 and the version the module
    // reported in %2.
    return QCoreApplication::translate("FirmwareTexts",
        "В файле прошивка %1, а модуль после записи сообщает версию %2: новая прошивка в нем "
        "не работает. Отключите и снова подключите модуль; если версия не изменится, запишите "
        "прошивку еще раз или выберите другой файл.")
        .arg(fileVersion, moduleVersion);
}

QString FirmwareTexts::versionNotConfirmedText()
{
    // For a write after which the module gave no answer, so there is no version to compare.
    return QCoreApplication::translate(
        "FirmwareTexts", "Модуль не ответил после записи: его версия прошивки не проверена.");
}

QString FirmwareTexts::recoveryTitle()
{
    return QCoreApplication::translate("FirmwareTexts", "Запись прошивки в модуль не закончена");
}

QString FirmwareTexts::progressText(const JournalEntry& write)
{
    // With no total, or a total of zero, the text is empty; this avoids a division by zero, and
    // recoveryText() then leaves out the progress line.
    if (!write.blocksTotal || *write.blocksTotal == 0)
        return QString();
    const quint32 written = write.blocksWritten.value_or(0);
    // Computed in 64 bits so that written × 100 cannot overflow quint32, and rounded down: 1234 of
    // 5000 blocks gives 123400 / 5000 = 24 %.
    const quint32 percent = quint32(quint64(written) * 100 / *write.blocksTotal);
    // A killed program left only its progress lines: the module may have taken some blocks
    // more than the last one counted.
    if (write.stage == JournalEntry::Stage::Interrupted)
        return QCoreApplication::translate(
            "FirmwareTexts", "записано не меньше %1 из %2 блоков (%3 %)")
            .arg(written)
            .arg(*write.blocksTotal)
            .arg(percent);
    // Any stage other than Interrupted states the count without the "at least".
    return QCoreApplication::translate("FirmwareTexts", "записано %1 из %2 блоков (%3 %)")
        .arg(written)
        .arg(*write.blocksTotal)
        .arg(percent);
}

QString FirmwareTexts::recoveryText(const FirmwareRecovery& recovery, const QString& time)
{
    const JournalEntry& write = recovery.write;
    // ended() means the journal closed the write as failed; otherwise it began and never ended.
    const QString how = recovery.ended()
        ? QCoreApplication::translate("FirmwareTexts", "оборвалась: модуль перестал отвечать")
        : QCoreApplication::translate(
            "FirmwareTexts", "не закончилась: программа закрылась или компьютер выключился");
    QString text = QCoreApplication::translate("FirmwareTexts", "Запись прошивки, начатая %1, %2.")
                       .arg(time, how);
    QString file = write.firmwareFile;
    // The file line is dropped only when both the recorded name and the version are empty; the
    // version comes from the journal first, then from the library's file.
    if (!recovery.version().isEmpty())
        file
            += QCoreApplication::translate("FirmwareTexts", " (версия %1)").arg(recovery.version());
    if (!file.isEmpty())
        text += QLatin1Char('\n')
            + QCoreApplication::translate("FirmwareTexts", "Файл: %1.").arg(file);
    const QString progress = progressText(write);
    if (!progress.isEmpty())
        text += QLatin1Char('\n')
            + QCoreApplication::translate("FirmwareTexts", "До обрыва %1.").arg(progress);
    text += QLatin1Char('\n')
        + QCoreApplication::translate("FirmwareTexts",
            "Модуль может не работать, пока прошивка не будет записана полностью.");
    // Appears only when the journal recorded a settings backup, which SessionTexts shows as a
    // path.
    if (!write.backupPath.isEmpty())
        text += QLatin1Char('\n')
            + QCoreApplication::translate(
                "FirmwareTexts", "Резервная копия настроек, сделанная перед записью: %1")
                  .arg(SessionTexts::backupText(write.backupPath, SessionTexts::BackupFile::Path));
    return text;
}

QString FirmwareTexts::recoveryQuestion()
{
    return QCoreApplication::translate("FirmwareTexts", "Записать этот файл снова?");
}

QString FirmwareTexts::recoveryFileMissing(const QString& fileName, const QString& sha256)
{
    // With a recorded SHA-256 the message says that a file of other content will not be written.
    // Without one, only the name is given, as for journal lines that name no content.
    if (!sha256.isEmpty())
        return QCoreApplication::translate("FirmwareTexts",
            "Файла %1 с содержимым этой записи (SHA-256 %2) нет в библиотеке прошивок; файл с "
            "другим содержимым записан не будет. Выберите этот файл кнопкой «Выбор файла "
            "прошивки» и запишите снова.")
            .arg(fileName, sha256);
    return QCoreApplication::translate("FirmwareTexts",
        "Файла %1 нет в библиотеке прошивок: выберите его кнопкой «Выбор файла прошивки» и "
        "запишите снова.")
        .arg(fileName);
}

QString FirmwareTexts::recoverySignerLost(const QString& fileName, const QString& keyId)
{
    return QCoreApplication::translate("FirmwareTexts",
        "Файл %1 этой записи есть в библиотеке прошивок, но он больше не подписан ключом %2, "
        "которым была подписана прерванная запись: он записан не будет. Выберите подписанный "
        "файл кнопкой «Выбор файла прошивки».")
        .arg(fileName, keyId);
}

QString FirmwareTexts::unsignedNote()
{
    return QCoreApplication::translate("FirmwareTexts",
        "Файл не подписан: нельзя проверить, что его выпустил поставщик или одобрил ваш отдел "
        "качества.");
}

QString FirmwareTexts::signerText(const QString& journalSigner)
{
    // The journal's signer is empty, "unsigned", "unverified" or a key id, and each has its own
    // words; empty gives no text at all.
    if (journalSigner.isEmpty())
        return QString();
    if (journalSigner == QLatin1String("unsigned"))
        return QCoreApplication::translate("FirmwareTexts", "без подписи");
    // Written with signatures off: a signature was there and did not hold.
    if (journalSigner == QLatin1String("unverified"))
        return QCoreApplication::translate("FirmwareTexts", "подпись не проверена");
    return QCoreApplication::translate("FirmwareTexts", "подпись ключом %1").arg(journalSigner);
}

QString FirmwareTexts::recoveryCommand()
{
    return QCoreApplication::translate(
        "FirmwareTexts", "Записать этот файл снова: tarsvind-cli flash --resume");
}

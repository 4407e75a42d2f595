/*
 * Checks the fixed texts SessionTexts gives for device command codes and session error codes, and
 * how failure joins the two. Each data row pairs a code with the exact string expected, so any
 * change to a text has to be made in both places.
 */
#include "sessiontexts.h"

#include <QTest>

class tst_SessionTexts : public QObject {
    Q_OBJECT
private slots:
    void cmdName_data();
    void cmdName();
    void errorName_data();
    void errorName();
    void failure();
};

void tst_SessionTexts::cmdName_data()
{
    // Codes are kept as int in the table and narrowed to quint8 only when the call is made.
    QTest::addColumn<int>("cmd");
    QTest::addColumn<QString>("text");
    QTest::newRow("B1") << 0xB1 << QStringLiteral("Опрос устройства");
    QTest::newRow("B2") << 0xB2 << QStringLiteral("Начало записи");
    QTest::newRow("B3") << 0xB3 << QStringLiteral("Запись данных");
    QTest::newRow("B4") << 0xB4 << QStringLiteral("Конец записи");
    // 0xB5 lies inside the named range, yet it gets the same text as unknown codes.
    QTest::newRow("B5") << 0xB5 << QStringLiteral("Неизвестная команда");
    QTest::newRow("B6") << 0xB6 << QStringLiteral("Стирание памяти");
    QTest::newRow("B7") << 0xB7 << QStringLiteral("Чтение данных");
    QTest::newRow("0") << 0x00 << QStringLiteral("Неизвестная команда");
    // A code outside 0xB1 to 0xB7, such as 0x06, falls back to the unknown-command text.
    QTest::newRow("completion code") << 0x06 << QStringLiteral("Неизвестная команда");
}

void tst_SessionTexts::cmdName()
{
    QFETCH(int, cmd);
    QFETCH(QString, text);
    QCOMPARE(SessionTexts::cmdName(quint8(cmd)), text);
}

void tst_SessionTexts::errorName_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("-3") << -3 << QStringLiteral("ожидание ответа от устройства");
    QTest::newRow("-4") << -4 << QStringLiteral("ошибка чтения");
    QTest::newRow("-5") << -5 << QStringLiteral("устройство не выполнило команду");
    QTest::newRow("-6") << -6 << QStringLiteral("контрольная сумма не совпадает");
    QTest::newRow("-7") << -7 << QStringLiteral("ошибка записи");
    QTest::newRow("-9") << -9 << QStringLiteral("устройство не отвечает");
    QTest::newRow("-11") << -11 << QStringLiteral("нет связи с устройством");
    QTest::newRow("-12") << -12 << QStringLiteral("ошибка открытия сессии");
    QTest::newRow("-14") << -14 << QStringLiteral("приложение закрыто некорректно");
    QTest::newRow("-15") << -15 << QStringLiteral("невозможно открыть файл");
    QTest::newRow("-100") << -100 << QStringLiteral("внутренняя ошибка приложения");
    // The gaps between the named negative codes, zero, and positive values all fall back to one
    // generic text; addRow names each row after its code.
    for (int unknown : { 0, -1, -2, -8, -10, -13, 1, 100 })
        QTest::addRow("%d", unknown) << unknown << QStringLiteral("неизвестная ошибка");
}

void tst_SessionTexts::errorName()
{
    QFETCH(int, error);
    QFETCH(QString, text);
    QCOMPARE(SessionTexts::errorName(error), text);
}

void tst_SessionTexts::failure()
{
    // failure puts the command name, then a space, a colon and a newline, then the error name, so
    // 0xB1 with -6 yields the two texts joined by " :\n".
    QCOMPARE(SessionTexts::failure(0xB1, -6),
        QStringLiteral("Опрос устройства :\nконтрольная сумма не совпадает"));
    QCOMPARE(SessionTexts::failure(0xB1, -12),
        QStringLiteral("Опрос устройства :\nошибка открытия сессии"));
}

QTEST_APPLESS_MAIN(tst_SessionTexts)
#include "tst_sessiontexts.moc"

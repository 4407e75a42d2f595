/*
 * Checks ControllerBoxes::answerVerb against one row per question title. Each title is taken from
 * the class that writes it, so a reworded title must still map to the same verb. Titles asked
 * before a write expect "Записать", the cut-write recovery expects "Записать снова", and restore
 * questions expect "Восстановить". Any other title, here the damaged-file one, expects an empty
 * verb.
 */
#include "backuprecord.h"
#include "controllerboxes.h"
#include "firmwaretexts.h"
#include "restoredifference.h"
#include "restoreplan.h"
#include "sessiontexts.h"
#include "versionstep.h"

#include <QTest>

// A question before a write answers with the verb of what OK does there; any other question
// keeps its plain OK.
class tst_ControllerBoxes : public QObject {
    Q_OBJECT
private slots:
    void theAnswerSaysWhatItDoes_data();
    void theAnswerSaysWhatItDoes();
};

void tst_ControllerBoxes::theAnswerSaysWhatItDoes_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("verb");
    // RestoreDifference::question needs a backup, so one with a fixed UTC time is built for its
    // row.
    BackupRecord backup;
    backup.time = QDateTime(QDate(2026, 12, 14), QTime(4, 31, 3), Qt::UTC);
    QTest::newRow("no backup") << SessionTexts::noBackupTitle() << "Записать";
    QTest::newRow("page changed") << SessionTexts::pageChangedTitle() << "Записать";
    QTest::newRow("no car database") << FirmwareTexts::noCarDatabaseTitle() << "Записать";
    QTest::newRow("older firmware")
        << VersionStep::headline(VersionStep::Kind::Older) << "Записать";
    QTest::newRow("cut write again") << FirmwareTexts::recoveryTitle() << "Записать снова";
    QTest::newRow("restore offered") << SessionTexts::offerRestoreTitle() << "Восстановить";
    QTest::newRow("restore of a backup") << RestoreDifference::question(backup) << "Восстановить";
    QTest::newRow("other serial") << RestorePlan::otherSerialText() << "Восстановить";
    // An empty expected verb means this question keeps its plain OK.
    QTest::newRow("damaged file") << SessionTexts::badCrcTitle() << "";
}

void tst_ControllerBoxes::theAnswerSaysWhatItDoes()
{
    QFETCH(QString, question);
    QFETCH(QString, verb);
    QCOMPARE(ControllerBoxes::answerVerb(question), verb);
}

QTEST_MAIN(tst_ControllerBoxes)
#include "tst_controllerboxes.moc"

#include "includegraph.h"

#include <QTest>

// No two classes of the command line include each other, however far round: each folder's files
// stand on the ones below them.
class tst_IncludeLoops : public QObject {
    Q_OBJECT
private slots:
    void loopsAreFound_data();
    void loopsAreFound();
    void commandLineHasNone();
};

void tst_IncludeLoops::loopsAreFound_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("loops");
    // a.cpp includes b.h, b.cpp includes a.h: a loop though neither header includes the other.
    QTest::newRow("through the sources") << "loop" << QStringList { "a -> b -> a" };
    // The same across a subfolder, and a header that includes only what is below it.
    QTest::newRow("across a subfolder") << "sub" << QStringList { "line/job -> top -> line/job" };
}

void tst_IncludeLoops::loopsAreFound()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, loops);
    const IncludeGraph graph(QStringLiteral(FIXTURES "/") + folder);
    QVERIFY(graph.nodeCount() > 1);
    QCOMPARE(graph.loops(), loops);
}

void tst_IncludeLoops::commandLineHasNone()
{
    const IncludeGraph graph(QStringLiteral(CLI_DIR));
    QVERIFY(graph.nodeCount() > 40);
    QVERIFY2(graph.loops().isEmpty(), qPrintable(graph.loops().join("\n")));
}

QTEST_GUILESS_MAIN(tst_IncludeLoops)
#include "tst_includeloops.moc"

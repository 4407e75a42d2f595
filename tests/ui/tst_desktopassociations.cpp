/*
 * Checks DesktopAssociations::hasHandlerFor("application/pdf") against desktop entries and a
 * mimeapps.list written into a fresh temporary home for each row. Before each row, init points the
 * XDG data and configuration variables at that home, so the lookup sees only what the row writes.
 * handlerFound then writes the row's files through write and asks about the PDF type. The rows
 * cover entries that do or don't declare the type, hidden entries, and defaults and added or
 * removed associations in mimeapps.list.
 */
#include "desktopassociations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The desktop's registry of applications, laid out in a temporary folder that stands for the
// user's data and configuration folders (the system's are hidden from the test).
class TestDesktopAssociations : public QObject {
    Q_OBJECT

private slots:
    void init();
    void handlerFound_data();
    void handlerFound();

private:
    void write(const QString& relativePath, const QByteArray& text);
    std::unique_ptr<QTemporaryDir> home;
};

void TestDesktopAssociations::init()
{
    // init runs before every data row, so each row starts with an empty home and no files left
    // from the row before.
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
    qputenv("XDG_DATA_HOME", home->filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", home->filePath("config").toUtf8());
    // The system folder lists name a folder that is never created, so no application installed on
    // the machine can answer.
    qputenv("XDG_DATA_DIRS", home->filePath("none").toUtf8());
    qputenv("XDG_CONFIG_DIRS", home->filePath("none").toUtf8());
}

void TestDesktopAssociations::write(const QString& relativePath, const QByteArray& text)
{
    const QString path = home->filePath(relativePath);
    // Parent folders such as data/applications/org are made first, because QFile does not create
    // them.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(text) == text.size());
}

void TestDesktopAssociations::handlerFound_data()
{
    QTest::addColumn<QStringList>("files"); // path, then its text, pairwise
    QTest::addColumn<bool>("found");

    const QString viewer = "data/applications/viewer.desktop";
    const QString nested = "data/applications/org/viewer.desktop";
    const QString mimeapps = "config/mimeapps.list";
    const QString declaresPdf = "[Desktop Entry]\nType=Application\nName=V\nExec=v %f\n"
                                "MimeType=image/png;application/pdf;\n";
    const QString declaresText = "[Desktop Entry]\nType=Application\nName=V\nExec=v %f\n"
                                 "MimeType=text/plain;\n";
    const QString plainEntry = "[Desktop Entry]\nType=Application\nName=V\nExec=v %f\n";

    QTest::newRow("nothing installed") << QStringList {} << false;
    QTest::newRow("an entry for other types") << QStringList { viewer, declaresText } << false;
    QTest::newRow("an entry declaring the type") << QStringList { viewer, declaresPdf } << true;
    QTest::newRow("a hidden entry declaring it")
        << QStringList { viewer, declaresPdf + "Hidden=true\n" } << false;
    QTest::newRow("the mime type only in another key")
        << QStringList { viewer, plainEntry + "X-Types=application/pdf;\n" } << false;
    QTest::newRow("default named in mimeapps.list") << QStringList { viewer, plainEntry, mimeapps,
        "[Default Applications]\napplication/pdf=viewer.desktop\n" }
                                                    << true;
    // A file in a sub-folder of applications gets an id joined by a dash, so org/viewer.desktop is
    // named org-viewer.desktop.
    QTest::newRow("default in a sub-folder, id with a dash") << QStringList { nested, plainEntry,
        mimeapps, "[Default Applications]\napplication/pdf=org-viewer.desktop\n" }
                                                             << true;
    QTest::newRow("default naming an application not installed")
        << QStringList { mimeapps, "[Default Applications]\napplication/pdf=gone.desktop\n" }
        << false;
    QTest::newRow("added association") << QStringList { viewer, plainEntry, mimeapps,
        "[Added Associations]\napplication/pdf=viewer.desktop;\n" }
                                       << true;
    // The entry still declares the type, yet the user's removal must win over it.
    QTest::newRow("the only entry removed by the user") << QStringList { viewer, declaresPdf,
        mimeapps, "[Removed Associations]\napplication/pdf=viewer.desktop;\n" }
                                                        << false;
}

void TestDesktopAssociations::handlerFound()
{
    QFETCH(QStringList, files);
    QFETCH(bool, found);
    // Walks the list two items at a time, as a path and then its text; an odd last item would be
    // skipped.
    for (int i = 0; i + 1 < files.size(); i += 2)
        write(files[i], files[i + 1].toUtf8());
    QCOMPARE(DesktopAssociations::hasHandlerFor(QStringLiteral("application/pdf")), found);
}

QTEST_GUILESS_MAIN(TestDesktopAssociations)
#include "tst_desktopassociations.moc"

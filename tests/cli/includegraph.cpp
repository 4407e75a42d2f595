/*
 * Builds the graph of quoted includes among the .h and .cpp files under a root and reports its
 * loops. A header and a source with the same path and base name form one node. The constructor
 * registers every file as a node, maps each header's file name to its node, then scans every file
 * for #include "..." lines. loops walks the graph depth-first from each node in sorted order, and
 * a node met again on the current path closes a loop.
 */
#include "includegraph.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// A node is a file's path below the root without its extension: foo.h and foo.cpp are one.
QString nodeOf(const QString& root, const QString& path)
{
    // With root "/src" and path "/src/net/foo.cpp", the folder is "/src/net", then "/net", then
    // "net", giving node "net/foo".
    const QString relative = QFileInfo(path).dir().path().mid(root.size());
    const QString folder = relative.startsWith('/') ? relative.mid(1) : relative;
    const QString base = QFileInfo(path).completeBaseName();
    return folder.isEmpty() ? base : folder + '/' + base;
}

} // namespace

IncludeGraph::IncludeGraph(const QString& root)
{
    QHash<QString, QString> nodeOfHeader; // file name as included: its node
    QStringList files;
    QDirIterator it(root, { "*.h", "*.cpp" }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    for (const QString& file : std::as_const(files)) {
        // Every file gets an entry even without includes, so loops starts a walk from it too.
        edges[nodeOf(root, file)];
        if (file.endsWith(".h"))
            nodeOfHeader.insert(QFileInfo(file).fileName(), nodeOf(root, file));
    }
    static const QRegularExpression include(
        QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""), QRegularExpression::MultilineOption);
    for (const QString& file : std::as_const(files)) {
        QFile source(file);
        if (!source.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(source.readAll());
        const QString from = nodeOf(root, file);
        auto match = include.globalMatch(text);
        while (match.hasNext()) {
            // Only the included file name counts, so "net/foo.h" and "foo.h" reach the same node;
            // names of headers not under the root match nothing and are ignored.
            const QString header = QFileInfo(match.next().captured(1)).fileName();
            const auto to = nodeOfHeader.constFind(header);
            // Drops edges from a node to itself, as when foo.cpp includes foo.h.
            if (to != nodeOfHeader.constEnd() && *to != from)
                edges[from].insert(*to);
        }
    }
}

void IncludeGraph::visit(
    const QString& node, QStringList& path, QSet<QString>& done, QStringList& found) const
{
    const int at = path.indexOf(node);
    if (at >= 0) {
        // With path a, b, c and node b met again, the loop is reported as "b -> c -> b".
        found << (path.mid(at) << node).join(" -> ");
        return;
    }
    // A done node has been fully walked already, so each node is expanded at most once.
    if (done.contains(node))
        return;
    path << node;
    QStringList next(edges.value(node).cbegin(), edges.value(node).cend());
    // Sorting makes the order of walks, and so of reported loops, the same on every run.
    next.sort();
    for (const QString& to : std::as_const(next))
        visit(to, path, done, found);
    path.removeLast();
    done.insert(node);
}

QStringList IncludeGraph::loops() const
{
    QStringList nodes = edges.keys();
    nodes.sort();
    QSet<QString> done;
    QStringList found;
    for (const QString& node : std::as_const(nodes)) {
        QStringList path;
        visit(node, path, done, found);
    }
    return found;
}

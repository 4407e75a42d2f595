#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The quoted #includes between the files of one folder and its subfolders, with a header and
// its source as one node (what a class is): a loop between nodes is two classes that each need
// the other.
class IncludeGraph {
public:
    explicit IncludeGraph(const QString& root);

    // Every loop found, each as its nodes in order ("a -> b -> a"); empty when there is none.
    QStringList loops() const;
    int nodeCount() const { return int(edges.size()); }

private:
    void visit(
        const QString& node, QStringList& path, QSet<QString>& done, QStringList& found) const;

    QHash<QString, QSet<QString>> edges; // node: the nodes it includes
};

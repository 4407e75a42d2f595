#pragma once

#include "feedreport.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QThread;

// The programmer's reading of the firmware feed: once when it has shown its window, then once a
// day while it runs, each time on a thread of its own so the screens never wait for a server.
// A reading due while a module is being written waits until the write is over. Exposes when the
// feed was last read, for the screens.
class FeedScheduler : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString readText READ readText NOTIFY s_readChanged)
public:
    // `busy` says whether a module is being written now (asked on this object's thread).
    explicit FeedScheduler(std::function<bool()> busy, QObject* parent = nullptr);
    // A reading under way is stopped (its partial file kept) and waited for.
    ~FeedScheduler() override;

    static constexpr int PeriodMs = 24 * 60 * 60 * 1000;
    static constexpr int BusyRetryMs = 60 * 1000;

    // "Лента прошивок прочитана: <date time>", or that it has not been yet; empty when no feed is
    // configured.
    QString readText() const;
    bool reading() const { return thread != nullptr; }

public slots:
    // The first reading now, then one a day.
    void start();
    // A reading now, unless one is under way or a module is being written (then a minute later).
    void readNow();

signals:
    void s_readChanged();
    // A reading ended; `brought` files are new in the library.
    void s_read(int brought);

private:
    void ended(const FeedReport& report);

    std::function<bool()> busy;
    QTimer daily;
    QThread* thread = nullptr;
    bool configured = false;
    QDateTime lastFetched;
};

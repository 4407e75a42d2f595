#pragma once

#include "simfault.h"
#include "simrequest.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

// A simulated telematics module: answers the host's HID reports as the real module does, keeps
// its memory areas, logs every request and shows faults on request. Thread-safe: tests drive it
// from one thread while the program under test talks to it from others.
class SimModule {
public:
    using Clock = std::chrono::steady_clock;

    SimModule();

    // USB identity as the bus enumerates it.
    quint16 vendorId = 0x0483;
    quint16 productId = 0x0001;
    QString usbSerial;
    // The node the bus reports for the module; "sim:N" (its place on the bus) when empty.
    QByteArray devicePath;

    // Memory. The outer flash is 2 MB mirrored above 0x200000, or 4 MB.
    void setOuterFlashSize(quint32 size);
    quint32 outerFlashSize() const;
    void writeOuterFlash(quint32 address, const QByteArray& bytes);
    QByteArray readOuterFlash(quint32 address, quint32 length) const;
    void setSettingsPage(const QByteArray& page);
    QByteArray settingsPage() const;
    void setInfoRecord(const QByteArray& record45);
    QByteArray infoRecord() const;
    QByteArray area(quint8 code) const; // a firmware area as written so far
    void setAreaRejected(quint8 code, bool rejected);
    int eraseCount() const;

    // Faults and timing.
    void injectFault(int exchange, SimFault fault, int param = 0);
    void clearFaults();
    void setPaced(bool paced); // one report per 1 ms frame in each direction
    void setOpenDenied(bool denied);
    bool openDenied() const;

    // Queues raw answer bytes as input reports, available at once, whatever was asked.
    void pushAnswer(const QByteArray& bytes);

    // Traffic.
    QList<SimRequest> requests() const;
    QList<QByteArray> writtenReports() const;
    void clearLog();
    int exchangeCount() const;
    int answerReportCount() const; // input reports queued since the log was cleared

    // Plugging, normally through SimBus.
    void setPlugged(bool plugged);
    bool isPlugged() const;

    // The hidapi side, used by the stand-in library.
    int hostWrite(const unsigned char* data, size_t length);
    int hostRead(unsigned char* data, size_t length, int timeoutMs);

private:
    struct Fault {
        SimFault kind = SimFault::None;
        int param = 0;
    };
    struct PendingReport {
        Clock::time_point availableAt;
        QByteArray bytes;
    };

    void takeRequest(std::unique_lock<std::mutex>& lock);
    QByteArray answerFor(const SimRequest& request, const QByteArray& raw);
    QByteArray answerRead(const SimRequest& request, const QByteArray& raw);
    QByteArray answerBlock(const SimRequest& request, const QByteArray& raw);
    QByteArray readOpenArea(quint32 address, quint32 length) const;
    void writeOpenArea(quint32 address, const QByteArray& bytes);
    void queueAnswer(QByteArray answer, const Fault& fault);
    Fault faultAt(int exchange) const;
    int nextExchange() const;
    void waitForFrame(Clock::time_point& nextFrame);

    const Clock::time_point frameGrid;
    mutable std::mutex mutex;
    std::condition_variable answerReady;
    bool plugged = false;
    bool denyOpen = false;
    bool paced = false;

    QByteArray outerFlash;
    QByteArray settings;
    QByteArray info;
    QHash<quint8, QByteArray> firmwareAreas;
    QHash<quint8, bool> rejectedAreas;
    int openArea = -1;
    int erases = 0;

    QHash<int, Fault> faults;
    QByteArray incoming; // the request being received
    int incomingReports = 0;
    std::deque<PendingReport> outgoing;
    Clock::time_point nextOutFrame;
    QList<SimRequest> log;
    QList<QByteArray> reportLog;
    int answerReports = 0;
};

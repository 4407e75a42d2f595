#pragma once

#include "simfault.h"
#include "simflash.h"
#include "simrequest.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

// A simulated telematics module: answers the host's HID reports as the real module does, keeps
// its memory areas, logs every request and shows faults on request. Thread-safe: tests drive it
// from one thread while the program under test talks to it from others.
class SimModule {
public:
    using Clock = std::chrono::steady_clock;

    // A firmware area's block that begins with this tag, then major, minor and the revision
    // (u32, little-endian), ends a whole firmware: once it is committed, the module reports
    // that version. Any other block committed into a firmware area leaves it without a working
    // firmware (version 0.00.0000) until such a block comes, as a write cut off does.
    static constexpr char VersionMarkerTag[] = "TSVFWRUN";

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
    // A worn settings page: the module acknowledges every write to it and keeps the old page,
    // which only a read-back can tell.
    void setSettingsWritesLost(bool lost);
    int eraseCount() const;

    // Faults and timing.
    void injectFault(int exchange, SimFault fault, int param = 0);
    void clearFaults();
    // Every request of the command fails to be sent, as WriteError does for one exchange.
    void failWritesOf(quint8 cmd, bool failing = true);
    void setPaced(bool paced); // one report per 1 ms frame in each direction
    // Each block of data written waits, before the module takes it, until a file of this name
    // is there: a test holds a write in the middle until it has done what it needs done.
    void setHoldFile(const QString& path);
    void setOpenDenied(bool denied);
    bool openDenied() const;

    // Queues raw answer bytes as input reports, available at once, whatever was asked.
    void pushAnswer(const QByteArray& bytes);

    // Traffic.
    // Called on the host's thread with every request as it arrives, before it is answered and
    // without the module's lock held: a test's way to act at every step of an operation (a file
    // replaced between every two blocks of a write).
    void setRequestObserver(std::function<void(const SimRequest&)> observer);
    QList<SimRequest> requests() const;
    QList<QByteArray> writtenReports() const;
    void clearLog();
    int exchangeCount() const;
    int answerReportCount() const; // input reports queued since the log was cleared

    // Plugging, normally through SimBus. Every plug-in makes the module a new device on the bus,
    // as the kernel makes a new hidraw node: handles opened before stay dead.
    void setPlugged(bool plugged);
    bool isPlugged() const;
    // Counts the plug-ins; a handle belongs to the one it was opened in.
    quint64 plugging() const;

    // For the demo's status, the area that took blocks last: the blocks it keeps (a firmware
    // area: all since its erase; another: those of its last opening) and whether its last
    // opening was closed, which is what commits them.
    struct AreaWrite {
        int area = -1;
        int blocks = 0;
        bool closed = false;
    };
    AreaWrite lastAreaWrite() const;

    // The hidapi side, used by the stand-in library. A handle of an earlier plug-in fails as a
    // hidraw file descriptor of a removed device does.
    int hostWrite(quint64 handlePlugging, const unsigned char* data, size_t length);
    int hostRead(quint64 handlePlugging, unsigned char* data, size_t length, int timeoutMs);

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
    void stageWrite(quint32 address, const QByteArray& bytes);
    void commitStaged();
    void runFirmwareBlock(const QByteArray& block);
    void dropStaged();
    bool alive(quint64 handlePlugging) const;
    void queueAnswer(QByteArray answer, const Fault& fault);
    Fault faultAt(int exchange) const;
    bool writeFails(quint8 cmd) const;
    int nextExchange() const;
    void waitForFrame(Clock::time_point& nextFrame);

    const Clock::time_point frameGrid;
    mutable std::mutex mutex;
    std::condition_variable answerReady;
    bool plugged = false;
    bool denyOpen = false;
    bool paced = false;
    QString holdFile;
    bool settingsWritesLost = false;

    SimFlash outerFlash;
    QByteArray settings;
    QByteArray info;
    QHash<quint8, QByteArray> firmwareAreas;
    QHash<quint8, bool> rejectedAreas;
    int openArea = -1;
    int erases = 0;
    // Blocks written into the open area take effect when it is closed, as the module keeps
    // them until then: a reopened area or a module unplugged first keeps its old contents.
    QList<QPair<quint32, QByteArray>> staged;
    AreaWrite openWrite; // the area open now
    AreaWrite areaWrite;
    quint64 plugCount = 0;

    QHash<int, Fault> faults;
    QList<quint8> unwritableCommands;
    QByteArray incoming; // the request being received
    int incomingReports = 0;
    std::deque<PendingReport> outgoing;
    Clock::time_point nextOutFrame;
    QList<SimRequest> log;
    std::function<void(const SimRequest&)> requestObserver;
    QList<QByteArray> reportLog;
    int answerReports = 0;
};

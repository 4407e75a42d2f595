#pragma once

#include <QtGlobal>

// Error codes carried in Result::error.
enum ResultError : qint32 {
    ResultOk = 0,
    ErrNoAnswer = -3,
    ErrRead = -4,
    ErrRejected = -5,
    ErrChecksum = -6,
    ErrWrite = -7,
    ErrSessionOpen = -12,
    ErrFileOpen = -15,
    ErrVerify = -16, // a written page read back differs from what was written
    ErrInternal = -100,
};

// The module's commands. Every request starts with the code and its complement.
enum CommandCode : quint8 {
    CmdQuery = 0xB1,
    CmdWriteBegin = 0xB2,
    CmdWriteData = 0xB3,
    CmdWriteEnd = 0xB4,
    CmdErase = 0xB6,
    CmdRead = 0xB7,
};

// Memory areas opened by CmdWriteBegin and closed by CmdWriteEnd.
enum AreaCode : quint8 {
    AreaOuterFlash = 2,
    AreaSettings = 3,
};

// Written into Result::cmd once a whole worker operation has succeeded. A cmd of 0 or above
// DoneInfo marks a failure report carrying the code of the failed command.
enum CompletionCode : quint8 {
    DoneSettingsLoaded = 1,
    DoneSettingsSaved = 2,
    DoneFirmwareLoaded = 3,
    DoneFirmwareWritten = 4,
    DoneNothing = 5,
    DoneInfo = 6,
};

// Shapes of requests (cmdType direction 1) and answers (direction 2).
enum ShapeCode : quint8 {
    ShapeBare = 1,
    ShapeAreaByte = 2,
    ShapeBlock = 3,
    ShapeReadRequest = 4,
    ShapeNoPayload = 8,
    ShapeInfoAnswer = 9,
    ShapeReadAnswer = 10,
    ShapeUnknown = 15,
};

namespace Protocol {
constexpr quint8 AnswerHeader0 = 0xA9;
constexpr quint8 AnswerHeader1 = 0x56;
constexpr int ReportSize = 64; // input report, and output report payload after the id byte
constexpr int OutputReportSize = 65;
constexpr int PacketBufferSize = 2048;
constexpr int BlockSize = 1024;
constexpr int InfoRecordSize = 45;
constexpr int MaxReadLength = 1024;
constexpr int AnswerPolls = 1024;
constexpr quint32 SettingsAddress = 0x0800F400;
constexpr quint32 SettingsPageSize = 1024;
constexpr quint32 OuterFlashSmall = 0x200000;
constexpr quint32 OuterFlashLarge = 0x400000;
constexpr quint16 UsbVendorId = 0x0483;
constexpr quint16 UsbProductId = 0x0001;

// Request and answer shapes depend only on the command byte.
quint8 requestShape(quint8 cmd);
quint8 answerShape(quint8 cmd);
// Length in bytes of the request string of a shape.
int requestLength(quint8 shape);
} // namespace Protocol

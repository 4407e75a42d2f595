/*
 * Maps a command byte to the shape of its request and of its answer, and a request shape to its
 * length in bytes. HidTransport builds and sizes its packets from these.
 */
#include "protocolcodes.h"

namespace Protocol {

quint8 requestShape(quint8 cmd)
{
    switch (cmd) {
    case CmdQuery:
    case CmdErase:
        return ShapeBare;
    case CmdWriteBegin:
    case CmdWriteEnd:
        return ShapeAreaByte;
    case CmdWriteData:
        return ShapeBlock;
    case CmdRead:
        return ShapeReadRequest;
    default:
        return ShapeUnknown;
    }
}

quint8 answerShape(quint8 cmd)
{
    switch (cmd) {
    case CmdQuery:
        return ShapeInfoAnswer;
    case CmdRead:
        return ShapeReadAnswer;
    case CmdWriteBegin:
    case CmdWriteData:
    case CmdWriteEnd:
    case CmdErase:
        return ShapeNoPayload;
    default:
        return ShapeUnknown;
    }
}

int requestLength(quint8 shape)
{
    switch (shape) {
    case ShapeAreaByte:
        return 4;
    case ShapeReadRequest:
        return 12;
    case ShapeBlock:
        // The code and its complement, four address bytes, the 1024-byte block, the block check
        // and a CRC-16: 1034 bytes.
        return 2 + 4 + BlockSize + 2 + 2;
    default:
        // A bare or unknown shape sends only the code and its complement.
        return 2;
    }
}

} // namespace Protocol

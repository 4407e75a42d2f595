/*
 * Stores each byte XORed with 0xFF in a zeroed calloc buffer, so a fresh or erased flash reads
 * back as 0xFF without any page being written. Every address is taken modulo the current length,
 * and resize copies the stored bytes straight across because both buffers use the same inverted
 * form.
 */
#include "simflash.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr unsigned char Erased = 0xFF;

} // namespace

SimFlash::SimFlash(quint32 size)
    : cells(erasedCells(size))
    , length(size)
{
}

std::unique_ptr<unsigned char[], SimFlash::Free> SimFlash::erasedCells(quint32 size)
{
    // At least one byte is asked for, because calloc of zero may return null, which would be
    // reported as an allocation failure.
    auto* memory = static_cast<unsigned char*>(std::calloc(std::max<quint32>(size, 1), 1));
    if (!memory)
        throw std::bad_alloc();
    return std::unique_ptr<unsigned char[], Free>(memory);
}

void SimFlash::resize(quint32 size)
{
    auto resized = erasedCells(size);
    // Shrinking from 4 MB to 2 MB keeps the first 2 MB; growing leaves the new tail zeroed, which
    // reads as erased.
    std::memcpy(resized.get(), cells.get(), std::min(size, length));
    cells = std::move(resized);
    length = size;
}

void SimFlash::erase() { cells = erasedCells(length); }

void SimFlash::write(quint32 address, const QByteArray& bytes)
{
    // With no cells, the modulo below would divide by zero, so the write is dropped.
    if (length == 0)
        return;
    for (int i = 0; i < bytes.size(); ++i)
        cells[(address + quint32(i)) % length] = static_cast<unsigned char>(bytes[i]) ^ Erased;
}

QByteArray SimFlash::read(quint32 address, quint32 count) const
{
    // Pre-filled with 0xFF, so a zero-length flash still returns count erased bytes.
    QByteArray bytes { qsizetype(count), char(Erased) };
    if (length == 0)
        return bytes;
    for (quint32 i = 0; i < count; ++i)
        bytes[int(i)] = char(cells[(address + i) % length] ^ Erased);
    return bytes;
}

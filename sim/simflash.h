#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>
#include <memory>

// The module's outer flash: erased cells read 0xFF, and addresses wrap at its size as the chip's
// do. Cells are kept inverted in calloc'd memory, so an erased flash is the kernel's zero pages
// and costs nothing until it is written: setting up a module (4 MB at most) or erasing it does
// not touch every page, which would otherwise dominate a short command's run time.
class SimFlash {
public:
    explicit SimFlash(quint32 size);

    quint32 size() const { return length; }
    // Keeps the contents up to the smaller size; what is added is erased.
    void resize(quint32 size);
    void erase();
    void write(quint32 address, const QByteArray& bytes);
    QByteArray read(quint32 address, quint32 count) const;

private:
    struct Free {
        void operator()(unsigned char* cells) const { std::free(cells); }
    };
    static std::unique_ptr<unsigned char[], Free> erasedCells(quint32 size);

    std::unique_ptr<unsigned char[], Free> cells;
    quint32 length;
};

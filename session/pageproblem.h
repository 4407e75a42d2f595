#pragma once

#include <QObject>

// What is wrong with the settings page the module gave, as the controller tells the screens
// (s_pageProblem): one list for both, which the screens see as the QML type PageProblem.
class PageProblem {
    Q_GADGET
public:
    enum Code : quint8 {
        Fine = 0,
        Damaged = 1, // its checksum does not hold
        Erased = 2, // nothing written to it yet
        CarUnknown = 3, // no car chosen, or one the module's database lacks
        NoCars = 4, // the module's database holds no car to choose (a firmware without one)
    };
    Q_ENUM(Code)
};

#pragma once

#include "modulestate.h"
#include "sessionhost.h"

#include <QStringList>

// A host that agrees to every question and keeps each box and question it was asked to show, as
// "TEXT | DETAIL".
class AgreeingHost : public SessionHost {
public:
    void askUser(quint8, const QString& text, const QString& infText) override
    {
        boxes << text + QStringLiteral(" | ") + infText;
    }
    bool confirm(const QString& text, const QString& infText) override
    {
        boxes << text + QStringLiteral(" | ") + infText;
        return true;
    }
    const ModuleState& moduleState() const override { return state; }
    QString carNameOf(quint16) override { return QString(); }

    QStringList boxes;
    ModuleState state;
};

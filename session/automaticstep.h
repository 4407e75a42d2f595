#pragma once

#include <QtGlobal>

#include <optional>

// A flow's part in the poll: the one button it wants pressed without the user (a read, a check,
// a write again), asked of each flow in turn on every tick, the first that answers taking the
// tick.
class AutomaticStep {
public:
    // The ButtonCode this flow wants pressed now, if any.
    virtual std::optional<quint8> dueButton() const = 0;
    // The poll clears the step before it presses the button, and makes it due again when the
    // module was held by another program: it is tried again on the next tick.
    virtual void setStepDue(bool due) = 0;

protected:
    ~AutomaticStep() = default;
};

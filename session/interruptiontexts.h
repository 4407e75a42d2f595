#pragma once

#include <QString>

// What the user is told when a write to the module was cut off because the module left the bus:
// under the failure box's own text, and again when the module is plugged back in.
class InterruptionTexts {
public:
    enum class Write { Settings, Firmware };

    // Added under the failure box's text: what happened, what the module may hold, what to do.
    static QString explanation(Write write);
    // The box shown when the module whose write was cut off is back.
    static QString reminderTitle();
    static QString reminderText(Write write);
};

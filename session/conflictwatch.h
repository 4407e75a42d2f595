#pragma once

// Whether several modules are on the bus, as the poll sees it tick by tick. A conflict is told
// once when it begins and once when it ends: a box shown again at every tick would come back
// before the user could reach anything else, the exit included.
class ConflictWatch {
public:
    enum class Change { None, Began, Ended };

    // The number of modules the poll counted this tick.
    Change see(int modules);
    bool inConflict() const { return conflict; }
    void reset() { conflict = false; }

private:
    bool conflict = false;
};

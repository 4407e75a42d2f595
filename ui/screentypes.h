#pragma once

// The native types the screens use, registered for QML under "CustomComponents" 1.0 before any
// screen is loaded: the cursor-shape area, the painted region and the button codes.
class ScreenTypes {
public:
    static void registerAll();
};

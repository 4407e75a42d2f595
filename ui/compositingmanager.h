#pragma once

// Whether the window system blends translucent windows with what lies below them. An X11
// session runs without a compositing manager on many desktops (i3, Openbox, Xfce with
// compositing off, VNC and xrdp sessions); there a transparent pixel is shown black. Every
// other platform the programmer runs on composites.
class CompositingManager {
public:
    static bool isRunning();
};

#include "compositingmanager.h"

#include <QByteArray>
#include <QGuiApplication>

#ifdef TARSVIND_HAVE_X11
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
// Last: Xlib's macros (None, Bool, Status...) would clash with the Qt headers.
#include <X11/Xlib.h>
#endif

#ifdef TARSVIND_HAVE_X11
namespace {

// An X11 compositing manager announces itself by owning the selection _NET_WM_CM_S<n> of the
// screen n it composites.
bool x11ScreenComposited()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || !x11->display())
        return false; // nothing to ask: the path that shows nothing black
    xcb_connection_t* connection = x11->connection();
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(x11->display()));
    const xcb_intern_atom_cookie_t atomCookie
        = xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData());
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, atomCookie, nullptr), &std::free);
    if (!atom)
        return false;
    const xcb_get_selection_owner_cookie_t ownerCookie
        = xcb_get_selection_owner(connection, atom->atom);
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, ownerCookie, nullptr), &std::free);
    return owner && owner->owner != XCB_NONE;
}

} // namespace
#endif

bool CompositingManager::isRunning()
{
#ifdef TARSVIND_HAVE_X11
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return x11ScreenComposited();
#endif
    return true;
}

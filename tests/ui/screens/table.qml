// The smallest table screen: sized like the real one, returning to the main window on close.
import QtQuick

Item {
    width: 800
    height: 600

    Connections {
        target: view
        function onS_close() { form.loadQml(true, 3) }
    }
}

import QtQuick

// Stand-in for the window ("view").
QtObject {
    signal s_close
}

import QtQuick
import "defines.js" as Defines

// The car-name filter of both screens. While empty and unfocused it shows the placeholder; the
// placeholder is never handed to the model as a filter. `edited` tells whether the text is the
// user's own.
TextInput {
    id: field

    // The sorting, filtering car model the field filters.
    property var filterModel: null
    property bool edited: false
    property color textColor: "#ffffff"
    property color placeholderColor: "#6f849a"
    readonly property string placeholder: qsTr("Поиск по названию...")

    // The user typed into the field: a screen shows the list it filters.
    signal typed

    // Hands the field's current filter to the model again, for a model that another screen may
    // have filtered meanwhile.
    function applyFilter() {
        if (filterModel)
            filterModel.setFilterFixedString(edited ? text : "");
    }

    text: placeholder
    activeFocusOnTab: true
    verticalAlignment: TextInput.AlignVCenter
    clip: true
    selectByMouse: true
    color: edited ? textColor : placeholderColor
    selectionColor: "#2b7cca"
    font.family: Defines.FONT_FAMILY
    font.italic: !edited
    onActiveFocusChanged: {
        if (activeFocus && !edited) {
            // Emptied first, while still unedited: the empty text then clears the filter without
            // resetting the model, which would move the lists under the user's click.
            text = "";
            edited = true;
        } else if (!activeFocus && text === "") {
            // Marked first, so that the placeholder arriving next filters by nothing.
            edited = false;
            text = placeholder;
        }
    }
    onTextChanged: {
        if (!filterModel)
            return;
        if (!edited) {
            filterModel.setFilterFixedString("");
        } else {
            filterModel.setFilterFixedString(text);
            filterModel.resetModel();
            if (activeFocus && text !== "")
                typed();
        }
    }
}

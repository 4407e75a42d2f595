// Constants shared by the screens and the native side; the numbers must stay equal to the ones
// the bridge and the session controller use.
.pragma library

// loadQml modes
const START_MODE = 0x01; // build and show the main window
const LOAD_INFO_MODE = 0x02; // open the car-database table window
const LOAD_MAIN_MODE = 0x03; // close the table window, back to the main window

// The button codes passed to form.click() are the native ButtonCode (import CustomComponents);
// its first three (Firmware, Info, Settings) are also the functionality bits of the main buttons.
const FULL_FUNCTIONALITY = 0x07; // all three functionality bits

// Drag kinds for form.pressed() / form.released()
const TYPE_DRAG = 0x1; // move the window
const TYPE_RESIZE = 0x2; // resize the table window

// List counts
const STATUS_FUNCTIONS_COUNT = 7;
const CONTROL_FUNCTIONS_COUNT = 6;
const SETTINGS_LIST_COUNT = 14;

// The typeface of every text, and where its three faces lie in the resources.
const FONT_FAMILY = "Open Sans";
const FONT_REGULAR = "qrc:/res/fonts/OpenSans-Regular.ttf";
const FONT_SEMIBOLD = "qrc:/res/fonts/OpenSans-Semibold.ttf";
const FONT_BOLD = "qrc:/res/fonts/OpenSans-Bold.ttf";

// The keys that press whatever has the keyboard's focus: Space, Return and Enter.
function isPressKey(key) {
    return key === 0x20 || key === 0x01000004 || key === 0x01000005;
}

// A wrapped line never leaves a percent sign on its own: "(64 %)" stays together.
function keepPercentWithNumber(text) {
    return text.replace(/(\d) %/g, "$1\u00a0%");
}

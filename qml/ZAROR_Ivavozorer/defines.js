// Constants shared by the screens and the native side; the numbers must stay equal to the ones
// the bridge and the session controller use.
.pragma library

// loadQml modes
const START_MODE = 0x01; // build and show the main window
const LOAD_INFO_MODE = 0x02; // open the car-database table window
const LOAD_MAIN_MODE = 0x03; // close the table window, back to the main window

// Button codes passed to form.click(); the first three are also the functionality bits of the
// main buttons.
const BTN_FIRMWARE = 0x01; // choose and check a firmware file
const BTN_INFO = 0x02; // database button's functionality bit; never sent as a code
const BTN_SAVE_FIRMWARE = 0x03; // write the chosen firmware
const BTN_SETTINGS = 0x04; // read the settings and the car database
const BTN_GETINFO = 0x05; // read the device information (issued by the controller itself)
const BTN_SAVE_SETTINGS = 0x06; // write the settings
const BTN_RESTORE = 0x07; // put a backup's car and settings back (form.restoreBackup sends it)
const BTN_LIBRARY_FIRMWARE = 0x08; // choose a library file without the dialog (form.chooseFirmware)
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

import "../screens"

// The bridge stand-in with the English program's description.
FakeForm {
    function getFileDescription() {
        return "Tarsvind CAN Telematics Programmer";
    }
}

import QtQuick

// Stand-in for the bridge ("form"): records every call as [name, arguments...] and answers
// with settable values.
QtObject {
    property var calls: []
    property bool helpResult: true
    property bool maximized: false
    // Rows as the bridge's backups() gives them.
    property var backupRows: []
    // What the backup file dialog answers; empty when cancelled.
    property string chosenBackupFile: ""
    property string dataFolder: "~/.local/share/tarsvind-programmer"
    property bool dataFolderOpens: true
    // Whether deleteBackup() deletes (the user agreed and the file went).
    property bool deleteAnswer: true
    // The answer to the question before an exit that would lose unsaved choices.
    property bool discardAnswer: true
    // Rows as the bridge's history() gives them.
    property var historyRows: []
    // The note the bridge gives for a setting.
    property string hintText: ""
    // What historyUnreadable() answers: the journals that could not be read.
    property string unreadableJournals: ""

    signal s_noTransparent
    signal s_transparent
    signal s_pageUp
    signal s_pageDown
    signal s_upArrow
    signal s_downArrow
    signal s_rightArrow
    signal s_leftArrow
    signal s_tab
    signal s_home
    signal s_end
    signal s_help

    function record(name, args) {
        calls.push([name].concat(Array.prototype.slice.call(args)));
    }

    function callsOf(name) {
        return calls.filter(call => call[0] === name);
    }

    function reset() {
        calls = [];
        helpResult = true;
        maximized = false;
        backupRows = [];
        chosenBackupFile = "";
        dataFolder = "~/.local/share/tarsvind-programmer";
        dataFolderOpens = true;
        discardAnswer = true;
        historyRows = [];
        hintText = "";
        unreadableJournals = "";
    }

    function settingHint(index) {
        return hintText;
    }

    function confirmDiscardChanges() {
        record("confirmDiscardChanges", arguments);
        return discardAnswer;
    }

    function tellNotOpened(what) {
        record("tellNotOpened", arguments);
    }

    function checkTransparency() {
        record("checkTransparency", arguments);
    }

    function loadQml(show, mode) {
        record("loadQml", arguments);
    }

    function help() {
        record("help", arguments);
        return helpResult;
    }

    function hide() {
        record("hide", arguments);
    }

    function maximize() {
        record("maximize", arguments);
    }

    function showNormal() {
        record("showNormal", arguments);
    }

    function isMaximized() {
        return maximized;
    }

    function pressed(kind, x, y) {
        record("pressed", arguments);
    }

    function released(kind) {
        record("released", arguments);
    }

    function click(code) {
        record("click", arguments);
    }

    function quit() {
        record("quit", arguments);
    }

    function resize(width, height) {
        record("resize", arguments);
    }

    function backups() {
        record("backups", arguments);
        return backupRows;
    }

    function history() {
        record("history", arguments);
        return historyRows;
    }

    function historyUnreadable() {
        return unreadableJournals;
    }

    function restoreBackup(path) {
        record("restoreBackup", arguments);
    }

    function agreeWithoutBackup() {
        record("agreeWithoutBackup", arguments);
    }

    function showBackupContents(path) {
        record("showBackupContents", arguments);
    }

    function deleteBackup(path) {
        record("deleteBackup", arguments);
        if (deleteAnswer)
            backupRows = backupRows.filter(row => row.path !== path);
        return deleteAnswer;
    }

    function chooseFirmware(path) {
        record("chooseFirmware", arguments);
    }

    function chooseBackupFile() {
        record("chooseBackupFile", arguments);
        return chosenBackupFile;
    }

    function getDataFolder() {
        return dataFolder;
    }

    function openDataFolder() {
        record("openDataFolder", arguments);
        return dataFolderOpens;
    }

    function getVersion() {
        return "1.2.4494";
    }

    function getFileDescription() {
        return "Программатор Tarsvind CAN Телематика";
    }

    function getCopyright() {
        return "© Tarsvind";
    }

    function getCompanyDomain() {
        return "tarsvind.example";
    }
}

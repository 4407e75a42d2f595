import QtQuick
import CustomComponents 1.0
import "defines.js" as Defines

// Where the settings would be, when the module's page gives no car: what is wrong with the page
// and what to do. A damaged or erased page is written anew by a save; a car the database lacks is
// chosen again from the list.
Rectangle {
    id: note

    // The controller's word on the page read last (PageProblem) and its car number.
    property int problem: 0
    property int carNumber: 0

    readonly property string problemText: {
        switch (problem) {
        case PageProblem.Damaged:
            return qsTr("Страница настроек в модуле повреждена: ее контрольная сумма не сходится, поэтому автомобиль и настройки прочитать нельзя.");
        case PageProblem.Erased:
            return qsTr("Страница настроек в модуле пуста (стерта): автомобиль и настройки в нее еще не записаны.");
        case PageProblem.CarUnknown:
            return carNumber === 0 ? qsTr("В модуле не выбран автомобиль.") : qsTr("В модуле выбран автомобиль № %1, которого нет в базе автомобилей модуля.").arg(carNumber);
        case PageProblem.NoCars:
            return qsTr("В базе автомобилей модуля нет ни одного автомобиля: выбрать автомобиль не из чего.");
        }
        return "";
    }
    readonly property string adviceText: {
        switch (problem) {
        case PageProblem.CarUnknown:
            return qsTr("Выберите автомобиль в списке «Модель» и нажмите «Сохранить».");
        case PageProblem.NoCars:
            return qsTr("Прошивка модуля пришла с пустой базой автомобилей. Запишите прошивку, в которой есть база автомобилей, затем откройте настройки снова.");
        }
        return qsTr("Выберите автомобиль в списке «Модель» и нажмите «Сохранить»: страница будет записана заново. Резервную копию на такую страницу восстановить нельзя.");
    }

    objectName: "pageProblemNote"
    radius: 2
    color: "#101923"
    border.color: problem === PageProblem.CarUnknown ? "#2f4862" : "#c0392b"
    visible: problem !== PageProblem.Fine

    Column {
        x: 12
        y: 10
        width: parent.width - 24
        spacing: 8

        Text {
            objectName: "pageProblemText"
            width: parent.width
            text: note.problemText
            wrapMode: Text.WordWrap
            color: note.problem === PageProblem.CarUnknown ? "#ffffff" : "#ff8a7a"
            font.family: Defines.FONT_FAMILY
            font.weight: Font.DemiBold
            font.pixelSize: 13
        }

        Text {
            objectName: "pageProblemAdvice"
            width: parent.width
            text: note.adviceText
            wrapMode: Text.WordWrap
            color: "#dde6ef"
            font.family: Defines.FONT_FAMILY
            font.pixelSize: 12
        }
    }
}

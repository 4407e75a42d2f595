#pragma once

#include <QQuickView>

// A top-level window showing one QML screen. The screen decides what closing means (the main
// screen quits, the table screen returns to the main window), so a close request from the window
// system only reports itself through s_close() and leaves the window open.
class QMLView : public QQuickView {
    Q_OBJECT

public:
    explicit QMLView(QWindow* parent = nullptr);

signals:
    void s_close();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

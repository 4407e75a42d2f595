#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

// The item every QML list shows: a settings entry or one car of the module's car database.
// A plain value holder: each write that changes a value stores it and emits that property's own
// signal, nothing else.
//
// The four list properties point at lists that the creator allocates and keeps; several items
// (all cars of one group) share them, and a write through an item changes the shared list in
// place. Settings items have no lists: reading gives an empty list, writing is ignored.
class ListObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(quint16 number READ number WRITE setNumber NOTIFY numberChanged)
    Q_PROPERTY(QList<QVariant> status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(QList<QVariant> control READ control WRITE setControl NOTIFY controlChanged)
    Q_PROPERTY(QList<QVariant> statusComment READ statusComment WRITE setStatusComment NOTIFY
            statusCommentChanged)
    Q_PROPERTY(QList<QVariant> controlComment READ controlComment WRITE setControlComment NOTIFY
            controlCommentChanged)
    Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY checkedChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool enabledSettings READ enabledSettings WRITE setEnabledSettings NOTIFY
            enabledSettingsChanged)
public:
    // A settings item: number 0, no lists, enabled.
    ListObject(const QString& name, bool checked, QObject* parent);
    // A car item: not checked, enabled; the lists stay owned by the caller.
    ListObject(const QString& name, quint16 number, QList<QVariant>* status,
        QList<QVariant>* control, QList<QVariant>* statusComment, QList<QVariant>* controlComment,
        QObject* parent);
    ~ListObject() override;

    QString name() const;
    quint16 number() const;
    const QList<QVariant>& status() const;
    const QList<QVariant>& control() const;
    const QList<QVariant>& statusComment() const;
    const QList<QVariant>& controlComment() const;
    bool checked() const;
    bool enabled() const;
    bool enabledSettings() const;

    void setName(const QString& value);
    void setNumber(quint16 value);
    void setStatus(const QList<QVariant>& value);
    void setControl(const QList<QVariant>& value);
    void setStatusComment(const QList<QVariant>& value);
    void setControlComment(const QList<QVariant>& value);
    void setChecked(bool value);
    void setEnabled(bool value);
    void setEnabledSettings(bool value);

signals:
    void nameChanged();
    void numberChanged();
    void statusChanged();
    void controlChanged();
    void statusCommentChanged();
    void controlCommentChanged();
    void checkedChanged();
    void enabledChanged();
    void enabledSettingsChanged();

private:
    enum class Comparison { AsInt, AsVariant };
    // Replaces the held list's contents in place when the new list differs; true if it did.
    static bool replaceList(QList<QVariant>* held, const QList<QVariant>& value, Comparison how);
    static const QList<QVariant>& orEmpty(const QList<QVariant>* list);

    QString nameValue;
    quint16 numberValue = 0;
    QList<QVariant>* statusList = nullptr;
    QList<QVariant>* controlList = nullptr;
    QList<QVariant>* statusCommentList = nullptr;
    QList<QVariant>* controlCommentList = nullptr;
    bool checkedValue = false;
    bool enabledValue = true;
    bool enabledSettingsValue = true;
};

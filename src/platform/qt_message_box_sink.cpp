/*
 * Shows one modal message box over the active window, turning the caller's button set into Qt
 * buttons and the button pressed back into a MsgResult.
 */
#include "platform/qt_message_box_sink.h"

#include <QApplication>
#include <QMessageBox>

namespace tavro {

MsgResult QtMessageBoxSink::show(const QString& text, const QString& title, MsgButtons buttons) {
    QMessageBox::StandardButtons b = QMessageBox::Ok;
    switch (buttons) {
        case MsgButtons::Ok:
            b = QMessageBox::Ok;
            break;
        case MsgButtons::OkCancel:
            b = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case MsgButtons::YesNo:
            b = QMessageBox::Yes | QMessageBox::No;
            break;
        case MsgButtons::YesNoCancel:
            b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
    }
    // NoIcon: the box carries no symbol, whatever the buttons.
    QMessageBox box(QMessageBox::NoIcon, title, text, b, QApplication::activeWindow());
    // Any result other than Cancel, Yes or No, Ok included, is reported as MsgResult::Ok.
    switch (box.exec()) {
        case QMessageBox::Cancel:
            return MsgResult::Cancel;
        case QMessageBox::Yes:
            return MsgResult::Yes;
        case QMessageBox::No:
            return MsgResult::No;
        default:
            return MsgResult::Ok;
    }
}

}  // namespace tavro

/*
 * Maps the prompt interface's icons and button sets onto a modal QMessageBox and turns the pressed
 * button back into a prompt answer. The busy state is the application's override cursor: setBusy
 * pushes or pops it only on a change, and show lifts it while the box is open and pushes it again
 * afterwards, so each push stays matched by one pop.
 */
#include "ui/cMessageBoxPrompt.h"

#include <QApplication>
#include <QMessageBox>

ePromptAnswer cMessageBoxPrompt::show(const QString& text, const QString& title, ePromptIcon icon,
                                      ePromptButtons buttons)
{
    // Parented to the window active at the call, so the box is modal over it.
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case ePromptIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case ePromptIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case ePromptIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case ePromptIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case ePromptIcon::None:
        break;
    }
    switch (buttons) {
    case ePromptButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case ePromptButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case ePromptButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case ePromptButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case ePromptButtons::YesNoDefaultNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        break;
    }
    // A message must be readable even while the busy pointer is on.
    const bool busy = mBusy;
    if (busy)
        QApplication::restoreOverrideCursor();
    const int answer = box.exec();
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // Any result other than Yes, No or Cancel, including Ok, becomes Ok.
    switch (answer) {
    case QMessageBox::Yes:
        return ePromptAnswer::Yes;
    case QMessageBox::No:
        return ePromptAnswer::No;
    case QMessageBox::Cancel:
        return ePromptAnswer::Cancel;
    default:
        return ePromptAnswer::Ok;
    }
}

void cMessageBoxPrompt::beep()
{
    QApplication::beep();
}

void cMessageBoxPrompt::setBusy(bool busy)
{
    // Repeating the current state does nothing, so two calls with true still need only one call
    // with false.
    if (busy == mBusy)
        return;
    mBusy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

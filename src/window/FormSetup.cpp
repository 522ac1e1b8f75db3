#include "FormSetup.h"

#include "ui_TForm1.h"

#include <QApplication>

void SetupEditionForm(QMainWindow* window)
{
    // Arial's widths at 10 pixels: the widths of the form's controls hold their captions in it.
    // A form gives a font's size in whole points only, so the window's font is set here, before
    // the controls that take it.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(10);
    window->setFont(font);
    // A pop-up menu (the menu bar's drop-downs, a field's context menu) is a window of its own,
    // which takes no font from the window it opens over.
    QApplication::setFont(font, "QMenu");
    Ui::TForm1 ui;
    ui.setupUi(window);
}

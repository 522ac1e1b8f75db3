#pragma once
// A button of the КОНФИГ.-1 page's tool bar: an action of the form, icon-only, whose hint is
// also its accessible name, and whose click runs a window command.
#include "TForm1.h"

#include <QStyle>

class QToolBar;

QAction* BindToolAction(TForm1& form, const char* name, TForm1::Command click, QStyle::StandardPixmap icon);

// While action is hidden a blank of its button's size keeps its place in the bar, so that no
// button beside it moves when it shows or hides.
void KeepPlaceWhenHidden(QToolBar* bar, QAction* action);

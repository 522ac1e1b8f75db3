#pragma once
// A button of the КОНФИГ.-1 page's tool bar: an action of the form, icon-only, whose hint is
// also its accessible name, and whose click runs a window command.
#include "TForm1.h"

#include <QStyle>

QAction* BindToolAction(TForm1& form, const char* name, TForm1::Command click, QStyle::StandardPixmap icon);

#include "FormSetup.h"

#include "ui_TForm1.h"

void SetupEditionForm(QMainWindow* window)
{
    Ui::TForm1 ui;
    ui.setupUi(window);
}

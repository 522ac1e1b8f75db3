/*
 * Checks the code page, initialises the data, builds the window on the serial backend, wires it
 * and runs Qt's event loop.
 */
#include "Data.h"
#include "FormSetup.h"
#include "Lcd.h"
#include "SerialBackend.h"
#include "TForm1.h"
#include "Wiring.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (!CodePageUsable())
        return 1;
    Data::Init();
    QApplication app(argc, argv);
    QtClock clock;
    TForm1 form(clock, std::make_unique<SerialBackend>(), SetupEditionForm);
    WireProgram(form);
    form.show();
    return app.exec();
}

#pragma once
#include <QString>

class TForm1;

// The name part of a path without its (last) extension: "C:/cfg/plant.bin" gives "plant".
QString ExtractBareFileName(const QString& path);

// Wires the configuration transfer into the window: the page replies' dispatch rows and the
// tool bar buttons of the КОНФИГ.-1 page. Called once the window exists.
void SetUpConfigTransfer(TForm1& form);

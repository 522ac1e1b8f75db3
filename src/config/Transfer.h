#pragma once
class TForm1;

// Wires the configuration transfer into the window: the page replies' dispatch rows and the
// tool bar buttons of the КОНФИГ.-1 page. Called once the window exists.
void SetUpConfigTransfer(TForm1& form);

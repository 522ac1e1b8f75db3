#pragma once
// The output-logic radio buttons (OutputLogic.cpp).
class TForm1;

// Binds the ten radio buttons of TeGroupBox6 to their groups and clicks.
void SetUpOutputLogic(TForm1& form);

// Checks the radios for registers 13 to 16 of the function 03 reply in IoBuf (a block read from
// register 0). A checked radio raises its click, which writes nothing while ParamSync is 1.
void ShowOutputLogic(TForm1& form);

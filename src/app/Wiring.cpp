#include "Wiring.h"

#include "Operations.h"
#include "TForm1.h"
#include "Transfer.h"

void WireProgram(TForm1& form)
{
    form.WireLink();
    SetUpConfigTransfer(form);
    WireOperations(form);
}

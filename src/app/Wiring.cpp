#include "Wiring.h"

#include "AutomationPage.h"
#include "NodePage.h"
#include "Operations.h"
#include "TForm1.h"
#include "Transfer.h"

void WireProgram(TForm1& form)
{
    form.WireLink();
    SetUpConfigTransfer(form);
    SetUpNodePage(form);
    SetUpAutoPage(form);
    WireOperations(form);
}

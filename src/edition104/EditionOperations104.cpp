// Edition 1.04 has no package writer (its hidden Tools menu item does nothing) and no relay page:
// its parameter block fills the output logic, which stands on its parameter page.
#include "Operations.h"
#include "OutputLogic.h"

void WireEditionOperations(TForm1&) {}

void ShowEditionParams(TForm1& form)
{
    ShowOutputLogic(form);
}

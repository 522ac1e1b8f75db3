/*
 * Runs each operation's registration on the window in a fixed sequence, ending with the edition's
 * own operations.
 */
#include "Operations.h"

#include "OutputLogic.h"

void WireOperations(TForm1& form)
{
    RegisterParamPage(form);
    RegisterParamWrites(form);
    RegisterClockWrites(form);
    SetUpOutputLogic(form);
    RegisterPanelCommands(form);
    RegisterArchiveJobs(form);
    SetUpArchivePage(form);
    RegisterMonitorJob(form);
    SetUpFirmware(form);
    WireEditionOperations(form);
}

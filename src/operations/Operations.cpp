#include "Operations.h"

void WireOperations(TForm1& form)
{
    RegisterParamPage(form);
    RegisterParamWrites(form);
    RegisterClockWrites(form);
    RegisterOutputPage(form);
    RegisterPanelCommands(form);
    RegisterArchiveJobs(form);
    SetUpArchivePage(form);
    RegisterMonitorJob(form);
    SetUpFirmware(form);
    WireEditionOperations(form);
}

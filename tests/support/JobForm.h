#pragma once
// A main window with two user commands of the usual shape, for busy-guard tests.
#include "Data.h"
#include "Net.h"
#include "TForm1.h"

class JobForm : public TForm1 {
public:
    using TForm1::TForm1;

    // Reads the parameter block, as a page's query button does.
    void QueryParams()
    {
        ++queryRuns;
        if (DeferIfBusy(static_cast<Command>(&JobForm::QueryParams), CommandTarget::Reading(0, 24)))
            return;
        SendReadRegisters(0, 24, TeMemo1);
        Data::PendingReq = 3;
    }
    // Writes register 20, unless its own guard holds it back.
    void WriteRelay()
    {
        ++writeRuns;
        if (holdWrites)
            return;
        if (DeferIfBusy(static_cast<Command>(&JobForm::WriteRelay), CommandTarget::Writing(20)))
            return;
        SendWriteRegister(20, 1, TeMemo1);
        Data::PendingReq = 29;
    }

    int queryRuns = 0;
    int writeRuns = 0;
    bool holdWrites = false;
};

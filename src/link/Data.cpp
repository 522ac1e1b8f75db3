/*
 * Puts the shared state in Data back to its start-of-run values, closing any archive file still
 * open.
 */
#include "Data.h"

void Data::CloseArchiveFile()
{
    // Does nothing when no file is open, so Init may call it at any time.
    if (ArchiveFile) {
        ArchiveFile->close();
        ArchiveFile.reset();
    }
}

void Data::Init()
{
    IoBuf.fill(0);
    RxCount = 0;
    RxExpected = 0;
    ErrCount = 0;
    SeqState = 0;
    StepIndex = 0;
    PendingReq = 0;
    ParamSync = 0;
    Deferred = 0;
    DevAddr = 0;
    BaudIndex = 0;
    // The one counter here that does not start at zero.
    SearchDelay = 150;

    ConfigImage.fill(0);
    ZoneNumKeys.fill(0);
    ZoneNumIds.fill(0);
    // Whole records are replaced, so their names and zone arrays are cleared too.
    Nodes.fill(NodeRecord{});
    NodeCount = 0;
    AutoAct.fill(AutoRecord{});
    AutoExe.fill(AutoRecord{});
    AutoCount = 0;
    GroupNames.fill(QString());

    CurNode = CurZone = GroupRow = SavedCurNode = SavedCurZone = 0;
    AutoRow = SavedAutoRow = 0;
    AutoEdit = AutoCol = 0;
    PickNode = PickZone = FoundNode = FoundZone = CfgCol = ZoneRow = 0;
    EventCodes.fill(0);
    EditKind = AddrEditKind = ZoneFlash = ZoneHilite = 0;

    ArchReg = ArchHead = ArchTail = ArchLeft = 0;
    CloseArchiveFile();
    ArchSerial = 0;
    ArchToFile = ArchLast15 = 0;
    ArchNo = MonReg = 0;

    SavedWrite = {};

    FirmwareCrc = 0;
    FlashImage.fill(0);
    EepromImage.fill(0);
    EepromBlocks = 0;
}

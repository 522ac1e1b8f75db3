// The engine's own dispatch rows and jobs: the address and speed echoes, the device search and the
// firmware download.
#include "Boot.h"
#include "Data.h"
#include "Dispatch.h"
#include "Jobs.h"
#include "TForm1.h"

using namespace Data;

void TForm1::WireLink()
{
    Dispatch::Register(0x06, Awaited::AddressWrite, [this] {
        OnAddressWritten();
        return Verdict::Taken;
    });
    Dispatch::Register(0x06, Awaited::BaudWrite, [this] {
        OnBaudWritten();
        return Verdict::Taken;
    });
    Dispatch::Register(0x03, Awaited::SearchPoll, [this] { return OnSearchReply(); });
    RegisterSearchJob();
    RegisterFirmwareJob();
}

// The operations that edition 2.1 has and edition 1.04 lacks.
#include "Operations.h"

void WireEditionOperations(TForm1& form)
{
    SetUpPackageWriter(form);
    RegisterRelayPage(form);
}

// Edition 2.1 reads the output logic with the relay block, not with the parameter block.
void ShowEditionParams(TForm1&) {}

/*
 * Closes the archive file, then resets every shared variable to its listed start value.
 */
#include "Data.h"

void Data::CloseArchiveFile()
{
    if (ArchiveFile) {
        ArchiveFile->close();
        ArchiveFile.reset();
    }
}

void Data::Init()
{
    CloseArchiveFile();
#define KZUL_RESET(type, name, value) name = type{value};
    KZUL_SHARED_STATE(KZUL_RESET)
#undef KZUL_RESET
}
